# SPDX-License-Identifier: MIT
# Writes the installer's uninstall section body: a Delete for every file of the
# staged install and an RMDir for every folder, deepest first, so that the
# uninstaller removes what it installed and nothing a user put beside it.
#   cmake -DSTAGE=dir -DOUT=file.nsh -P uninstall_list.cmake
file(GLOB_RECURSE files RELATIVE "${STAGE}" LIST_DIRECTORIES false "${STAGE}/*")
file(GLOB_RECURSE dirs RELATIVE "${STAGE}" LIST_DIRECTORIES true "${STAGE}/*")
list(REMOVE_ITEM dirs ${files})
list(SORT files)
list(SORT dirs ORDER DESCENDING)
set(text "")
foreach(f IN LISTS files)
    string(REPLACE "/" "\\" f "${f}")
    string(APPEND text "Delete \"$INSTDIR\\${f}\"\n")
endforeach()
foreach(d IN LISTS dirs)
    string(REPLACE "/" "\\" d "${d}")
    string(APPEND text "RMDir \"$INSTDIR\\${d}\"\n")
endforeach()
file(WRITE "${OUT}" "${text}")
