#!/bin/sh
# The benchmarks under Wine: our SaveConfig + LoadConfig against the same work done with the
# platform's profile functions (Google Benchmark, built for Windows from Debian's source
# package, checked against its published checksum), the emulator's event latency, and the
# running service: key latency and where it goes, macro timing against chained Sleep waits,
# idle CPU; the updater's own cost per firmware block; and the service under a long stream
# of mixed events (the stress test of the Windows tests, run with ZUNO_STRESS_EVENTS,
# default 20000); the configuration application's start-up, apply and memory; the macro
# editors with the largest macro; the keyboard window's redraw time and idle cost.
# The programs also record their figures and samples in build/bench/report/, from which
# tools/bench/report.py makes index.md with plots and report.txt, one line per figure; the
# figures that moved by more than 20 % since docs/bench/report.txt are printed (news, not a
# failure: the exit status says only whether a goal was missed).
#   tools/bench.sh [PRESSES [IDLE_SECONDS]]   (defaults 1000 and 60)
set -eu
cd "$(dirname "$0")/.."

version=1.7.1
sha256=6430e4092653380d9dc4ccb45a1e2dc9259d581f4866dc0759713126056bc1d7
third=build/third_party
source="$third/benchmark-$version"
if [ ! -f "$source/CMakeLists.txt" ]; then
  mkdir -p "$third"
  archive="$third/benchmark_$version.orig.tar.gz"
  curl -sSfL -o "$archive" "http://deb.debian.org/debian/pool/main/b/benchmark/benchmark_$version.orig.tar.gz"
  echo "$sha256  $archive" | sha256sum -c --quiet -
  tar -xzf "$archive" -C "$third"
fi

# The programs as wide as this machine runs them (see tools/winarch): 32-bit as shipped,
# 64-bit where the kernel starts no 32-bit processes.
if [ "$(tools/winarch)" = win32 ]; then
  tree=build/bench toolchain=cmake/toolchain-mingw-i686.cmake
else
  tree=build/bench64 toolchain=cmake/toolchain-mingw-x86_64.cmake
  echo "== this machine runs no 32-bit processes: the benchmarks run as 64-bit programs"
fi
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DZUNO_BENCHMARK_SOURCE="$(pwd)/$source" >/dev/null
cmake --build "$tree" --target config_store_bench event_latency_bench service_bench firmware_download_bench \
  option_bench macro_editor_bench keyboard_window_bench

# The report's directory, as the Windows programs see it: through Wine's Z: drive, the root.
report=build/bench/report
rm -rf "$report"
mkdir -p "$report"
ZUNO_BENCH_REPORT="Z:$(cd "$report" && pwd | tr / '\\')"
export ZUNO_BENCH_REPORT

status=0
echo "== settings store: save + load, ours against the platform's profile functions"
tools/winerun --prefix="$tree/wine" "$tree/core/bench/config_store_bench.exe" || status=$?
echo "== keyboard emulator: event latency"
tools/winerun --prefix="$tree/wine" "$tree/e2e/event_latency_bench.exe" || status=$?
echo "== the updater's cost per firmware block, at real speed"
tools/winerun --prefix="$tree/wine" "$tree/e2e/firmware_download_bench.exe" || status=$?
echo "== the configuration application: start-up, loads, apply, memory"
tools/winerun --prefix="$tree/wine" "$tree/e2e/option_bench.exe" || status=$?
echo "== the macro editors: the largest macro into each panel and back"
tools/winerun --prefix="$tree/wine" "$tree/option/win32/tests/macro_editor_bench.exe" || status=$?
echo "== the keyboard window: redraw time and idle processor use"
tools/winerun --prefix="$tree/wine" "$tree/e2e/keyboard_window_bench.exe" || status=$?
echo "== the service at real speed"
tools/winerun --prefix="$tree/wine" "$tree/e2e/service_bench.exe" "$@" || status=$?
tools/winerun --prefix="$tree/wine" --shutdown

# The stress test is a Windows test: it runs from the test tree, which builds the tests at
# the usual optimisation.
arch=$(tools/winarch)
make --no-print-directory "build/$arch/build.ninja" >/dev/null
cmake --build "build/$arch" --target dispatch_e2e_tests
echo "== the service under a stream of ${ZUNO_STRESS_EVENTS:-20000} mixed events"
(cd "build/$arch/e2e" && ZUNO_STRESS_EVENTS=${ZUNO_STRESS_EVENTS:-20000} \
  ../../../tools/winerun --prefix="$OLDPWD/build/$arch/wine" ./dispatch_e2e_tests.exe --gtest_filter='*StreamOfMixedEvents*') || status=$?
tools/winerun --prefix="build/$arch/wine" --shutdown

echo "== the report: $report/index.md"
/usr/bin/python3 tools/bench/report.py "$report" "$arch" || status=1
if [ -f "$report/report.txt" ] && [ -f docs/bench/report.txt ]; then
  /usr/bin/python3 tools/bench/compare.py docs/bench/report.txt "$report/report.txt" || true
fi
exit $status
