# SPDX-License-Identifier: MIT
"""What the board's end-to-end scripts do alike with quillorn-board and
board_codes: start a server on a free loopback port, make submissions, read
back what the database holds. A failure ends the script with its reason."""

import os
import re
import subprocess
import sys
import threading


def _fail(reason):
    sys.exit(f"{os.path.splitext(os.path.basename(sys.argv[0]))[0]}: {reason}")


def start_board(board, database, *options, keep_errors=False):
    """`quillorn-board serve` on `database`, each address's submission limit
    off: (process, port, the lines of its standard error when keep_errors,
    else None). Its standard output, a line a request, is read and dropped."""
    proc = subprocess.Popen([board, "serve", "--listen", "127.0.0.1:0", "--database", database,
                             "--max-per-minute", "0", *options],
                            stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE if keep_errors else None, text=True)
    line = proc.stdout.readline()
    match = re.search(r"serving http://127\.0\.0\.1:(\d+)/", line)
    if not match:
        proc.kill()
        _fail("a board did not start: " + line + (proc.stderr.read() if keep_errors else ""))
    errors = None
    if keep_errors:
        errors = []
        threading.Thread(target=lambda: errors.extend(proc.stderr), daemon=True).start()
    threading.Thread(target=lambda: [None for _ in proc.stdout], daemon=True).start()
    return proc, int(match.group(1)), errors


def submissions(codes, count, seed):
    """`count` distinct submissions as JSON bodies, of games at 90 in 400 s."""
    out = subprocess.run([codes, str(count), "--score", "90", "--time", "400", "--seed",
                          str(seed), "--json"], check=True, capture_output=True, text=True)
    return [line for line in out.stdout.split("\n") if line]


def stored_codes(board, database):
    """Every code the database holds, by `quillorn-board export --csv`."""
    out = subprocess.run([board, "export", "--csv", "--database", database],
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        _fail("export failed: " + out.stderr)
    return [line.rsplit(",", 1)[1] for line in out.stdout.splitlines()[1:] if line]
