# SPDX-License-Identifier: MIT
# Quillorn: one entry point for building, playing and testing. Every build
# is one of CMakePresets.json's, which also names its folder: build/ here,
# build-asan/, build-fuzz/, build-windows/ and build-web/.
EVENTS     ?= 1000000
SEED       ?= 1
SECONDS    ?= 600
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# The cross builds' presets find their Qt in the cache folder these name.
WINDOWS_QT  = QUILLORN_WINDOWS_CACHE=$$(./scripts/windows/qt_cache.sh)
WEB_QT      = QUILLORN_WEB_CACHE=$$(./scripts/web/qt_cache.sh)
# The package groups scripts/setup.sh installs for the goals asked: building
# and playing always, the test tools for the test goals, the packaging tools
# for `make package`. One setup run before the first configure.
SETUP_GROUPS := build \
    $(if $(filter test test-sanitize sanitize bench bench-board,$(MAKECMDGOALS)),test) \
    $(if $(filter package,$(MAKECMDGOALS)),package)

.PHONY: all setup configure build run test test-sanitize sanitize storm fuzz package bench clean \
        windows package-windows test-windows web test-web bench-web package-web board bench-board

all: build

setup:
	@./scripts/setup.sh $(SETUP_GROUPS)

build/CMakeCache.txt: | setup
	cmake --preset release

configure: setup build/CMakeCache.txt

build: configure
	cmake --build --preset release -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "quillorn: no display here; on a desktop run 'make run', or try: xvfb-run -a build/quillorn"; \
	    exit 1; \
	fi
	./build/quillorn

test: build
	ctest --preset release -j $(JOBS)

# Speed, memory, timer accuracy and idle CPU against bare Qt, as one table
# (about four minutes; needs no display: it starts its own Xvfb).
bench: configure
	cmake --build --preset release -j $(JOBS) --target quillorn bench_programs
	./bench/run_bench.sh build

# The scoreboard on its default SQLite database, until Ctrl-C; with `make run`
# in another terminal the game points at it. BOARD_ARGS adds options.
BOARD_ARGS ?=
board: configure
	cmake --build --preset release -j $(JOBS) --target quillorn-board
	./build/quillorn-board serve $(BOARD_ARGS)

# The board's speed under wrk against nginx serving the same page, and its
# submissions per second on SQLite and PostgreSQL (about a minute).
bench-board: configure
	@./scripts/setup.sh build wrk nginx-light postgresql libqt6sql6-psql
	cmake --build --preset release -j $(JOBS) --target quillorn-board board_codes
	./bench/board/run_bench_board.sh build

# The Debian packages of the game and the keeper, built with debhelper from a
# copy of the tree, in build/deb/ (`dpkg-buildpackage -b -us -uc` in the
# tree makes the same, in its parent folder).
package: setup
	./scripts/build_deb.sh build/deb $(JOBS)

build-asan/CMakeCache.txt: | setup
	cmake --preset sanitize

# The same tests under the address and undefined-behaviour sanitizers.
test-sanitize sanitize: setup build-asan/CMakeCache.txt
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Any number of storm events: make storm EVENTS=5000000 SEED=7
storm: build
	QT_QPA_PLATFORM=offscreen ./build/tests/storm --seed $(SEED) --events $(EVENTS)

build-fuzz/CMakeCache.txt:
	./scripts/setup.sh build clang libclang-rt-14-dev
	cmake --preset fuzz

# The code reader under libFuzzer for SECONDS seconds: make fuzz SECONDS=600
fuzz: build-fuzz/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	UBSAN_OPTIONS=halt_on_error=1 ./build-fuzz/fuzz_decode -max_total_time=$(SECONDS) \
	    -max_len=4096 -print_final_stats=1 build-fuzz/corpus tests/fuzz/seeds

# Windows, cross-built with MinGW-w64 against a Qt built here once (kept in
# ~/.cache/quillorn or $$QUILLORN_CACHE): build-windows/quillorn.exe and the keeper.
windows:
	JOBS=$(JOBS) ./scripts/windows/build.sh

# A zip and a 64-bit installer, build-windows/quillorn-VERSION-setup.exe.
package-windows: windows
	$(WINDOWS_QT) cmake --build --preset windows -j $(JOBS) --target package installer

# The tests under Wine, then the installer and the installed game on Xvfb.
test-windows: package-windows
	@./scripts/setup.sh test
	$(WINDOWS_QT) ctest --preset windows -j $(JOBS)

# The game in a browser, built for WebAssembly against a Qt built here once
# (kept in ~/.cache/quillorn or $$QUILLORN_CACHE): build-web/quillorn.html.
web:
	JOBS=$(JOBS) ./scripts/web/build.sh

# The suites that need no display under node, then the page in headless Chromium.
test-web: web
	@./scripts/setup.sh test
	$(WEB_QT) ctest --preset web -j $(JOBS)
	/usr/bin/python3 tests/web/e2e_browser.py build-web
	/usr/bin/python3 tests/web/e2e_page.py build-web

# Download size, load times and the computer's clock in headless Chromium.
bench-web: web
	@./scripts/setup.sh test
	$(WEB_QT) cmake --build --preset web -j $(JOBS) --target bench_web_timer_site
	/usr/bin/python3 bench/web/run_bench_web.py build-web

# The Debian package of the page, quillorn-web, in build-web/deb/.
package-web: web
	@./scripts/setup.sh package
	./scripts/web/build_deb.sh build-web build-web/deb

clean:
	rm -rf build build-asan build-fuzz build-windows build-web
