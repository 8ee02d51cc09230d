# make run   - build the emulator (not the tests) and start it in run/ (installs missing Debian packages first)
# make test  - build and run every test, also the processor and debugger code under sanitizers
# make bench - build and run the benchmarks
# make fuzz  - build the libFuzzer targets with clang and run each for FUZZ_SECONDS (installs clang)
# make web   - build the device as a web page (WebAssembly) into build-web/site
# make serve - build the web page and serve it on localhost at WEB_PORT
# make web-bench - measure the web page in headless chromium (weight, first paint, processor time)
# make vscode-extension - build the editor package editors/vscode/pv27-debug.vsix (npm registry tools)
# make install PREFIX=... (default /usr/local, DESTDIR honoured), make package (build/pv27_*.deb),
# make screenshots (docs/*.png), make golden (writes the golden pictures of tests/golden again),
# make format (lays out the C++ files as .clang-format says)

BUILD      := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
FUZZ_TARGETS := assembler disassembler processor settings images states symbols
FUZZ_SECONDS ?= 600
WEB_BUILD  := build-web
WEB_PORT   ?= 8027
# clang 14 with Debian's WASI sysroot compiles the web page's WebAssembly.
WEB_PACKAGES := clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
JOBS       := $(shell nproc)
CONFIGURE  := cmake -G Ninja -Wno-dev

PREFIX     ?= /usr/local

.PHONY: all deps build emulator run test bench fuzz fuzz-build fuzz-smoke clean install package screenshots golden format format-check \
	web serve web-test web-bench web-node-modules vscode-extension dap-test

all: build

deps:
	@./tools/install-deps.sh

build: deps
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@./tools/install-deps.sh dpkg-dev clang-format desktop-file-utils
	@$(MAKE) --no-print-directory format-check
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(CONFIGURE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPV27_SANITIZE=ON -DPV27_WITH_QT=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory dap-test

# The emulator reads and writes its files in the current folder: run/ (ignored by git) holds them.
# tools/prepare-run-folder.sh brings the build's rom.bin and pictures there, and pv27.ini when it is
# absent; it never replaces a file of the user's (their own rom.bin, pv27.ini, ram.bin).
# Only what it starts is built: the emulator, its pictures and the firmware (with pv27-as, which
# assembles it); the tests, benchmarks and the other tools are left to make test and make build.
emulator: deps
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) --target Pv27 pictures firmware -j $(JOBS)

run: emulator
	@./tools/prepare-run-folder.sh run $(BUILD)/assets assets
	@cd run && ../$(BUILD)/Pv27

bench: deps
	@$(CONFIGURE) -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPV27_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) --target pv27-bench pv27-run -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen ./$(BENCH_BUILD)/bench/pv27-bench
	@./$(BENCH_BUILD)/tools/pv27-run/pv27-run --bench-loop

# The fuzz targets are a project of their own, built with clang (fuzz/CMakeLists.txt). Each run grows
# a corpus in build-fuzz/corpus/TARGET from the starting inputs in fuzz/corpus/TARGET (which stay as they are)
# and leaves any input that fails in build-fuzz/findings/TARGET/. The paths are absolute because the
# settings and images targets work in a temporary folder of their own.
fuzz-build:
	@./tools/install-deps.sh clang libclang-rt-14-dev
	@CXX=clang++ $(CONFIGURE) -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: deps fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/findings/$$t/ \
	    $(CURDIR)/$(FUZZ_BUILD)/corpus/$$t $(CURDIR)/fuzz/corpus/$$t || exit 1; \
	done

# Run by make test: a few seconds of each target on its starting inputs, so that they keep building and
# keep passing. Skipped when clang's fuzzer runtime is not installed (make fuzz installs it).
fuzz-smoke:
	@if command -v clang++ >/dev/null 2>&1 && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then \
	  CXX=clang++ $(CONFIGURE) -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) && \
	  for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_BUILD)/smoke/$$t $(FUZZ_BUILD)/findings/$$t; \
	    ./$(FUZZ_BUILD)/fuzz_$$t -max_total_time=5 -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/findings/$$t/ \
	      $(CURDIR)/$(FUZZ_BUILD)/smoke/$$t $(CURDIR)/fuzz/corpus/$$t >$(FUZZ_BUILD)/smoke/$$t.log 2>&1 \
	      || { tail -40 $(FUZZ_BUILD)/smoke/$$t.log; echo "fuzz_$$t failed"; exit 1; }; \
	    echo "fuzz_$$t: $$(grep -o 'Done [0-9]* runs' $(FUZZ_BUILD)/smoke/$$t.log), no finding"; \
	  done; \
	else \
	  echo "clang's fuzzer runtime is not installed: fuzz targets skipped (make fuzz installs it)"; \
	fi

