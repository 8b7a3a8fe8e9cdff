# SPDX-License-Identifier: MIT
# Lays out the served folder of one web program (cmake -P, at build time):
# the files that may be kept for good go under names carrying a hash of their
# content (NAME.0123abcd45.EXT), each with a gzip and a Brotli copy; the page,
# and for the game its loader, service worker and manifest, keep their names,
# as the first thing a visit asks for, and name the hashed files. Copies of an
# earlier build's hashed files are removed.
#   -DSITE= -DPAGE_DIR= -DTARGET= -DPROGRAM_DIR= -DGZIP= -DBROTLI=
#   -DNAMES_FILE= (where the game's build leaves the shared files' names)
#   [-DSHARED=ON -DICON_SVG=: the page's own loader, styles, worker, icons and
#    manifest]
#   [-DICONS=FILE|FILE...: pictures of the icon, named quillorn-SIZE.png]

cmake_minimum_required(VERSION 3.21)
string(REPLACE "|" ";" ICONS "${ICONS}")
set(stems ${TARGET})
set(hashed)

# Copies FILE into SITE under its hashed name, compressed once (a name that
# exists already holds the same bytes); the name in VAR.
function(place file var)
    get_filename_component(name ${file} NAME)
    string(REGEX MATCH "^[^.]+" stem ${name})
    string(REGEX REPLACE "^[^.]+" "" ext ${name})
    file(SHA256 ${file} sum)
    string(SUBSTRING ${sum} 0 10 sum)
    set(out ${stem}.${sum}${ext})
    if(NOT EXISTS ${SITE}/${out}.br)
        file(COPY_FILE ${file} ${SITE}/${out})
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${out} COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${out} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(hashed ${hashed} ${out} PARENT_SCOPE)
    set(stems ${stems} ${stem} PARENT_SCOPE)
    set(${var} ${out} PARENT_SCOPE)
endfunction()

# An unhashed file from a template, its @NAMES@ filled in, compressed.
function(write_named template out)
    configure_file(${template} ${SITE}/${out} @ONLY NEWLINE_STYLE UNIX)
    execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${out} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${out} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

place(${PROGRAM_DIR}/${TARGET}.js PROGRAM)
place(${PROGRAM_DIR}/${TARGET}.wasm WASM)
# The page's own files are shared: the game's build places them.
if(SHARED)
    place(${PAGE_DIR}/quillorn_page.css STYLES)
    place(${PAGE_DIR}/quillorn_clock.js CLOCK)
    place(${ICON_SVG} ICON)
    set(OFFLINE quillorn_sw.js)
    set(MANIFEST_ICONS "{\"src\": \"${ICON}\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"}")
    foreach(png IN LISTS ICONS)
        get_filename_component(n ${png} NAME_WE)
        string(REPLACE "quillorn-" "" size ${n})
        place(${png} picture)
        string(APPEND MANIFEST_ICONS ",\n    {\"src\": \"${picture}\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\"}")
    endforeach()
    file(WRITE ${NAMES_FILE} "set(STYLES ${STYLES})\nset(CLOCK ${CLOCK})\nset(ICON ${ICON})\n")
    write_named(${PAGE_DIR}/quillorn_page.js quillorn_page.js)
    write_named(${PAGE_DIR}/quillorn_sw.js quillorn_sw.js)
    write_named(${PAGE_DIR}/quillorn.webmanifest quillorn.webmanifest)
else()
    # The game's build has placed them; this page names the same ones.
    include(${NAMES_FILE})
    set(OFFLINE "")
endif()
write_named(${PAGE_DIR}/quillorn.html ${TARGET}.html)

# What an earlier build left: hashed copies of these files that no page names.
list(REMOVE_DUPLICATES stems)
foreach(stem IN LISTS stems)
    file(GLOB old RELATIVE ${SITE} ${SITE}/${stem}.*)
    foreach(f IN LISTS old)
        string(REGEX REPLACE "\\.(gz|br)$" "" base ${f})
        if(base MATCHES "^${stem}\\.[0-9a-f]+\\.[a-z]+$" AND NOT base IN_LIST hashed)
            file(REMOVE ${SITE}/${f})
        endif()
    endforeach()
endforeach()
