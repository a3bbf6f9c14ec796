# The user's manuals kelvo_en.pdf and kelvo_de.pdf, made beside the kelvo executable (app/ in
# the build), where Help opens them: the Markdown sources of this folder with screenshots of
# kelvo's own windows, grabbed offscreen in the same build (tools/manualshots) into
# app/manual/<language>/ and set as A4 PDF (tools/manualpdf).
set(KELVARO_MANUAL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KELVARO_MANUAL_OUTPUT_DIR ${PROJECT_BINARY_DIR}/app)
set(KELVARO_MANUAL_SHOTS mainwindow.png addapp.png editapp.png setup.png traymenu.png)
set(_kelvaro_manuals)

function(_kelvaro_manual language footer contents subtitle)
    set(shots_dir ${KELVARO_MANUAL_OUTPUT_DIR}/manual/${language})
    set(shots)
    foreach(shot ${KELVARO_MANUAL_SHOTS})
        list(APPEND shots ${shots_dir}/${shot})
    endforeach()
    # Fixed 96 dpi without scaling, so the pictures look as at 100 % on screen.
    set(offscreen ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0
        QT_FONT_DPI=96)
    add_custom_command(OUTPUT ${shots}
        COMMAND ${offscreen} $<TARGET_FILE:manualshots> ${language} ${shots_dir}
        DEPENDS manualshots
        COMMENT "Grabbing kelvo's windows for the ${language} manual"
        VERBATIM)
    set(source ${KELVARO_MANUAL_SOURCE_DIR}/kelvo_${language}.md)
    set(cover ${KELVARO_ARTWORK_DIR}/kelvo/program/256.png)
    set(pdf ${KELVARO_MANUAL_OUTPUT_DIR}/kelvo_${language}.pdf)
    add_custom_command(OUTPUT ${pdf}
        COMMAND ${offscreen} $<TARGET_FILE:manualpdf> --images ${shots_dir} --footer ${footer}
            --contents ${contents} --subtitle ${subtitle} --cover ${cover} ${source} ${pdf}
        DEPENDS manualpdf ${source} ${shots} ${cover} kelvaro_artwork
        COMMENT "Setting the ${language} user's manual"
        VERBATIM)
    set(_kelvaro_manuals ${_kelvaro_manuals} ${pdf} PARENT_SCOPE)
endfunction()

_kelvaro_manual(en "Page %1 of %2" "Contents" "User's Manual · Version ${PROJECT_VERSION}")
_kelvaro_manual(de "Seite %1 von %2" "Inhalt" "Benutzerhandbuch · Version ${PROJECT_VERSION}")
add_custom_target(kelvo_manuals ALL DEPENDS ${_kelvaro_manuals})
