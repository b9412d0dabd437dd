# Abacora: `make run` builds and starts the program in the current directory,
# `make test` builds and runs every test, `make bench` runs the benchmarks,
# `make test-sanitize` runs every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer, `make fuzz` runs each fuzz target (clang) for
# FUZZ_SECONDS.

BUILD := build
JOBS ?= $(shell nproc)
SANITIZE_BUILD := build-sanitize
FUZZ_SECONDS ?= 300

.PHONY: all configure build run test bench test-sanitize fuzz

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

test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABACORA_SANITIZE=ON -DABACORA_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)
