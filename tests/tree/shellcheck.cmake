# SPDX-License-Identifier: MIT
# Every shell script in scripts/, tests/ and .ci/ clean under ShellCheck, with
# the tree's .shellcheckrc: those named *.sh (or *.sh.in, before configure
# fills them in) and those whose first line starts sh or bash.
# Usage: cmake -DSOURCE=dir -P shellcheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/tree_files.cmake)

find_program(SHELLCHECK shellcheck)
if(NOT SHELLCHECK)
    message(FATAL_ERROR "no shellcheck here (scripts/setup.sh test installs it)")
endif()

tree_files(candidates SOURCE ${SOURCE} DIRS scripts tests .ci GLOBS *)
set(scripts "")
foreach(f IN LISTS candidates)
    if(f MATCHES "\\.sh(\\.in)?$")
        list(APPEND scripts ${f})
    elseif(NOT f MATCHES "\\.[A-Za-z0-9]+$")
        file(READ ${SOURCE}/${f} head LIMIT 80)
        if(head MATCHES "^#![ ]*(/usr)?/bin/(env[ ]+)?(sh|bash|dash)([ \n]|$)")
            list(APPEND scripts ${f})
        endif()
    endif()
endforeach()
list(LENGTH scripts total)
if(total EQUAL 0)
    message(FATAL_ERROR "no shell scripts found in ${SOURCE}")
endif()
execute_process(COMMAND ${SHELLCHECK} ${scripts}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE findings
                ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
    files_named(bad "${findings}" "In [^\n]+ line [0-9]+:" "^In (.+) line [0-9]+:$")
    list(LENGTH bad count)
    list(JOIN bad "\n  " bad)
    message("${findings}${errors}")
    message(FATAL_ERROR "${count} of ${total} shell scripts have ShellCheck findings:\n  ${bad}")
endif()
message("${total} shell scripts, clean under ShellCheck")
