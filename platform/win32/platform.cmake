# The Windows implementation of kelvaro_platform: a thin Qt adapter over the Qt-free core.
# For a Windows build, platform/CMakeLists.txt includes this file in place of the Linux sources.
# The UI kit compiles winhostsystem.cpp instead of common/hostsystem.cpp and links kelvaro_wincore.
include(${CMAKE_CURRENT_LIST_DIR}/wincore.cmake)

add_library(kelvaro_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schemeguid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schemeguid.h
    ${CMAKE_CURRENT_LIST_DIR}/winfolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winfolders.h
    ${CMAKE_CURRENT_LIST_DIR}/wininstallerhost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wininstallerhost.h
    ${CMAKE_CURRENT_LIST_DIR}/winpowerswitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winpowerswitch.h
    ${CMAKE_CURRENT_LIST_DIR}/winresourcestrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winresourcestrings.h
    ${CMAKE_CURRENT_LIST_DIR}/winschemeregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winschemeregistry.h
)
target_include_directories(kelvaro_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kelvaro_platform PUBLIC kelvaro_platform_api PRIVATE kelvaro_wincore)

