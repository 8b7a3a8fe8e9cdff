# SPDX-License-Identifier: MIT
# Every C++ source and header of the tree as clang-format 14 lays it out with
# the tree's .clang-format; fails on the first file that is not, naming each.
# Usage: cmake -DSOURCE=dir -P format.cmake
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)

# Each version of clang-format lays code out a little differently: only 14's
# layout is the tree's.
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(CLANG_FORMAT)
    execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
endif()
if(NOT CLANG_FORMAT OR NOT version MATCHES "version 14\\.")
    message(FATAL_ERROR "no clang-format 14 here (scripts/setup.sh test installs clang-format-14)")
endif()

tree_files(files SOURCE ${SOURCE} GLOBS *.cpp *.h *.hpp *.cc *.cxx)
list(LENGTH files total)
if(total EQUAL 0)
    message(FATAL_ERROR "no C++ files found in ${SOURCE}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${files}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE diagnostics)
if(NOT rc EQUAL 0)
    files_named(bad "${diagnostics}" "(^|\n)[^\n:]+:[0-9]+:[0-9]+: error"
                "^\n?([^\n:]+):.*")
    list(LENGTH bad count)
    list(JOIN bad "\n  " bad)
    message("${diagnostics}")
    message(FATAL_ERROR "${count} of ${total} C++ files are not as clang-format-14 lays them "
            "out (clang-format-14 -i FILE fixes one):\n  ${bad}")
endif()
message("${total} C++ files, each as clang-format-14 lays it out")
