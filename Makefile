# SPDX-License-Identifier: MIT
# Quillorn: one entry point for building, playing and testing.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-windows
WEB_BUILD  ?= build-web
EVENTS     ?= 1000000
SEED       ?= 1
SECONDS    ?= 600
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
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

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: setup $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "quillorn: no display here; on a desktop run 'make run', or try: xvfb-run -a $(BUILD)/quillorn"; \
	    exit 1; \
	fi
	./$(BUILD)/quillorn

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Speed, memory, timer accuracy and idle CPU against bare Qt, as one table
# (about four minutes; needs no display: it starts its own Xvfb).
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target quillorn bench_programs
	./bench/run_bench.sh $(BUILD)

# The scoreboard on its default SQLite database, until Ctrl-C; with `make run`
# in another terminal the game points at it. BOARD_ARGS adds options.
BOARD_ARGS ?=
board: configure
	cmake --build $(BUILD) -j $(JOBS) --target quillorn-board
	./$(BUILD)/quillorn-board serve $(BOARD_ARGS)

# The board's speed under wrk against nginx serving the same page, and its
# submissions per second on SQLite and PostgreSQL (about a minute).
bench-board: configure
	@./scripts/setup.sh build wrk nginx-light postgresql libqt6sql6-psql
	cmake --build $(BUILD) -j $(JOBS) --target quillorn-board board_codes
	./bench/board/run_bench_board.sh $(BUILD)

# The Debian packages of the game and the keeper, built with debhelper from a
# copy of the tree, in $(BUILD)/deb/ (`dpkg-buildpackage -b -us -uc` in the
# tree makes the same, in its parent folder).
package: setup
	./scripts/build_deb.sh $(BUILD)/deb $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUILLORN_SANITIZE=ON

# The same tests under the address and undefined-behaviour sanitizers.
test-sanitize sanitize: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Any number of storm events: make storm EVENTS=5000000 SEED=7
storm: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tests/storm --seed $(SEED) --events $(EVENTS)

$(FUZZ_BUILD)/CMakeCache.txt:
	./scripts/setup.sh build clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DQUILLORN_FUZZ=ON -DBUILD_TESTING=OFF

# The code reader under libFuzzer for SECONDS seconds: make fuzz SECONDS=600
fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target fuzz_decode -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus
	UBSAN_OPTIONS=halt_on_error=1 ./$(FUZZ_BUILD)/fuzz_decode -max_total_time=$(SECONDS) \
	    -max_len=4096 -print_final_stats=1 $(FUZZ_BUILD)/corpus tests/fuzz/seeds

# Windows, cross-built with MinGW-w64 against a Qt built here once (kept in
# ~/.cache/quillorn or $$QUILLORN_CACHE): $(WIN_BUILD)/quillorn.exe and the keeper.
windows:
	JOBS=$(JOBS) ./scripts/windows/build.sh $(WIN_BUILD)

# A zip and a 64-bit installer, $(WIN_BUILD)/quillorn-VERSION-setup.exe.
package-windows: windows
	cmake --build $(WIN_BUILD) --target package installer

# The tests under Wine, then the installer and the installed game on Xvfb.
test-windows: package-windows
	@./scripts/setup.sh test
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# The game in a browser, built for WebAssembly against a Qt built here once
# (kept in ~/.cache/quillorn or $$QUILLORN_CACHE): $(WEB_BUILD)/quillorn.html.
web:
	JOBS=$(JOBS) ./scripts/web/build.sh $(WEB_BUILD)

# The suites that need no display under node, then the page in headless Chromium.
test-web: web
	@./scripts/setup.sh test
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS)
	/usr/bin/python3 tests/web/e2e_browser.py $(WEB_BUILD)

# Download size, load times and the computer's clock in headless Chromium.
bench-web: web
	@./scripts/setup.sh test
	EMSDK=$$(./scripts/web/qt_cache.sh)/emsdk NODE_PATH=/usr/share/nodejs \
	    cmake --build $(WEB_BUILD) -j $(JOBS) --target bench_web_timer_site
	/usr/bin/python3 bench/web/run_bench_web.py $(WEB_BUILD)

# The Debian package of the page, quillorn-web, in $(WEB_BUILD)/deb/.
package-web: web
	@./scripts/setup.sh package
	./scripts/web/build_deb.sh $(WEB_BUILD) $(WEB_BUILD)/deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) $(WEB_BUILD)
