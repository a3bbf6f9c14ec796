# Filled by the dialog kit.
