# The native Linux implementation.

# The data folder's files; small, because the command-line switches link it too.
add_library(kelvaro_files STATIC ${CMAKE_CURRENT_LIST_DIR}/sharedfolderfiles.cpp)
target_link_libraries(kelvaro_files PUBLIC kelvaro_platform_api)

# The requests to end the program turned into a descriptor; small, for kelvo's windowed part.
add_library(kelvaro_termination STATIC ${CMAKE_CURRENT_LIST_DIR}/signalpipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/signalpipe.h)
target_link_libraries(kelvaro_termination PUBLIC kelvaro_platform_api)

add_library(kelvaro_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/aclfolderaccess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aclfolderaccess.h
    ${CMAKE_CURRENT_LIST_DIR}/desktopentrylinks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktopentrylinks.h
    ${CMAKE_CURRENT_LIST_DIR}/envstrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/envstrings.h
    ${CMAKE_CURRENT_LIST_DIR}/installerchecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/installerchecks.h
    ${CMAKE_CURRENT_LIST_DIR}/keyfileuninstall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyfileuninstall.h
    ${CMAKE_CURRENT_LIST_DIR}/linuxfolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linuxfolders.h
    ${CMAKE_CURRENT_LIST_DIR}/logindconsolesession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/logindconsolesession.h
    ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polkitadminlaunch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polkitadminlaunch.h
    ${CMAKE_CURRENT_LIST_DIR}/posixfileplacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posixfileplacement.h
    ${CMAKE_CURRENT_LIST_DIR}/posixfoldertree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posixfoldertree.h
    ${CMAKE_CURRENT_LIST_DIR}/powerprofiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerprofiles.h
    ${CMAKE_CURRENT_LIST_DIR}/procprocesses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/procprocesses.h
    ${CMAKE_CURRENT_LIST_DIR}/procrunningprogram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/procrunningprogram.h
    ${CMAKE_CURRENT_LIST_DIR}/sendfiletransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sendfiletransfer.h
    ${CMAKE_CURRENT_LIST_DIR}/shscriptlauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shscriptlauncher.h
    ${CMAKE_CURRENT_LIST_DIR}/systembus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/systembus.h
    ${CMAKE_CURRENT_LIST_DIR}/xdgapplications.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xdgapplications.h
    ${CMAKE_CURRENT_LIST_DIR}/xdgpdfassociation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xdgpdfassociation.h
)
target_include_directories(kelvaro_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The data folder's access lists (libacl1-dev).
find_library(KELVARO_ACL_LIBRARY acl REQUIRED)
target_link_libraries(kelvaro_platform PUBLIC kelvaro_platform_api Qt6::DBus
    PRIVATE ${KELVARO_ACL_LIBRARY})

# Only the windowed programs link this, so the switch path loads neither Qt Gui nor Network.
add_library(kelvaro_platform_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/desktopparts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ewmhforegroundwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ewmhforegroundwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/linuxhostfacts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linuxhostfacts.h
    ${CMAKE_CURRENT_LIST_DIR}/localsocketinstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localsocketinstance.h
    ${CMAKE_CURRENT_LIST_DIR}/unixsockets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unixsockets.h
    ${CMAKE_CURRENT_LIST_DIR}/opensslinstallertrust.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opensslinstallertrust.h
    ${CMAKE_CURRENT_LIST_DIR}/xdgdesktopshell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xdgdesktopshell.h
    ${CMAKE_CURRENT_LIST_DIR}/foregroundchoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foregroundchoice.h
    ${CMAKE_CURRENT_LIST_DIR}/i3ipcforegroundwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/i3ipcforegroundwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/kwinforegroundwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kwinforegroundwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/sessionbus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionbus.h
    ${CMAKE_CURRENT_LIST_DIR}/statusnotifierarea.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statusnotifierarea.h
    ${CMAKE_CURRENT_LIST_DIR}/watchedspawn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/watchedspawn.h
)
target_include_directories(kelvaro_platform_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR}
    PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/publisherkey)
# A downloaded installer must carry a detached signature by the key in this PEM file
# (tools/sign-installer.sh makes one).
set(KELVARO_PUBLISHER_KEY ${PROJECT_SOURCE_DIR}/resources/keys/publisher.pem CACHE FILEPATH
    "The publisher's public key (PEM) that a downloaded installer's signature must match")
file(READ ${KELVARO_PUBLISHER_KEY} KELVARO_PUBLISHER_KEY_PEM)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELVARO_PUBLISHER_KEY})
configure_file(${CMAKE_CURRENT_LIST_DIR}/publisherkey.h.in
    ${CMAKE_CURRENT_BINARY_DIR}/publisherkey/publisherkey.h @ONLY)
find_package(OpenSSL REQUIRED)
# The foreground window is asked over X11 (libxcb1-dev, libxcb-res0-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KELVARO_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-res)
# OpenSSL's headers only: the signature check loads libcrypto when it first runs.
target_include_directories(kelvaro_platform_desktop PRIVATE ${OPENSSL_INCLUDE_DIR})
target_link_libraries(kelvaro_platform_desktop PUBLIC kelvaro_platform_api Qt6::Gui
    PRIVATE kelvaro_platform PkgConfig::KELVARO_XCB ${CMAKE_DL_LIBS})
