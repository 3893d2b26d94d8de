# swingrun: `make run` sets everything up and runs the game; `make test` sets everything up and runs
# every test (normal and sanitizer builds); `make bench` runs the benchmarks in a release build.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files -co --exclude-standard -- '*.h' '*.cpp' 2>/dev/null)

.PHONY: setup build run test test-debug test-asan bench format format-check check-content clean

setup:
	@bash scripts/install-deps.sh

build: setup
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The game, headless: the bot plays three levels through pointer input, continuing the stored progress
# of the profile in build/run-data.
run: build
	./build/debug/app/swingrun play --bot --levels 3 --data build/run-data

test: setup format-check test-debug test-asan
	@echo "all test suites passed"

test-debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug
	@if [ -x scripts/ci-extra.sh ]; then bash scripts/ci-extra.sh debug; fi

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan

bench: setup
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@bash scripts/run-benchmarks.sh build/release/bench

check-content: build
	./build/debug/app/swingrun check-content content

format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
