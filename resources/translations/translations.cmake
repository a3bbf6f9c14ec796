# The German catalogues, compiled from the .ts files and embedded below ":/translations/".
# Each program links one object library, so the catalogues are compiled once and the resource
# initialisers can never be dropped by the linker:
#   kelvaro_add_app_translations(target)    kelvo_de.qm and qt_de.qm
#   kelvaro_add_setup_translations(target)  kelvo_install_de.qm and qt_de.qm

set(KELVARO_TRANSLATIONS_DIR ${CMAKE_CURRENT_LIST_DIR})

# Qt's own German catalogue. The system's qt_de.qm only names further catalogues to load from
# its own folder, which a resource path cannot follow, so the widgets catalogue itself is
# embedded under that name.
find_file(KELVARO_QTBASE_DE_QM qtbase_de.qm
    PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KELVARO_QTBASE_DE_QM)
    message(FATAL_ERROR "qtbase_de.qm not found: install the package qt6-translations-l10n")
endif()
set_source_files_properties(${KELVARO_QTBASE_DE_QM} PROPERTIES QT_RESOURCE_ALIAS qt_de.qm)

function(_kelvaro_translation_library name ts_file)
    add_library(${name} OBJECT)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    qt_add_lrelease(${name} TS_FILES ${KELVARO_TRANSLATIONS_DIR}/${ts_file}
        QM_FILES_OUTPUT_VARIABLE qm_files NO_GLOBAL_TARGET)
    qt_add_resources(${name} ${name}
        PREFIX /translations
        BASE ${CMAKE_CURRENT_BINARY_DIR}
        FILES ${qm_files} ${KELVARO_QTBASE_DE_QM})
endfunction()

_kelvaro_translation_library(kelvaro_app_translations kelvo_de.ts)
_kelvaro_translation_library(kelvaro_setup_translations kelvo_install_de.ts)

function(kelvaro_add_app_translations target)
    target_link_libraries(${target} PRIVATE kelvaro_app_translations)
endfunction()

function(kelvaro_add_setup_translations target)
    target_link_libraries(${target} PRIVATE kelvaro_setup_translations)
endfunction()

# cmake --build <build> --target lupdate adds the sources' new texts to both catalogues.
add_custom_target(lupdate
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/translations.sh update $<TARGET_FILE:Qt6::lupdate>
    COMMENT "Updating the German catalogues from the sources"
    VERBATIM)
