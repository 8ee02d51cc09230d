# make run   - build and start the emulator in run/ (installs missing Debian packages first)
# make test  - build and run every test, also the processor and debugger code under sanitizers
# make bench - build and run the benchmarks

BUILD      := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
JOBS       := $(shell nproc)
CONFIGURE  := cmake -G Ninja -Wno-dev

.PHONY: all deps build run test bench clean

all: build

deps:
	@./tools/install-deps.sh

build: deps
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(CONFIGURE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPV27_SANITIZE=ON -DPV27_WITH_QT=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The emulator reads and writes its files in the current folder: run/ (ignored by git) holds them.
# tools/prepare-run-folder.sh brings the build's rom.bin and pictures there, and pv27.ini when it is
# absent; it never replaces a file of the user's (their own rom.bin, pv27.ini, ram.bin).
run: build
	@./tools/prepare-run-folder.sh run $(BUILD)/assets assets
	@cd run && ../$(BUILD)/Pv27

bench: deps
	@$(CONFIGURE) -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPV27_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) --target pv27-bench -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen ./$(BENCH_BUILD)/bench/pv27-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
