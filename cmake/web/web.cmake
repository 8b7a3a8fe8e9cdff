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

# The served files in the build's top folder: the program, with a copy of
# quillorn.html named after it unless it is the game (the page loads the
# program its name gives), and a precompressed copy of each. The game's brings
# the page's loader, styles and clock worker; Qt's own loader evaluates the
# program's script as text, so a page using it could not forbid eval.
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
    # Embind's glue without eval, for the same policy.
    target_link_options(${target} PRIVATE "SHELL:-s DYNAMIC_EXECUTION=0")
    # The player's state folder kept in IndexedDB from visit to visit.
    target_link_options(${target} PRIVATE -lidbfs.js
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/platform/state_folder.js")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/platform/state_folder.js)
    # Qt writes its own page beside the program, so the program is built in a
    # folder of its own and copied out.
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)

    find_program(QUILLORN_GZIP gzip REQUIRED)
    set(site ${CMAKE_BINARY_DIR})
    set(page_dir ${PROJECT_SOURCE_DIR}/src/app/web)
    set(outputs)
    if(target STREQUAL "quillorn")
        set(page_files quillorn.html quillorn_page.js quillorn_page.css quillorn_clock.js)
    else()
        set(page_files)
        add_custom_command(OUTPUT ${site}/${target}.html
            COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/quillorn.html ${site}/${target}.html
            DEPENDS ${page_dir}/quillorn.html
            VERBATIM)
        list(APPEND outputs ${site}/${target}.html)
    endif()
    foreach(file IN LISTS page_files)
        add_custom_command(OUTPUT ${site}/${file} ${site}/${file}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${site}/${file}
            COMMAND ${QUILLORN_GZIP} -9 -n -k -f ${site}/${file}
            DEPENDS ${page_dir}/${file}
            VERBATIM)
        list(APPEND outputs ${site}/${file} ${site}/${file}.gz)
    endforeach()
    foreach(ext js wasm)
        add_custom_command(OUTPUT ${site}/${target}.${ext} ${site}/${target}.${ext}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/program/${target}.${ext}
                    ${site}/${target}.${ext}
            COMMAND ${QUILLORN_GZIP} -9 -n -k -f ${site}/${target}.${ext}
            DEPENDS ${target}
            VERBATIM)
        list(APPEND outputs ${site}/${target}.${ext} ${site}/${target}.${ext}.gz)
    endforeach()
    add_custom_target(${target}_site ALL DEPENDS ${outputs})
endfunction()
