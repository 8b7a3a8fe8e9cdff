# SPDX-License-Identifier: MIT
# Included by tests/CMakeLists.txt in a cross build for Windows: every test
# registered so far (the headless suites, the storm, the keeper's command-line
# cases) runs under Wine (CMAKE_CROSSCOMPILING_EMULATOR) in a prefix that the
# first test makes afresh and the last one stops (about 700 MB). The prefix has
# Liberation Sans under the name Arial, whose metrics it shares
# (arial_font.py): tst_fonts checks Arial's advance widths, here and again on
# the windows plug-in, where Wine alone gives a serif face. Then e2e_wine.sh
# installs and plays the game from the installer.
get_property(quillorn_wine_tests DIRECTORY PROPERTY TESTS)
set(wine_prefix_script ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh)
add_test(NAME wine_prefix COMMAND ${wine_prefix_script} ${QUILLORN_WINE_PREFIX} ${QUILLORN_WINE})
add_test(NAME wine_stop
    COMMAND ${wine_prefix_script} --stop ${QUILLORN_WINE_PREFIX} ${QUILLORN_WINE})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
set_tests_properties(${quillorn_wine_tests} PROPERTIES FIXTURES_REQUIRED wine)

# The installer (cmake --build . --target installer first) and the installed
# game on the windows plug-in under Xvfb. Serial: it owns the pointer and the
# prefix's Wine server.
add_test(NAME e2e_wine
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/e2e_wine.sh ${CMAKE_BINARY_DIR} ${QUILLORN_WINE}
            ${QUILLORN_WINE_PREFIX})
set_tests_properties(e2e_wine PROPERTIES
    FIXTURES_REQUIRED wine
    RUN_SERIAL TRUE
    TIMEOUT 300
    ENVIRONMENT "QUILLORN_VERSION=${PROJECT_VERSION};QUILLORN_CAPTION=${QUILLORN_CAPTION};OBJDUMP=${CMAKE_OBJDUMP};FONTS_TEST=$<TARGET_FILE:tst_fonts>")
