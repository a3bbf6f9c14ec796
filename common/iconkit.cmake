# Filled by the icon kit.
