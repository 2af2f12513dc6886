#!/bin/sh
# The product's tour on a fresh installation directory, under Wine.
set -eu
cd "$(dirname "$0")/.."
tree=${1:-build/win32}
install=build/demo
run() { tools/winerun --prefix="$tree/wine" "$@"; }

rm -rf "$install"
mkdir -p build
cp -r "$tree/dist" "$install"
cp "$tree/core/demo/settings_demo.exe" "$install/"

status=0
echo "== 1. The settings store in a fresh installation ($install)"
run "$install/settings_demo.exe" || status=$?

echo
echo "== 2. The built-in keyboard: ZunoKeyboardSim.exe"
run --direct "$install/ZunoKeyboardSim.exe" >build/demo-keyboard.log 2>&1 &
sim() { echo "\$ ZunoKeyboardSim.exe $*"; run "$install/ZunoKeyboardSim.exe" "$@" || status=$?; }
i=0
until run "$install/ZunoKeyboardSim.exe" state >/dev/null 2>&1 || [ $i -ge 30 ]; do sleep 0.5; i=$((i + 1)); done
sim state
sim profile 3
sim light logo 1
sim press M-1
sim release M-1
sim record 5 1 41
sim key 5 1 41
sim lcd
echo "(the events wait in the keyboard's queue for the service, which comes next)"
sim quit
wait || true
run --shutdown
exit $status
