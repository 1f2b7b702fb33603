# Set-up and everyday commands. Every target first makes sure the needed Debian packages exist.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps configure build play test bench package serve clean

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
