#!/bin/sh
# The product's tour on a fresh installation directory, under Wine.
set -eu
cd "$(dirname "$0")/.."
tree=${1:-build/win32}
install=build/demo

rm -rf "$install"
mkdir -p build
cp -r "$tree/dist" "$install"
cp "$tree/core/demo/settings_demo.exe" "$install/"

echo "== A fresh installation in $install"
status=0
tools/winerun --prefix="$tree/wine" "$install/settings_demo.exe" || status=$?
tools/winerun --prefix="$tree/wine" --shutdown
exit $status
