# The Windows implementation: thin Qt adapters over the Qt-free core.
include(${CMAKE_CURRENT_LIST_DIR}/wincore.cmake)

add_library(kelvaro_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schemeguid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schemeguid.h
    ${CMAKE_CURRENT_LIST_DIR}/winfolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winfolders.h
    ${CMAKE_CURRENT_LIST_DIR}/wininstallerchecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wininstallerchecks.h
    ${CMAKE_CURRENT_LIST_DIR}/wininstallparts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wininstallparts.h
    ${CMAKE_CURRENT_LIST_DIR}/winpowerswitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winpowerswitch.h
    ${CMAKE_CURRENT_LIST_DIR}/winprocesslist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winprocesslist.h
    ${CMAKE_CURRENT_LIST_DIR}/winresourcestrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winresourcestrings.h
    ${CMAKE_CURRENT_LIST_DIR}/winrunningprogram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winrunningprogram.h
    ${CMAKE_CURRENT_LIST_DIR}/winschemeregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winschemeregistry.h
)
target_include_directories(kelvaro_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kelvaro_platform PUBLIC kelvaro_platform_api PRIVATE kelvaro_wincore)

add_library(kelvaro_platform_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/desktopparts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winconsolesession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winconsolesession.h
    ${CMAKE_CURRENT_LIST_DIR}/windesktopshell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windesktopshell.h
    ${CMAKE_CURRENT_LIST_DIR}/winforegroundwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winforegroundwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/winhostfacts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winhostfacts.h
    ${CMAKE_CURRENT_LIST_DIR}/winsingleinstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winsingleinstance.h
)
target_link_libraries(kelvaro_platform_desktop PUBLIC kelvaro_platform_api Qt6::Gui
    PRIVATE kelvaro_wincore)
