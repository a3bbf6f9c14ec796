# Display scale, dialog base and message boxes.
target_sources(kelvaro_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/displayscale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/displayscale.h
    ${CMAKE_CURRENT_LIST_DIR}/framekeeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/framekeeper.h
    ${CMAKE_CURRENT_LIST_DIR}/newmsgbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newmsgbox.h
    ${CMAKE_CURRENT_LIST_DIR}/showmessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/showmessage.h
    ${CMAKE_CURRENT_LIST_DIR}/windialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windialog.h
)
