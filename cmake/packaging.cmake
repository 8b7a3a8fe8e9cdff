# SPDX-License-Identifier: MIT
# `cpack`: an archive of what the install rules place, a zip off Linux and a
# tarball on it. Debian's packages come from debian/ through debhelper
# (`make package`, scripts/build_deb.sh), which places the game in /usr/games,
# uses Debian's build flags, and splits the programs into their packages.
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
        set(CPACK_GENERATOR TGZ)
    else()
        set(CPACK_GENERATOR ZIP)
    endif()
endif()

include(CPack)
