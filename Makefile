# Pelko: every target installs what is missing, configures and builds first.
BUILD ?= build
JOBS  ?= $(shell nproc)
SAMPLE ?= samples/sample.dxf

.PHONY: all deps build run test bench clean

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

bench:
	@scripts/install-deps --bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/run-all $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench
