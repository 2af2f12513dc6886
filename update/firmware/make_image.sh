#!/bin/sh
# Builds the firmware image the updater ships, and the updater's config.ini naming it:
#   make_image.sh VERSION SOURCE IMAGE CONFIG
# The image is "ZFW1", VERSION as 16-bit little-endian, then SOURCE's bytes: the emulated
# keyboard's loader reads the version from it and reports it after the update.
set -eu
version=$1 source=$2 image=$3 config=$4
low=$((version % 256)) high=$((version / 256))
tmp="$image.tmp"
{
  printf 'ZFW1'
  printf "\\$(printf '%03o' "$low")\\$(printf '%03o' "$high")"
  cat "$source"
} >"$tmp"
mv "$tmp" "$image"
name=$(basename "$image")
printf '[Firmware]\r\nName=%s\r\nVersion=%s\r\n' "$name" "$version" >"$config.tmp"
mv "$config.tmp" "$config"
