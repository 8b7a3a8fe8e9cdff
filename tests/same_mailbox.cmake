# SPDX-License-Identifier: MIT
# The keeper (reading standard input) and the board's import read one mailbox
# alike: the same codes, begun on the same lines, with the same verdicts.
# Usage: cmake -DKEEPER=path -DBOARD=path -DMAILBOX=file -DWORK=dir -P same_mailbox.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${KEEPER}" INPUT_FILE "${MAILBOX}"
    RESULT_VARIABLE keeper_rc OUTPUT_VARIABLE keeper_out ERROR_VARIABLE keeper_err)
execute_process(COMMAND "${BOARD}" import "${MAILBOX}" --database "${WORK}/board.sqlite"
    RESULT_VARIABLE board_rc OUTPUT_VARIABLE board_out ERROR_VARIABLE board_err)

# The keeper: "line: N" opens a block, "check: ok" or "check: failed: SLUG: ..." ends it.
set(keeper "")
string(REGEX MATCHALL "line: [0-9]+\n([a-z]+: [^\n]*\n)*check: [^\n]*" blocks "${keeper_out}")
foreach(block IN LISTS blocks)
    string(REGEX REPLACE "^line: ([0-9]+)\n.*check: ([^\n]*)$" "\\1 \\2" entry "${block}")
    string(REGEX REPLACE " (failed|malformed): ([a-z-]+):.*" " \\2" entry "${entry}")
    list(APPEND keeper "${entry}")
endforeach()
# The board: "line N, NAME: added ..." or "line N, NAME: refused: SLUG: ...", where a
# game the board has already taken is a duplicate for it and ok for the keeper.
set(board "")
set(names "")
string(REGEX MATCHALL "line [0-9]+, [^\n]*" lines "${board_out}")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^line ([0-9]+), ([^:]*): (added|refused: [a-z-]+).*" "\\1;\\2;\\3"
           parts "${line}")
    list(GET parts 0 number)
    list(GET parts 1 name)
    list(GET parts 2 result)
    string(REPLACE "refused: " "" slug "${result}")
    if(result STREQUAL "added" OR slug STREQUAL "duplicate")
        list(APPEND board "${number} ok")
    else()
        list(APPEND board "${number} ${slug}")
    endif()
    list(APPEND names "${number} ${name} ${result}")
endforeach()

set(want "8 ok;24 ok;41 ok;48 ok;49 ok;50 score-mismatch")
set(want_names "8 Ann Example added" "24 Bo Lee added" "41 Cy added" "48 Di added"
               "49 Ed refused: duplicate" "50 Fi refused: score-mismatch")
set(failures "")
if(NOT keeper STREQUAL want)
    string(APPEND failures "the keeper found: ${keeper}\n")
endif()
if(NOT board STREQUAL want)
    string(APPEND failures "the board found: ${board}\n")
endif()
if(NOT names STREQUAL want_names)
    string(APPEND failures "the board named: ${names}\n")
endif()
# One code refused, so both report a failure.
if(NOT keeper_rc EQUAL 1 OR NOT board_rc EQUAL 1)
    string(APPEND failures "exit statuses ${keeper_rc} (keeper), ${board_rc} (board), expected 1\n")
endif()
if(NOT board_err STREQUAL "4 added, 2 refused\n")
    string(APPEND failures "the board's count: ${board_err}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}--- keeper\n${keeper_out}${keeper_err}--- board\n"
                        "${board_out}${board_err}")
endif()
