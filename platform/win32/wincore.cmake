# The Qt-free core that makes the Windows calls; shared by the standalone mingw project and by a
# Windows build of the programs.
set(KELVARO_WINCORE_DIR ${CMAKE_CURRENT_LIST_DIR}/core)
add_library(kelvaro_wincore STATIC
    ${KELVARO_WINCORE_DIR}/activescheme.cpp
    ${KELVARO_WINCORE_DIR}/activescheme.h
    ${KELVARO_WINCORE_DIR}/adminrights.cpp
    ${KELVARO_WINCORE_DIR}/adminrights.h
    ${KELVARO_WINCORE_DIR}/fileidentity.cpp
    ${KELVARO_WINCORE_DIR}/fileidentity.h
    ${KELVARO_WINCORE_DIR}/folderacl.cpp
    ${KELVARO_WINCORE_DIR}/folderacl.h
    ${KELVARO_WINCORE_DIR}/foldertree.cpp
    ${KELVARO_WINCORE_DIR}/foldertree.h
    ${KELVARO_WINCORE_DIR}/foregroundprocess.cpp
    ${KELVARO_WINCORE_DIR}/foregroundprocess.h
    ${KELVARO_WINCORE_DIR}/installerstart.cpp
    ${KELVARO_WINCORE_DIR}/installerstart.h
    ${KELVARO_WINCORE_DIR}/messagefont.cpp
    ${KELVARO_WINCORE_DIR}/messagefont.h
    ${KELVARO_WINCORE_DIR}/modulestrings.cpp
    ${KELVARO_WINCORE_DIR}/modulestrings.h
    ${KELVARO_WINCORE_DIR}/pdfassociation.cpp
    ${KELVARO_WINCORE_DIR}/pdfassociation.h
    ${KELVARO_WINCORE_DIR}/processsnapshot.cpp
    ${KELVARO_WINCORE_DIR}/processsnapshot.h
    ${KELVARO_WINCORE_DIR}/programfile.cpp
    ${KELVARO_WINCORE_DIR}/programfile.h
    ${KELVARO_WINCORE_DIR}/schemekeys.cpp
    ${KELVARO_WINCORE_DIR}/schemekeys.h
    ${KELVARO_WINCORE_DIR}/sessions.cpp
    ${KELVARO_WINCORE_DIR}/sessions.h
    ${KELVARO_WINCORE_DIR}/sharedfiles.cpp
    ${KELVARO_WINCORE_DIR}/sharedfiles.h
    ${KELVARO_WINCORE_DIR}/shellfolders.cpp
    ${KELVARO_WINCORE_DIR}/shellfolders.h
    ${KELVARO_WINCORE_DIR}/shellicons.cpp
    ${KELVARO_WINCORE_DIR}/shellicons.h
    ${KELVARO_WINCORE_DIR}/shelllink.cpp
    ${KELVARO_WINCORE_DIR}/shelllink.h
    ${KELVARO_WINCORE_DIR}/shellopen.cpp
    ${KELVARO_WINCORE_DIR}/shellopen.h
    ${KELVARO_WINCORE_DIR}/toplevelwindows.cpp
    ${KELVARO_WINCORE_DIR}/toplevelwindows.h
    ${KELVARO_WINCORE_DIR}/uninstallkeys.cpp
    ${KELVARO_WINCORE_DIR}/uninstallkeys.h
)
target_include_directories(kelvaro_wincore PUBLIC ${KELVARO_WINCORE_DIR})
# Vista is the oldest system the programs run on.
target_compile_definitions(kelvaro_wincore PRIVATE
    UNICODE _UNICODE NOMINMAX WINVER=0x0600 _WIN32_WINNT=0x0600)
target_link_libraries(kelvaro_wincore PUBLIC
    powrprof shell32 shlwapi ole32 uuid advapi32 user32 gdi32 wintrust crypt32)
