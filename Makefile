# Pelko: every target installs what is missing, configures and builds first.
BUILD ?= build
BUILD_WIN ?= build-win
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS  ?= $(shell nproc)
SAMPLE ?= samples/sample.dxf

.PHONY: all deps build run test test-sanitize bench fuzz package format deps-windows windows test-windows clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The sample is opened as a copy in the build folder, so that saving keeps the committed one clean.
run: build
	@[ -f $(BUILD)/sample.dxf ] || cp $(SAMPLE) $(BUILD)/sample.dxf
	$(BUILD)/src/app/pelko $(BUILD)/sample.dxf

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# dist/pelko_VERSION_amd64.deb: the programs, the desktop entry and icon, the licence.
package: build
	cd $(BUILD) && cpack -G DEB

# The Linux suite once more, built for debugging with AddressSanitizer and
# UndefinedBehaviorSanitizer: a memory or undefined-behaviour fault fails the run.
# Leaks of the libraries underneath that the program cannot free are listed in
# tests/sanitizer/leaks.supp. The benchmarks are not built, and the checks of the sources
# and of the Debian package (format_check, layer_check, deb_package) are left to `make test`.
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELKO_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -E '^(format_check|layer_check|layer_check_planted|deb_package)$$'

bench:
	@scripts/install-deps --bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/run-all $(BUILD)-bench

# Both fuzz targets, built with clang in $(BUILD_FUZZ) and run $(FUZZ_SECONDS) s each (fuzz/run.sh).
fuzz:
	for target in dxf_reader texts_cli; do \
	  FUZZ_BUILD=$(CURDIR)/$(BUILD_FUZZ) JOBS=$(JOBS) fuzz/run.sh $$target $(FUZZ_SECONDS) || exit 1; \
	done

# The Windows program, cross-built with mingw-w64 against Qt for Windows (taken from
# ../shared/windows, else built once per machine by scripts/build-qt-windows), and
# its tests under Wine.
deps-windows:
	@scripts/install-deps --windows

$(BUILD_WIN)/CMakeCache.txt: | deps-windows
	qt=$$(scripts/qt-windows) && cmake -S . -B $(BUILD_WIN) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake

windows: deps-windows $(BUILD_WIN)/CMakeCache.txt
	cmake --build $(BUILD_WIN) -j $(JOBS) --target windows_zip

test-windows: windows
	cmake --build $(BUILD_WIN) -j $(JOBS)
	scripts/test-windows $(BUILD_WIN)

# Applies the house format (.clang-format) to every C++ file; `make test` checks it.
format: deps
	scripts/check-format --fix

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD_WIN) $(BUILD_FUZZ) dist
