# Display scale, WinDialog, NewMsgBox, showMessage and the German catalogues.
kelvaro_add_test(tst_displayscale SOURCES tst_displayscale.cpp msgboxclicker.h LIBS kelvaro_ui)
kelvaro_add_test(tst_windialog SOURCES tst_windialog.cpp msgboxclicker.h LIBS kelvaro_ui)
kelvaro_add_test(tst_newmsgbox SOURCES tst_newmsgbox.cpp msgboxclicker.h LIBS kelvaro_ui)
kelvaro_add_test(tst_showmsg SOURCES tst_showmsg.cpp msgboxclicker.h LIBS kelvaro_ui)
kelvaro_add_test(tst_translations SOURCES tst_translations.cpp msgboxclicker.h LIBS kelvaro_ui)
kelvaro_add_app_translations(tst_translations)
kelvaro_add_setup_translations(tst_translations)

# The scale-dependent suites again at the other resolutions. Qt 6 would otherwise absorb a high
# resolution into its device pixel ratio and report 96 dpi; with its own scaling off the
# offscreen screen reports QT_FONT_DPI as its logical resolution, as Windows does.
foreach(dpi 120 144 192)
    foreach(suite tst_displayscale tst_windialog tst_newmsgbox)
        add_test(NAME ${suite}_${dpi}dpi COMMAND ${suite})
        set_tests_properties(${suite}_${dpi}dpi PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=${dpi}")
    endforeach()
endforeach()

# Renders message boxes to PNG files for a look by eye (run under Xvfb; not a test).
qt_add_executable(msgbox_screenshots msgboxscreenshots.cpp)
target_link_libraries(msgbox_screenshots PRIVATE kelvaro_ui)
kelvaro_add_app_translations(msgbox_screenshots)

# Every translatable text of the sources has its German translation.
add_test(NAME translations_complete
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/translations.sh check $<TARGET_FILE:Qt6::lupdate>)

# The frame kept above a table's children, at 150 % on a private Xvfb.
qt_add_executable(tst_framekeeper tst_framekeeper.cpp)
target_link_libraries(tst_framekeeper PRIVATE Qt6::Test kelvaro_ui)
add_test(NAME tst_framekeeper COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp"
    $<TARGET_FILE:tst_framekeeper>)
set_tests_properties(tst_framekeeper PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=1.5" RESOURCE_LOCK xserver TIMEOUT 60)
