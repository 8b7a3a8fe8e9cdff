# SPDX-License-Identifier: MIT
# The title picture is drawn at build time (src/ui/art/bake_art.cpp) in
# "Arial", which fontconfig on Linux resolves to Liberation Sans, Arial's
# metric twin. Without it the title would be baked in another face, wider or
# narrower than it was laid out for, so configure stops instead.
#   -DQUILLORN_TITLE_FONT_CHECK=OFF   skip the check (default off where nothing
#                                     is baked here, or off Linux, where Arial is
#                                     the system's)
#   -DQUILLORN_TITLE_FONT=FILE        the font file, checked to exist, when the
#                                     build machine has no fontconfig to ask
# Also runs as a script, for the test of the check itself:
#   cmake [-DQUILLORN_FC_MATCH=fc-match] -P cmake/title_font.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.21)
endif()
set(QUILLORN_TITLE_FONT_FAMILIES "Liberation Sans" Arial Arimo)

function(quillorn_check_title_font)
    if(QUILLORN_TITLE_FONT)
        if(NOT EXISTS "${QUILLORN_TITLE_FONT}")
            message(FATAL_ERROR "QUILLORN_TITLE_FONT names ${QUILLORN_TITLE_FONT}, "
                                "which does not exist")
        endif()
        message(STATUS "Title font: ${QUILLORN_TITLE_FONT}")
        return()
    endif()
    set(install_hint "Install Liberation Sans (Debian: apt install fonts-liberation fontconfig), "
                     "or configure with -DQUILLORN_TITLE_FONT_CHECK=OFF to bake with whatever "
                     "font there is.")
    find_program(QUILLORN_FC_MATCH fc-match)
    mark_as_advanced(QUILLORN_FC_MATCH)
    if(NOT QUILLORN_FC_MATCH)
        message(FATAL_ERROR "The title picture is drawn at build time in Arial's metrics, "
                            "and fc-match (fontconfig) is not here to find the font. "
                            ${install_hint})
    endif()
    execute_process(COMMAND ${QUILLORN_FC_MATCH} -f "%{family[0]}\n%{file}" Arial
                    OUTPUT_VARIABLE match RESULT_VARIABLE status ERROR_QUIET)
    string(REPLACE "\n" ";" match "${match}")
    list(LENGTH match fields)
    set(family "")
    if(fields EQUAL 2)
        list(GET match 0 family)
    endif()
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The title picture is drawn at build time in Arial's metrics, "
                            "and ${QUILLORN_FC_MATCH}, which should find the font, failed: "
                            "${status}. " ${install_hint})
    elseif(family STREQUAL "")
        message(FATAL_ERROR "The title picture is drawn at build time in Arial's metrics, "
                            "and fontconfig finds no font for Arial here. " ${install_hint})
    elseif(NOT family IN_LIST QUILLORN_TITLE_FONT_FAMILIES)
        message(FATAL_ERROR "The title picture is drawn at build time in Arial's metrics, "
                            "but fontconfig gives \"${family}\" for Arial here, not "
                            "Liberation Sans. " ${install_hint})
    endif()
    list(GET match 1 file)
    message(STATUS "Title font: ${family}, ${file}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    quillorn_check_title_font()
    return()
endif()

# The pictures are baked on the build machine, by a cross build too when it
# has a native build's renderer.
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND (NOT CMAKE_CROSSCOMPILING OR TARGET host_bake_art))
    set(check_default ON)
else()
    set(check_default OFF)
endif()
option(QUILLORN_TITLE_FONT_CHECK "Stop at configure when the title's font is missing"
       ${check_default})
set(QUILLORN_TITLE_FONT "" CACHE FILEPATH
    "Font file the title is baked with, when fontconfig cannot be asked")
if(QUILLORN_TITLE_FONT_CHECK)
    quillorn_check_title_font()
endif()
