# The two commands of the README. Both install what they need on a fresh Debian 12.
#   make test   builds the native and the Windows trees and runs every test
#   make demo   builds the Windows programs into build/dist and runs the product's tour
#   make bench  runs the settings-store benchmark (not part of make test)

NATIVE := build/native
WIN32 := build/win32
FUZZ := build/fuzz
WINERUN := tools/winerun --prefix=$(WIN32)/wine

.PHONY: test demo bench deps native win32 fuzz clean

deps:
	@tools/deps.sh

$(NATIVE)/build.ninja: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DZUNO_SANITIZE=ON

$(WIN32)/build.ninja: | deps
	cmake -S . -B $(WIN32) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake

$(FUZZ)/build.ninja: | deps
	cmake -S . -B $(FUZZ) -G Ninja -DZUNO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

native: $(NATIVE)/build.ninja
	cmake --build $(NATIVE)

win32: $(WIN32)/build.ninja
	cmake --build $(WIN32)

fuzz: $(FUZZ)/build.ninja
	cmake --build $(FUZZ)

# Every tree is built before any test runs; each tree's tests all run even when another's
# fail, and the exit status is non-zero if any failed.
test: native win32 fuzz
	@status=0; \
	echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"; \
	ctest --test-dir $(NATIVE) --output-on-failure -j2 || status=1; \
	echo "== Windows tests under Wine"; \
	ctest --test-dir $(WIN32) --output-on-failure || status=1; \
	$(WINERUN) --shutdown; \
	echo "== fuzz targets"; \
	ctest --test-dir $(FUZZ) --output-on-failure -j2 || status=1; \
	exit $$status

demo: win32
	@tools/demo.sh $(WIN32)

bench: deps
	@tools/bench.sh

clean:
	rm -rf build
