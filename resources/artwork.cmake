# Artwork. The sources are SVG files in resources/; the build renders the PNG (and ICO) files
# with a small host tool into ${KELVARO_ARTWORK_DIR}. Each program embeds its own set by calling
# kelvaro_add_app_icons(target) or kelvaro_add_setup_icons(target): the pictures are compiled
# into the executable itself (qt_add_resources on the executable target), so no
# Q_INIT_RESOURCE is needed, and the two programs can carry different logos under the same
# resource path. Resource paths:
#   :/icons/classic/<name>.png, :/icons/modern/<name>.png   32 x 32 theme pictures
#   :/icons/modern/powercfg.png, :/icons/mode_always.png, :/icons/mode_foreground.png
#   :/icons/ostrafen.png          the logo: 923 x 320 in kelvo, 923 x 300 in setup
#   :/icons/program/<size>.png    the program's own icon, 16, 32, 48 and 256 pixels
set(KELVARO_ARTWORK_SOURCE_DIR ${PROJECT_SOURCE_DIR}/resources CACHE INTERNAL "")
set(KELVARO_ARTWORK_DIR ${PROJECT_BINARY_DIR}/artwork CACHE INTERNAL "")
set(KELVARO_THEME_ICONS
    ok cancel close exit prev next refresh add edit delete help info update
    status_green status_blue status_orange status_red status_off configure
    CACHE INTERNAL "")
set(KELVARO_SETUP_THEME_ICONS ok cancel close exit prev next refresh CACHE INTERNAL "")
set(KELVARO_PROGRAM_ICON_SIZES 16 32 48 256 CACHE INTERNAL "")

if(NOT CMAKE_CROSSCOMPILING)
    qt_add_executable(kelvaro_iconrender ${PROJECT_SOURCE_DIR}/tools/iconrender/iconrender.cpp)
    set_target_properties(kelvaro_iconrender PROPERTIES WIN32_EXECUTABLE OFF MACOSX_BUNDLE OFF)
    target_link_libraries(kelvaro_iconrender PRIVATE Qt6::Gui Qt6::Svg)
endif()

