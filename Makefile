# Abacora: `make run` builds and starts the program in the current directory,
# `make test` builds and runs every test, `make bench` runs the benchmarks,
# `make test-sanitize` runs every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer, `make fuzz` runs each fuzz target (clang) for
# FUZZ_SECONDS, `make package` builds the Debian package in build-release/.

BUILD := build
JOBS ?= $(shell nproc)
SANITIZE_BUILD := build-sanitize
FUZZ_SECONDS ?= 300
RELEASE_BUILD := build-release
# More settings for the configure steps of build/ and build-sanitize/, such
# as -DCMAKE_COMPILE_WARNING_AS_ERROR=ON, which CI gives.
CMAKE_FLAGS ?=
# Debian's compiler and linker flags, with every hardening feature, as
# Debian's own packages are built.
debian_flags = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))

.PHONY: all configure build run test bench test-sanitize fuzz package

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program is built to run it, not every test and benchmark.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target abacora
	$(abspath $(BUILD))/abacora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for benchmark in $(BUILD)/bench/*/*_bench; do echo "== $$benchmark"; $$benchmark || exit 1; done

test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABACORA_SANITIZE=ON -DABACORA_BENCHMARKS=OFF \
	  $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

# Only the program and its documents are built, not the tests: without the
# install step's dependency on every target, cpack builds nothing itself.
package:
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DABACORA_BENCHMARKS=OFF \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	  -DCMAKE_CXX_FLAGS="$(call debian_flags,CPPFLAGS) $(call debian_flags,CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(call debian_flags,LDFLAGS)"
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target abacora documents
	cd $(RELEASE_BUILD) && cpack
