# SPDX-License-Identifier: GPL-3.0-or-later
# The everyday commands: `make run`, `make test` and `make deb`. Each installs what
# it is missing, configures and builds first, so they work on a fresh Debian 12
# machine; only `make test` and `make check` install and build the test suite (`make bench`
# installs its packages and builds only the benchmarks).

SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Debug -DLINKWISE_SANITIZE=ON
TEST_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each GoogleTest binary whole, its tests shuffled, in place of one process per test.
TEST_SELECT = -LE one_test
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV =
TEST_SELECT = -LE shuffled
endif

# -noreset: otherwise the server resets whenever its last client leaves, and a
# test process connecting at that moment cannot open the display.
XVFB = xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset"

.PHONY: all deps test-deps configure build run tests-on test check bench fuzz deb clean

all: build

deps:
	@sh scripts/install-deps.sh

test-deps:
	@sh scripts/install-deps.sh --test

# A new tree gets the test suite only when `make test` or `make check` creates it;
# an existing tree keeps its choice, and both switch it on where it is off.
LINKWISE_TESTS = OFF
test check: LINKWISE_TESTS = ON
$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) \
		$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DLINKWISE_TESTS=$(LINKWISE_TESTS))

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR)

# Only the program: no need to wait for the test suite to compile.
run: configure
	cmake --build $(BUILD_DIR) --target linkwise
	./$(BUILD_DIR)/linkwise

tests-on: test-deps configure
	@grep -q '^LINKWISE_TESTS:BOOL=ON$$' $(BUILD_DIR)/CMakeCache.txt || \
		cmake -S . -B $(BUILD_DIR) -DLINKWISE_TESTS=ON

test: tests-on
	cmake --build $(BUILD_DIR)
	$(TEST_ENV) $(XVFB) ctest --test-dir $(BUILD_DIR) $(TEST_SELECT) --no-tests=error \
		--output-on-failure -j2

# The tests whose names match the CTest pattern R, each in a process of its own, after building
# only the test binary TARGET (every target when none is given): `make check R=KeyboardTest
# TARGET=test_ui`. Fails when no test matches.
check: tests-on
	$(if $(R),,$(error give the tests to run: make check R=<pattern> [TARGET=<test binary>]))
	cmake --build $(BUILD_DIR) $(if $(TARGET),--target $(TARGET))
	$(TEST_ENV) $(XVFB) ctest --test-dir $(BUILD_DIR) -R '$(R)' -LE shuffled --no-tests=error \
		--output-on-failure

# Configured again so that a tree made before Google Benchmark was installed finds it.
bench: test-deps configure
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) --target benchmarks

# libFuzzer targets, built with clang in a tree of their own; each runs for
# FUZZ_SECONDS (default 60).
fuzz: deps
	sh scripts/fuzz.sh

# A Debian package of the installed program: only the program and the files
# installed with it are built.
deb: configure
	cmake --build $(BUILD_DIR) --target linkwise linkwise_install_files
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf build build-sanitize build-fuzz
