# Abacora: `make run` builds and starts the program in the current directory,
# `make test` builds and runs every test, `make bench` runs the benchmarks.

BUILD := build
JOBS ?= $(shell nproc)

.PHONY: all configure build run test bench

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(abspath $(BUILD))/abacora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for benchmark in $(BUILD)/bench/*/*_bench; do echo "== $$benchmark"; $$benchmark || exit 1; done
