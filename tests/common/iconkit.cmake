# Icon themes and pictures, the installer's icon table, the user-interface font and the style.
kelvaro_add_test(tst_iconprovider SOURCES tst_iconprovider.cpp LIBS kelvaro_ui)
kelvaro_add_app_icons(tst_iconprovider)
target_compile_definitions(tst_iconprovider PRIVATE KELVARO_ARTWORK_DIR="${KELVARO_ARTWORK_DIR}")


kelvaro_add_test(tst_systemuifont SOURCES tst_systemuifont.cpp LIBS kelvaro_ui)
