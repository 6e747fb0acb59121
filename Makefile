# The two everyday commands: `make run` and `make test`. Both install what is
# missing, configure and build first, so they work on a fresh Debian 12 machine.

SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Debug -DLINKWISE_SANITIZE=ON
TEST_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV =
endif

# -noreset: otherwise the server resets whenever its last client leaves, and a
# test process connecting at that moment cannot open the display.
XVFB = xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset"

.PHONY: all deps configure build run test bench fuzz deb clean

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR)

# Only the program: no need to wait for the test suite to compile.
run: configure
	cmake --build $(BUILD_DIR) --target linkwise
	./$(BUILD_DIR)/linkwise

test: build
	$(TEST_ENV) $(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure -j2

bench: configure
	cmake --build $(BUILD_DIR) --target benchmarks

# libFuzzer targets, built with clang in a tree of their own; each runs for
# FUZZ_SECONDS (default 60).
fuzz: deps
	sh scripts/fuzz.sh

# A Debian package of the installed program.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf build build-sanitize build-fuzz
