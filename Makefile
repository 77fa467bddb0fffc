# Front door: make, make run, make test, make bench, make asan, make fuzz,
# make install, make uninstall.
BUILD ?= build
# Jobs of the build and of the tests: make -jN, else JOBS=N, else every core
# (MAKEFLAGS holds -jN only once the recipes run, so jobs is worked out there).
NPROC := $(shell nproc 2>/dev/null || echo 2)
jobs = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(JOBS),$(NPROC))
# Options for every configure, e.g. CMAKE_FLAGS=-DTARN_WERROR=ON (.ci/run).
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build programs run test bench clean deps asan fuzz portable install uninstall

all: build

deps:
	@./tools/deps.sh

# Configured again when a CMakeLists.txt changes, so that a checkout built
# before a pull knows the targets the pull added (tarn_programs, say).
$(BUILD)/CMakeCache.txt: CMakeLists.txt $(wildcard */CMakeLists.txt) | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	@touch $@

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(jobs)

# The programs and what the launcher needs, without the tests.
programs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(jobs) --target tarn_programs

run: programs
	cd demo && TARN_BIN=$(abspath $(BUILD)) ../tarn

# The launcher in PREFIX/bin, the programs in PREFIX/libexec/tarn, the manual
# pages in PREFIX/share/man/man1, the demo data in PREFIX/share/tarn, all
# under DESTDIR when it is set; every file installed is listed in
# $(BUILD)/install_manifest.txt, which make uninstall (with the same DESTDIR)
# removes again.
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" ./tools/uninstall.sh $(BUILD)/install_manifest.txt

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(jobs)

bench: build
	./bench/run.sh

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own. Every report, also one from a program that an
# end-to-end test starts, is written to $(ASAN_BUILD)/sanlogs and fails the run.
# SIGSEGV is left to the programs (handle_segv=0): the signal tests send it to
# see the terminal given back and the program end by that signal; a real wild
# access still ends the test's program by it, which fails the test.
ASAN_BUILD ?= build-asan
SANCXX ?= clang++
SANLOGS = $(abspath $(ASAN_BUILD))/sanlogs
SANOPTS = log_path=$(SANLOGS)/san:handle_segv=0:halt_on_error=1:abort_on_error=0:exitcode=86:detect_leaks=1:print_stacktrace=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1

asan:
	@./tools/deps.sh clang
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_SANITIZE=ON \
	  -DCMAKE_CXX_COMPILER=$(SANCXX) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(jobs)
	rm -rf $(SANLOGS) && mkdir -p $(SANLOGS) && chmod 1777 $(SANLOGS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=$(SANOPTS) UBSAN_OPTIONS=$(SANOPTS) \
	  ctest --output-on-failure -j $(jobs); status=$$?; \
	  if [ -n "$$(ls -A $(SANLOGS))" ]; then \
	    echo "sanitizer reports:"; for f in $(SANLOGS)/*; do echo "== $$f"; cat "$$f"; done; exit 1; \
	  fi; exit $$status

# The whole tree built and tested with the vector paths compiled out, as a
# processor of another family builds it: every kernel runs its plain loops.
PORTABLE_BUILD ?= build-portable

portable: deps
	cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_PORTABLE=ON $(CMAKE_FLAGS)
	cmake --build $(PORTABLE_BUILD) -j $(jobs)
	cd $(PORTABLE_BUILD) && ctest --output-on-failure -j $(jobs)

# libFuzzer targets for every reader (fuzz/), each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz:
	@./tools/deps.sh clang
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_FUZZ=ON -DTARN_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER=$(SANCXX)
	cmake --build $(FUZZ_BUILD) -j $(jobs)
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PORTABLE_BUILD)