set(_kelvaro_artwork_outputs)
# Each rule makes its output's folder: Ninja would make it, Make does not.
function(_kelvaro_render svg out width height)
    get_filename_component(folder ${KELVARO_ARTWORK_DIR}/${out} DIRECTORY)
    add_custom_command(OUTPUT ${KELVARO_ARTWORK_DIR}/${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND kelvaro_iconrender png ${KELVARO_ARTWORK_SOURCE_DIR}/${svg}
                ${KELVARO_ARTWORK_DIR}/${out} ${width} ${height}
        DEPENDS ${KELVARO_ARTWORK_SOURCE_DIR}/${svg} kelvaro_iconrender
        COMMENT "Rendering ${out}"
        VERBATIM)
    set(_kelvaro_artwork_outputs ${_kelvaro_artwork_outputs} ${KELVARO_ARTWORK_DIR}/${out}
        PARENT_SCOPE)
endfunction()

function(_kelvaro_render_ico svg out)
    get_filename_component(folder ${KELVARO_ARTWORK_DIR}/${out} DIRECTORY)
    add_custom_command(OUTPUT ${KELVARO_ARTWORK_DIR}/${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND kelvaro_iconrender ico ${KELVARO_ARTWORK_SOURCE_DIR}/${svg}
                ${KELVARO_ARTWORK_DIR}/${out} 16 24 32 48 256
        DEPENDS ${KELVARO_ARTWORK_SOURCE_DIR}/${svg} kelvaro_iconrender
        COMMENT "Rendering ${out}"
        VERBATIM)
    set(_kelvaro_artwork_outputs ${_kelvaro_artwork_outputs} ${KELVARO_ARTWORK_DIR}/${out}
        PARENT_SCOPE)
endfunction()

foreach(theme classic modern)
    foreach(name IN LISTS KELVARO_THEME_ICONS)
        _kelvaro_render(icons/${theme}/${name}.svg icons/${theme}/${name}.png 32 32)
    endforeach()
endforeach()
_kelvaro_render(icons/modern/powercfg.svg icons/modern/powercfg.png 32 32)
_kelvaro_render(icons/mode_always.svg icons/mode_always.png 32 32)
_kelvaro_render(icons/mode_foreground.svg icons/mode_foreground.png 32 32)
_kelvaro_render(logo/ostrafen.svg kelvo/ostrafen.png 923 320)
_kelvaro_render(logo/ostrafen.svg setup/ostrafen.png 923 300)
foreach(program kelvo setup)
    foreach(size IN LISTS KELVARO_PROGRAM_ICON_SIZES)
        _kelvaro_render(icons/program/${program}.svg ${program}/program/${size}.png
            ${size} ${size})
    endforeach()
    # The Windows icon group resource IDI_ICON1.
    _kelvaro_render_ico(icons/program/${program}.svg ${program}/${program}.ico)
endforeach()
add_custom_target(kelvaro_artwork DEPENDS ${_kelvaro_artwork_outputs})

# Embeds the given pictures (paths below the artwork folder, aliased to alias_prefix + the
# path's tail) into target under :/icons.
function(_kelvaro_embed target program)
    set(files)
    foreach(theme classic modern)
        foreach(name IN LISTS ARGN)
            set(file ${KELVARO_ARTWORK_DIR}/icons/${theme}/${name}.png)
            set_source_files_properties(${file} PROPERTIES
                QT_RESOURCE_ALIAS ${theme}/${name}.png GENERATED TRUE)
            list(APPEND files ${file})
        endforeach()
    endforeach()
    set(file ${KELVARO_ARTWORK_DIR}/${program}/ostrafen.png)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ostrafen.png GENERATED TRUE)
    list(APPEND files ${file})
    foreach(size IN LISTS KELVARO_PROGRAM_ICON_SIZES)
        set(file ${KELVARO_ARTWORK_DIR}/${program}/program/${size}.png)
        set_source_files_properties(${file} PROPERTIES
            QT_RESOURCE_ALIAS program/${size}.png GENERATED TRUE)
        list(APPEND files ${file})
    endforeach()
    set(${program}_files ${files} PARENT_SCOPE)
endfunction()

function(_kelvaro_add_windows_icon target program)
    if(WIN32)
        set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
        file(GENERATE OUTPUT ${rc}
            CONTENT "IDI_ICON1 ICON \"${KELVARO_ARTWORK_DIR}/${program}/${program}.ico\"\n")
        set_source_files_properties(${rc} PROPERTIES
            OBJECT_DEPENDS ${KELVARO_ARTWORK_DIR}/${program}/${program}.ico)
        target_sources(${target} PRIVATE ${rc})
    endif()
endfunction()

# The application's pictures: both themes complete, powercfg, the two mode pictures, the
# 923 x 320 logo and the kelvo program icon.
function(kelvaro_add_app_icons target)
    _kelvaro_embed(${target} kelvo ${KELVARO_THEME_ICONS})
    foreach(name icons/modern/powercfg icons/mode_always icons/mode_foreground)
        set(file ${KELVARO_ARTWORK_DIR}/${name}.png)
        string(REPLACE "icons/" "" alias ${name})
        set_source_files_properties(${file} PROPERTIES
            QT_RESOURCE_ALIAS ${alias}.png GENERATED TRUE)
        list(APPEND kelvo_files ${file})
    endforeach()
    qt_add_resources(${target} ${target}_icons PREFIX /icons FILES ${kelvo_files})
    add_dependencies(${target} kelvaro_artwork)
    _kelvaro_add_windows_icon(${target} kelvo)
endfunction()

# The installer's pictures: ok, cancel, close, exit, prev, next and refresh in both themes,
# the 923 x 300 logo and the setup program icon.
function(kelvaro_add_setup_icons target)
    _kelvaro_embed(${target} setup ${KELVARO_SETUP_THEME_ICONS})
    qt_add_resources(${target} ${target}_icons PREFIX /icons FILES ${setup_files})
    add_dependencies(${target} kelvaro_artwork)
    _kelvaro_add_windows_icon(${target} setup)
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
    # A labelled sheet of all pictures, to judge the artwork by eye:
    # cmake --build <build> --target iconsheet  writes <build>/iconsheet.png and iconsheet-x3.png.
    qt_add_executable(kelvaro_iconsheet ${PROJECT_SOURCE_DIR}/tools/iconsheet/iconsheet.cpp)
    set_target_properties(kelvaro_iconsheet PROPERTIES EXCLUDE_FROM_ALL TRUE)
    target_link_libraries(kelvaro_iconsheet PRIVATE kelvaro_ui)
    kelvaro_add_app_icons(kelvaro_iconsheet)
    add_custom_target(iconsheet
        COMMAND kelvaro_iconsheet ${PROJECT_BINARY_DIR}/iconsheet.png
        COMMAND kelvaro_iconsheet ${PROJECT_BINARY_DIR}/iconsheet-x3.png 3
        DEPENDS kelvaro_iconsheet
        COMMENT "Drawing the icon sheet"
        VERBATIM)
endif()
