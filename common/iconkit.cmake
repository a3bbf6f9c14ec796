# Icon themes, the user-interface font and the style; the pictures come from resources/.
target_sources(kelvaro_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/appstyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/appstyle.h
    ${CMAKE_CURRENT_LIST_DIR}/iconchoice.h
    ${CMAKE_CURRENT_LIST_DIR}/iconprovider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/iconprovider.h
    ${CMAKE_CURRENT_LIST_DIR}/icontheme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icontheme.h
    ${CMAKE_CURRENT_LIST_DIR}/systemuifont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/systemuifont.h
)
