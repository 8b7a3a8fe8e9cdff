# SPDX-License-Identifier: MIT
# The package of what the install rules place: a .deb on Linux, a zip elsewhere.
# Debian's tools work out the shared libraries the programs need; the rest of
# what the game leans on at run time is listed here.
set(QUILLORN_PACKAGE_CONTACT "Quillorn developers <devel@quillorn.example.org>" CACHE STRING
    "Maintainer named in the package")

set(CPACK_PACKAGE_NAME quillorn)
set(CPACK_PACKAGE_VENDOR Quillorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUILLORN_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "speed game of decimal to binary")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A goal from 1 to 255 appears, and you light eight bits worth 128 down to 1\n"
    "until they add up to it, racing the computer, which lights its own row one\n"
    "bit per tick and gets faster with every round you win. Includes the\n"
    "scoreboard keeper's reader of validation codes.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(NOT CPACK_GENERATOR)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        set(CPACK_GENERATOR DEB)
    else()
        set(CPACK_GENERATOR ZIP)
    endif()
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Texts are laid out for Arial's metrics, which Liberation Sans shares.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
find_program(QUILLORN_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(QUILLORN_FILE_TOOL file)
mark_as_advanced(QUILLORN_DPKG_SHLIBDEPS QUILLORN_FILE_TOOL)
if(QUILLORN_DPKG_SHLIBDEPS AND QUILLORN_FILE_TOOL)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # Without dpkg-dev, the libraries as Debian 12 names them.
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
           ", libqt6widgets6, libqt6gui6, libqt6core6, libstdc++6, libc6")
endif()

include(CPack)
