# Set-up and everyday commands. Every target first makes sure the needed Debian packages exist.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
# make check: the sanitizer build's folder and the seconds each fuzz target runs (0: no fuzzing;
# CI runs each for FUZZ_SECONDS=5, a run by hand for 30).
CHECK_DIR ?= build-check
FUZZ_SECONDS ?= 30
# The sanitizer and fuzzing builds are compiled lightly: -O1 keeps the sanitizers' cost low at
# run time, no debug information saves a third of their build (reports still name functions).
CHECK_CXX_FLAGS ?= -O1 -g0
# A lighter check: only these layers' test programs are built and run under the sanitizers,
# e.g. CHECK_LAYERS="core data platform"; empty: the whole suite.
CHECK_LAYERS ?=
empty :=
space := $(empty) $(empty)
CHECK_BUILD_TARGETS = $(if $(strip $(CHECK_LAYERS)),--target $(addsuffix _tests,$(CHECK_LAYERS)))
CHECK_TEST_LABELS = $(if $(strip $(CHECK_LAYERS)),-L '^($(subst $(space),|,$(strip $(CHECK_LAYERS))))$$')

.PHONY: all deps configure build play test check soak bench package serve clean

all: build

deps:
	@tools/deps/ensure-packages.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR)

play: build
	$(BUILD_DIR)/quorvel

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --timeout 300 -j 2

# The whole suite under AddressSanitizer + UndefinedBehaviorSanitizer (any report fails), then
# every fuzz target (built by clang in $(CHECK_DIR)/fuzz) for FUZZ_SECONDS each on the corpus
# kept in tests/fuzz/corpus. Leaks inside system libraries are suppressed by
# tests/sanitizer/lsan.supp only. The package tests are left to make test: they run the system's
# packaging tools, which the preloaded sanitizer runtime would check instead of the game.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp
# SDL unloads the graphics driver at quit, before LeakSanitizer reports: the driver's cached
# allocations would then have no library name that lsan.supp could match. The tests run with
# the driver preloaded (after ASan's runtime, which must come first) so it stays loaded.
CHECK_PRELOAD = $(shell $(CXX) -print-file-name=libasan.so) \
	$(wildcard /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/dri/swrast_dri.so)
check: deps
	@cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(CHECK_CXX_FLAGS)" -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCHMARKS=OFF \
		$(CMAKE_FLAGS) > /dev/null
	@$(SANITIZER_ENV) cmake --build $(CHECK_DIR) $(CHECK_BUILD_TARGETS)
	@cd $(CHECK_DIR) && $(SANITIZER_ENV) LD_PRELOAD="$(CHECK_PRELOAD)" ctest --output-on-failure --timeout 600 -j 2 -LE 'fuzz|package|structure' $(CHECK_TEST_LABELS)
	@if [ "$(FUZZ_SECONDS)" != 0 ]; then \
		cmake -S . -B $(CHECK_DIR)/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
			-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(CHECK_CXX_FLAGS)" -DQUORVEL_FUZZ=ON -DQUORVEL_BENCHMARKS=OFF \
			$(CMAKE_FLAGS) > /dev/null && \
		cmake --build $(CHECK_DIR)/fuzz --target fuzz_targets && \
		$(SANITIZER_ENV) tests/fuzz/run-all.sh $(CHECK_DIR)/fuzz/tests/fuzz $(FUZZ_SECONDS); \
	fi

# An hour (SOAK_SECONDS) of headless play outside CI: `--autoplay all` runs with free games
# between, on one data folder; resident memory each minute goes to $(SOAK_DIR)/memory.csv.
SOAK_SECONDS ?= 3600
SOAK_DIR ?= $(BUILD_DIR)/soak
soak: build
	@rm -rf $(SOAK_DIR)
	@SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy tools/soak/soak.sh $(BUILD_DIR)/quorvel $(SOAK_DIR) $(SOAK_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# The Debian package build/quorvel_<version>_<arch>.deb (the stripped game, its data, desktop
# entry, icons and AppStream metadata; see packaging/CMakeLists.txt).
package: build
	@cd $(BUILD_DIR) && cpack --config CPackConfig.cmake

clean:
	rm -rf $(BUILD_DIR)

# The ranking server on its defaults: port 8083, results in ./quorvel-rank-data.
serve: build
	$(BUILD_DIR)/quorvel-rank --port $${PORT:-8083} --data-dir $${DATA_DIR:-quorvel-rank-data}
