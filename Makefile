# The two commands of the README. Both install what they need on a fresh Debian 12.
#   make test   builds the native and the Windows trees and runs every test
#   make demo   builds the Windows programs into build/win32/dist and runs the product's tour
#   make bench  runs the benchmarks under Wine: settings store, emulator latency, the service
#               (not part of make test), and writes build/bench/report/ (index.md, plots,
#               report.txt compared with docs/bench/report.txt)
#
# The suite ships as 32-bit Windows programs (build/win32). A machine whose kernel cannot
# start 32-bit processes cannot run 32-bit Wine: there the same sources are also built as
# 64-bit programs (build/win64), and the Windows tests and the demo run those
# (tools/winarch tells which).

NATIVE := build/native
WIN32 := build/win32
WIN64 := build/win64
FUZZ := build/fuzz

.PHONY: test demo bench deps native win32 win64 windows fuzz clean

deps:
	@tools/deps.sh

$(NATIVE)/build.ninja: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DZUNO_SANITIZE=ON

$(WIN32)/build.ninja: | deps
	cmake -S . -B $(WIN32) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake

$(WIN64)/build.ninja: | deps
	cmake -S . -B $(WIN64) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake

$(FUZZ)/build.ninja: | deps
	cmake -S . -B $(FUZZ) -G Ninja -DZUNO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

native: $(NATIVE)/build.ninja
	cmake --build $(NATIVE)

win32: $(WIN32)/build.ninja
	cmake --build $(WIN32)

win64: $(WIN64)/build.ninja
	cmake --build $(WIN64)

fuzz: $(FUZZ)/build.ninja
	cmake --build $(FUZZ)

# The Windows tree this machine runs, whole; on a 64-bit-only machine the shipped 32-bit
# programs are built too (for the demo and for shipping; `make test` builds only the tree
# whose tests run).
windows: deps
	@if [ "$$(tools/winarch)" = win32 ]; then \
	  $(MAKE) --no-print-directory win32; \
	else \
	  echo "== this machine runs no 32-bit processes: the Windows tests run as 64-bit programs"; \
	  $(MAKE) --no-print-directory win64 && $(MAKE) --no-print-directory $(WIN32)/build.ninja && \
	  cmake --build $(WIN32) --target zuno_programs; \
	fi

# Every tree is built before any test runs; each tree's tests all run even when another's
# fail, and the exit status is non-zero if any failed. Each step says when it began.
test:
	@start=$$(date +%s); status=0; \
	step() { t=$$(( $$(date +%s) - start )); printf '== [%d:%02d] %s\n' $$((t / 60)) $$((t % 60)) "$$1"; }; \
	step "Debian packages"; $(MAKE) --no-print-directory deps || exit 1; \
	step "native build"; $(MAKE) --no-print-directory native || exit 1; \
	step "Windows build"; $(MAKE) --no-print-directory $$(tools/winarch) || exit 1; \
	step "fuzz build"; $(MAKE) --no-print-directory fuzz || exit 1; \
	tree=build/$$(tools/winarch); \
	step "format of the C++ lines changed since the rule began (tools/format-check)"; \
	tools/format-check || status=1; \
	step "native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"; \
	ctest --test-dir $(NATIVE) --output-on-failure -j2 || status=1; \
	step "Windows tests under Wine ($$tree), four prefixes at once"; \
	ctest --test-dir $$tree --output-on-failure -j4 \
	  --resource-spec-file $$PWD/$$tree/wine-prefixes.json || status=1; \
	tools/winerun --prefix=$$tree/wine --shutdown; \
	step "fuzz targets"; \
	ctest --test-dir $(FUZZ) --output-on-failure -j2 || status=1; \
	step "done"; \
	exit $$status

demo: windows
	@tools/demo.sh build/$$(tools/winarch)

# The bench's report (tools/bench/report.py) draws its plots with gnuplot, which only the bench
# needs.
bench:
	@tools/deps.sh --bench
	@tools/bench.sh

clean:
	rm -rf build
