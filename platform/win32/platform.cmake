# The Windows implementation: thin Qt adapters over the Qt-free core.
include(${CMAKE_CURRENT_LIST_DIR}/wincore.cmake)

# The data folder's files; small, because the command-line switches link it too.
add_library(kelvaro_files STATIC ${CMAKE_CURRENT_LIST_DIR}/sharedfolderfiles.cpp)
target_link_libraries(kelvaro_files PUBLIC kelvaro_platform_api PRIVATE kelvaro_wincore)

# Windows sends no termination requests to catch: the null answer alone.
add_library(kelvaro_termination STATIC ${CMAKE_CURRENT_LIST_DIR}/noterminationpipe.cpp)
target_link_libraries(kelvaro_termination PUBLIC kelvaro_platform_api)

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
    ${CMAKE_CURRENT_LIST_DIR}/winscriptlauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winscriptlauncher.h
    ${CMAKE_CURRENT_LIST_DIR}/winuninstallregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winuninstallregistry.h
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
    ${CMAKE_CURRENT_LIST_DIR}/wininstallertrust.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wininstallertrust.h
    ${CMAKE_CURRENT_LIST_DIR}/winsingleinstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winsingleinstance.h
)
target_link_libraries(kelvaro_platform_desktop PUBLIC kelvaro_platform_api Qt6::Gui
    PRIVATE kelvaro_wincore)
# The signer a downloaded installer's Authenticode signature must name.
set(KELVARO_INSTALLER_PUBLISHER "Ostrafen Engineering" CACHE STRING
    "The publisher name in a downloaded installer's code signature")
target_compile_definitions(kelvaro_platform_desktop PRIVATE
    KELVARO_INSTALLER_PUBLISHER="${KELVARO_INSTALLER_PUBLISHER}")