# The web page is a project of its own (web/CMakeLists.txt) compiled to WebAssembly; it serves the
# native build's pictures, icons and demo rom.bin, so those targets are built first.
web: deps
	@./tools/install-deps.sh $(WEB_PACKAGES)
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) --target pictures icons firmware -j $(JOBS)
	@$(CONFIGURE) -S web -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/web/Wasm32Wasi.cmake \
	  -DPV27_ASSETS=$(CURDIR)/$(BUILD)/assets >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The web page is in $(WEB_BUILD)/site (pv27.wasm: $$(stat -c %s $(WEB_BUILD)/site/pv27.wasm) bytes)"

serve: web
	@./tools/serve-web.py $(WEB_BUILD)/site $(WEB_PORT)

# Run by make test: the built page in Debian's headless chromium, driven by puppeteer-core from the
# npm registry (tests/web; it never downloads a browser), with pv27-run making a save state for the
# page to load. Skipped, with a message, only when chromium cannot be installed.
web-test: web
	@if ./tools/install-deps.sh chromium && [ -x /usr/bin/chromium ]; then \
	  $(MAKE) --no-print-directory web-node-modules && \
	  cmake --build $(BUILD) --target pv27-run -j $(JOBS) >/dev/null && \
	  cd tests/web && PV27_SITE=$(CURDIR)/$(WEB_BUILD)/site PV27_RUN=$(CURDIR)/$(BUILD)/tools/pv27-run/pv27-run \
	    node --test page.test.js app.test.js; \
	else \
	  echo "chromium cannot be installed here: the browser test of the web page is skipped"; \
	fi

# The page's measurements in headless chromium: the site's weight (fails above 250 KB), first paint,
# the lit LCD, processor time.
web-bench: web
	@./tools/install-deps.sh chromium
	@$(MAKE) --no-print-directory web-node-modules
	@cd tests/web && PV27_SITE=$(CURDIR)/$(WEB_BUILD)/site node measure.js

# puppeteer-core as package-lock.json pins it, installed again only when the lock file changed.
web-node-modules:
	@if ! command -v npm >/dev/null 2>&1; then ./tools/install-deps.sh nodejs npm; fi
	@cd tests/web && if [ ! node_modules/.package-lock.json -nt package-lock.json ]; then \
	  npm ci --no-audit --no-fund --loglevel=error; fi

# Run by make test: pv27-dap and the window's debug port through a real Debug Adapter Protocol
# client (@vscode/debugadapter-testsupport as tests/dap/package-lock.json pins it).
dap-test: build
	@if ! command -v npm >/dev/null 2>&1; then ./tools/install-deps.sh nodejs npm; fi
	@cd tests/dap && if [ ! node_modules/.package-lock.json -nt package-lock.json ]; then \
	  npm ci --no-audit --no-fund --loglevel=error; fi
	@cd tests/dap && PV27_DAP=$(CURDIR)/$(BUILD)/tools/pv27-dap/pv27-dap PV27_BINARY_DIR=$(CURDIR)/$(BUILD) \
	  node --test dap.test.js

# The VS Code package: the debug type pv27 and the assembler's colours, packed by @vscode/vsce as
# editors/vscode/package-lock.json pins it.
vscode-extension:
	@if ! command -v npm >/dev/null 2>&1; then ./tools/install-deps.sh nodejs npm; fi
	@cd editors/vscode && npm ci --no-audit --no-fund --loglevel=error && npm run --silent package
	@ls -l editors/vscode/pv27-debug.vsix

# Installation and packaging: cmake/Install.cmake says what goes where.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	@./tools/install-deps.sh dpkg-dev
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/pv27_*.deb

# The README's pictures, taken from the real windows offscreen with the build's firmware and pictures,
# and with the fonts the face is drawn with.
screenshots: build
	@QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$(CURDIR)/tools/make-pictures/fonts.conf PV27_SCREENSHOT_DIR=$(CURDIR)/docs PV27_BINARY_DIR=$(CURDIR)/$(BUILD) \
	  ./$(BUILD)/tests/test_debugwindow --gtest_also_run_disabled_tests --gtest_filter='ReadmeScreenshots.*'

# The golden pictures the tests compare the windows with (tests/golden/*.png), written again from
# what the build draws now: only those that differ change. Look at them before committing them.
golden: build
	@cd $(BUILD) && PV27_WRITE_GOLDEN=1 ctest -R '^golden$$' --output-on-failure

# The layout check is switched on by the file .format-checked, once the whole tree has been formatted.
format:
	@./tools/install-deps.sh clang-format
	@./tools/check-format.sh --fix

format-check:
	@if [ -f .format-checked ]; then ./tools/check-format.sh; \
	else echo "format check off until the tree is formatted (make format, then add .format-checked)"; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
