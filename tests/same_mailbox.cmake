# SPDX-License-Identifier: MIT
# The keeper (reading standard input) and the board's import read one mailbox
# alike: the same codes, begun on the same lines, with the same verdicts.
# Usage: cmake -DKEEPER=path -DBOARD=path -DWRITE_CODE=path -DMAILBOX=file.in
#        -DWORK=dir -P same_mailbox.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The mailbox's codes as this version writes them, cut where the mail programs
# wrapped them: ARGS are write_code's.
function(written_code out)
    execute_process(COMMAND "${WRITE_CODE}" ${ARGN} OUTPUT_VARIABLE code
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${code}" PARENT_SCOPE)
endfunction()
function(cut code at head tail)
    string(SUBSTRING "${code}" 0 ${at} first)
    string(SUBSTRING "${code}" ${at} -1 rest)
    set(${head} "${first}" PARENT_SCOPE)
    set(${tail} "${rest}" PARENT_SCOPE)
endfunction()
written_code(ann 95 300.5 11/2/2026 75 714601 941420848)
cut("${ann}" 63 ann_head ann_tail)
cut("${ann}" 50 ann_quoted_head ann_quoted_tail)
written_code(bo 120 333.25 11/3/2026 75 198267 974767637)
cut("${bo}" 39 bo_head bo_tail)
file(WRITE "${WORK}/bo.txt" "Bo Lee\r\n${bo}\r\n\r\nCheers\r\n")
execute_process(COMMAND base64 -w 76 INPUT_FILE "${WORK}/bo.txt" OUTPUT_VARIABLE bo_base64
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
written_code(cy 101 280 11/4/2026 75 386795 013292535)
string(TOLOWER "${cy}" cy)
cut("${cy}" 40 cy_head cy_tail)
written_code(di 130 401.125 11/4/2026 75 310518 829503837)
# Ann's game again, with other random digits: the board has it already.
written_code(ed 95 300.5 11/2/2026 75 028741 570390920)
# A score in the clear that is not the recorded one.
written_code(fi 89 310 11/4/2026 75 350532 013721618)
string(REGEX REPLACE "^89x" "99x" fi "${fi}")
configure_file("${MAILBOX}" "${WORK}/mailbox.mbox" @ONLY)
set(MAILBOX "${WORK}/mailbox.mbox")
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
