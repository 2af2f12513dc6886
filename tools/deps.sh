#!/bin/sh
# Installs the Debian packages the builds need, and nothing when they are all present,
# so a second `make test` costs one dpkg query. Runs as root on a fresh Debian 12.
#   deps.sh           what `make test` and `make demo` need
#   deps.sh --bench   that and what `make bench` needs besides: gnuplot draws its report's plots
set -eu

packages="cmake ninja-build g++ make googletest libbenchmark-dev clang clang-format git
g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth curl ca-certificates
g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
dovecot-pop3d librsvg2-bin imagemagick fonts-dejavu-core python3"
case "${1:-}" in
  "") ;;
  --bench) packages="$packages gnuplot-nox" ;;
  *) echo "usage: deps.sh [--bench]" >&2; exit 2 ;;
esac

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

echo "Installing Debian packages:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
