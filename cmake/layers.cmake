# SPDX-License-Identifier: MIT
# A layer's headers are reached as "<layer>/name.h" by the targets that link
# it, and by no others: each layer's include root is a folder of the build
# holding one symbolic link, named after the layer, to its source folder.
# Nothing puts src/ itself on a search path, so an include that crosses the
# layers the wrong way finds no file.
#   quillorn_include_root(TARGET LAYER)  LAYER's sources are the current folder
function(quillorn_include_root target layer)
    set(root ${CMAKE_BINARY_DIR}/include/${layer})
    if(NOT IS_DIRECTORY ${root})
        file(MAKE_DIRECTORY ${root})
    endif()
    # Made afresh at every configure, so that a moved tree points at its own sources.
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${layer} RESULT failed SYMBOLIC)
    if(failed)
        # A file system without symbolic links (Windows without developer mode):
        # the folder above serves, and the layers are left to the review.
        get_filename_component(above ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
        message(STATUS "No symbolic link for ${layer}'s headers (${failed}): ${above} is searched")
        set(root ${above})
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A generated header read as "<layer>/name.h" by the targets of that layer, and
# by those that link it where VISIBILITY is PUBLIC.
#   quillorn_generated_header(TARGET VISIBILITY LAYER NAME.in)
function(quillorn_generated_header target visibility layer input)
    get_filename_component(name ${input} NAME_WLE)
    set(root ${CMAKE_CURRENT_BINARY_DIR}/generated)
    configure_file(${input} ${root}/${layer}/${name} @ONLY)
    target_include_directories(${target} ${visibility} ${root})
endfunction()
