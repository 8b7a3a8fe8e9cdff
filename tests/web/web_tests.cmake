# SPDX-License-Identifier: MIT
# A WebAssembly build runs the suites that need no display under node; the
# browser's end-to-end test (tests/web/e2e_browser.py) is make test-web's.
quillorn_test(tst_text LIBS platform)
quillorn_test(tst_timer LIBS platform)
quillorn_test(tst_rules LIBS game)
quillorn_test(tst_history LIBS game)
quillorn_test(tst_schedule LIBS scoring)
quillorn_test(tst_code_reading LIBS scoring)
quillorn_test(tst_code_changes LIBS scoring)
quillorn_test(tst_code_finder LIBS scoring)
