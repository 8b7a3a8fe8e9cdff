# SPDX-License-Identifier: MIT
# A manual page, configured from NAME.SECTION.in in the current folder and
# installed compressed, as the man readers of every Unix expect it; gzip -n
# keeps the date out, so the same page always packs the same.
#   quillorn_man_page(NAME.SECTION [COMPONENT component] [FILTER program])
# A FILTER is a program target of the build, run as `program IN OUT` on the
# configured page before it is packed: it fills in what only the code knows.
find_program(QUILLORN_GZIP gzip)
mark_as_advanced(QUILLORN_GZIP)
function(quillorn_man_page page)
    cmake_parse_arguments(M "" "COMPONENT;FILTER" "" ${ARGN})
    string(REGEX REPLACE "^.*\\." "" section ${page})
    set(roff ${CMAKE_CURRENT_BINARY_DIR}/${page})
    if(M_FILTER)
        if(NOT QUILLORN_GZIP)
            message(FATAL_ERROR "gzip is needed to pack ${page}")
        endif()
        configure_file(${page}.in ${roff}.configured @ONLY)
        add_custom_command(OUTPUT ${roff} ${roff}.gz
            COMMAND ${M_FILTER} ${roff}.configured ${roff}
            COMMAND ${QUILLORN_GZIP} -9 -n -f -k ${roff}
            DEPENDS ${M_FILTER} ${roff}.configured
            COMMENT "Writing the manual page ${page}" VERBATIM)
        add_custom_target(man_${page} ALL DEPENDS ${roff}.gz)
    else()
        configure_file(${page}.in ${roff} @ONLY)
        if(${roff} IS_NEWER_THAN ${roff}.gz AND QUILLORN_GZIP)
            execute_process(COMMAND ${QUILLORN_GZIP} -9 -n -c ${roff} OUTPUT_FILE ${roff}.gz
                            COMMAND_ERROR_IS_FATAL ANY)
        elseif(${roff} IS_NEWER_THAN ${roff}.gz)
            file(ARCHIVE_CREATE OUTPUT ${roff}.gz PATHS ${roff}
                 FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
        endif()
    endif()
    if(M_COMPONENT)
        set(component COMPONENT ${M_COMPONENT})
    endif()
    install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} ${component})
endfunction()
