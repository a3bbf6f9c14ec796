# The native Linux implementation.
add_library(kelvaro_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/envstrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/envstrings.h
    ${CMAKE_CURRENT_LIST_DIR}/installerchecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/installerchecks.h
    ${CMAKE_CURRENT_LIST_DIR}/linuxfolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linuxfolders.h
    ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerprofiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerprofiles.h
    ${CMAKE_CURRENT_LIST_DIR}/procprocesses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/procprocesses.h
    ${CMAKE_CURRENT_LIST_DIR}/procrunningprogram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/procrunningprogram.h
    ${CMAKE_CURRENT_LIST_DIR}/sendfiletransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sendfiletransfer.h
)
target_include_directories(kelvaro_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kelvaro_platform PUBLIC kelvaro_platform_api Qt6::DBus)

add_library(kelvaro_platform_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/linuxhostfacts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linuxhostfacts.h
)
target_include_directories(kelvaro_platform_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kelvaro_platform_desktop PUBLIC kelvaro_platform_api Qt6::Gui)
