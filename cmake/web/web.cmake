# SPDX-License-Identifier: MIT
# What a WebAssembly build needs beyond the common rules: a native build's
# renderers, node as the tests' emulator, the fonts a browser does not have,
# and the page the game runs in.

set(QUILLORN_HOST_TOOLS "" CACHE FILEPATH
    "quillorn_host_tools.cmake of a native build of this tree, whose renderers a cross build runs")
if(QUILLORN_HOST_TOOLS)
    include(${QUILLORN_HOST_TOOLS})
endif()

# Node runs the suites built for wasm; its own fetch would stand in for the
# file reads of emcc's output.
find_program(QUILLORN_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLORN_NODE} --no-experimental-fetch
    ${PROJECT_SOURCE_DIR}/tests/web/run_suite.js)

# The fonts the windows are laid out for (Arial's metrics), bundled: a page has
# no system fonts, only the three the plug-in embeds. Liberation's licence (OFL)
# allows this; regular and bold are all the game draws.
set(QUILLORN_WEB_FONT_DIR /usr/share/fonts/truetype/liberation CACHE PATH
    "Folder holding LiberationSans-Regular.ttf and LiberationSans-Bold.ttf")

# The served files in the build's top folder (cmake/web/site.cmake): the
# program under names carrying their hash, a page named after it that names
# them, and gzip and Brotli copies of each. The game's brings the page's
# loader, styles, clock worker, service worker, manifest and icons; Qt's own
# loader evaluates the program's script as text, so a page using it could not
# forbid eval.
function(quillorn_web_program target)
    set(fonts)
    foreach(face Regular Bold)
        set(font ${QUILLORN_WEB_FONT_DIR}/LiberationSans-${face}.ttf)
        if(NOT EXISTS ${font})
            message(FATAL_ERROR "${font} is missing: install fonts-liberation")
        endif()
        list(APPEND fonts ${font})
    endforeach()
    qt_add_resources(${target} bundled_fonts PREFIX /bundled-fonts BASE ${QUILLORN_WEB_FONT_DIR}
        FILES ${fonts})
    # Embind's glue without eval, for the same policy; binaryen's smallest
    # output (wasm-opt -Oz: 28 KB less of the Brotli copy than -Os).
    target_link_options(${target} PRIVATE "SHELL:-s DYNAMIC_EXECUTION=0" -Oz)
    # The player's state folder kept in IndexedDB from visit to visit.
    target_link_options(${target} PRIVATE -lidbfs.js
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/platform/state_folder.js")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/platform/state_folder.js)
    # Qt writes its own page beside the program, so the program is built in a
    # folder of its own and copied out.
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)

    find_program(QUILLORN_GZIP gzip REQUIRED)
    find_program(QUILLORN_BROTLI brotli REQUIRED)
    set(site ${CMAKE_BINARY_DIR})
    set(page_dir ${PROJECT_SOURCE_DIR}/src/app/web)
    set(names ${CMAKE_BINARY_DIR}/CMakeFiles/quillorn-site-names.cmake)
    set(stamp ${CMAKE_BINARY_DIR}/CMakeFiles/${target}-site.stamp)
    set(args -DSITE=${site} -DPAGE_DIR=${page_dir} -DTARGET=${target}
        -DPROGRAM_DIR=${CMAKE_BINARY_DIR}/program -DGZIP=${QUILLORN_GZIP}
        -DBROTLI=${QUILLORN_BROTLI} -DNAMES_FILE=${names})
    set(depends ${target} ${PROJECT_SOURCE_DIR}/cmake/web/site.cmake ${page_dir}/quillorn.html)
    set(render)
    if(target STREQUAL "quillorn")
        set(icon ${PROJECT_SOURCE_DIR}/data/quillorn.svg)
        list(APPEND args -DSHARED=ON -DICON_SVG=${icon})
        list(APPEND depends ${icon} ${page_dir}/quillorn_page.js ${page_dir}/quillorn_page.css
            ${page_dir}/quillorn_clock.js ${page_dir}/quillorn_sw.js
            ${page_dir}/quillorn.webmanifest)
        # The icon's pictures for an installed page, by the native renderer.
        if(TARGET host_quillorn-icon-render)
            set(pictures ${CMAKE_BINARY_DIR}/CMakeFiles/quillorn-192.png
                ${CMAKE_BINARY_DIR}/CMakeFiles/quillorn-512.png)
            add_custom_command(OUTPUT ${pictures}
                COMMAND host_quillorn-icon-render ${icon} 192 ${CMAKE_BINARY_DIR}/CMakeFiles/quillorn-192.png
                        512 ${CMAKE_BINARY_DIR}/CMakeFiles/quillorn-512.png
                DEPENDS ${icon}
                VERBATIM)
            list(APPEND depends ${pictures})
            list(JOIN pictures "|" joined)
            list(APPEND args "-DICONS=${joined}")
        endif()
    else()
        list(APPEND depends quillorn_site)
    endif()
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/web/site.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${depends}
        COMMENT "Laying out the served files of ${target}"
        VERBATIM)
    add_custom_target(${target}_site ALL DEPENDS ${stamp})
endfunction()
