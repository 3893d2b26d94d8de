# swingrun: `make run` sets everything up and runs the game; `make test` sets everything up and runs
# every test (normal and sanitizer builds); `make bench` runs the benchmarks in a release build.
SHELL := /bin/bash
JOBS ?= $(shell bash scripts/usable-cores.sh)
SOURCES = $(shell git ls-files -co --exclude-standard -- '*.h' '*.cpp' 2>/dev/null)

.PHONY: help setup build run test test-debug test-asan bench soak package format format-check check-content clean web fresh-check

# `make` alone lists the targets.
help:
	@echo "make run           install what is missing, build the game and open its window (no display: the bot plays 3 levels headless)"
	@echo "make test          install what is missing, build everything and run every test (debug and sanitizer builds)"
	@echo "make bench         release build; run every benchmark"
	@echo "make soak          1,000 bot runs killed at random moments, and the bot's memory over 500 levels"
	@echo "make build         debug build of everything (game, tests, benchmarks)"
	@echo "make package       release build of the game; its Debian package in build/package"
	@echo "make check-content check the shipped content"
	@echo "make web           the game for the browser in build/web (emscripten); serve that folder to play"
	@echo "make format        format the sources (make format-check: only check)"
	@echo "make fresh-check   as root: make test, make run and the package on a fresh Debian 12 root (long)"
	@echo "make clean         remove every build"
	@echo "JOBS=N sets the parallelism of builds and tests (default: the cores make may use, as nproc counts them)."

setup:
	@bash scripts/install-deps.sh

build: setup
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The game: in a window when there is a display (DISPLAY or WAYLAND_DISPLAY), else headless with the bot
# playing three levels through pointer input; either way continuing the profile in build/run-data.
run: setup
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target swingrun
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: a display is there ($${DISPLAY:-$$WAYLAND_DISPLAY}): opening the window"; \
	  ./build/debug/app/swingrun window --data build/run-data; \
	else \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the bot plays headless"; \
	  ./build/debug/app/swingrun play --bot --levels 3 --data build/run-data; \
	fi

test: setup format-check test-debug test-asan
	@echo "all test suites passed"

test-debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	@if [ -x scripts/ci-extra.sh ]; then bash scripts/ci-extra.sh debug; fi

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j $(JOBS)

bench: setup
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@bash scripts/run-benchmarks.sh build/release/bench
	@JOBS=$(JOBS) bash scripts/bench-web.sh

# The long crash loop and the bot's memory over a long run (scripts/soak.sh), with their figures.
soak: setup
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target swingrun app_playerdata_tests
	@bash scripts/soak.sh build/release

# The game alone (no tests, no benchmarks), built for release, and its .deb made by CPack.
package: setup
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWINGRUN_TESTS=OFF -DSWINGRUN_BENCH=OFF >/dev/null
	cmake --build build/package -j $(JOBS)
	cd build/package && cpack -G DEB
	@ls build/package/*.deb

check-content: setup
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target swingrun
	./build/debug/app/swingrun check-content content

# The game for the browser: build/web holds the page, its .js, .wasm and packed content.
web: setup
	JOBS=$(JOBS) bash scripts/build-web.sh

# The README's commands on a fresh Debian 12 root (debootstrap), then the package installed with apt into
# a second one (scripts/fresh-check.sh). Long: not part of `make test`.
fresh-check:
	JOBS=$(JOBS) bash scripts/fresh-check.sh

format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
