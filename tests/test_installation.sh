#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves the prefix somewhere else, and runs the installed
# zorvi from there: it has to find its driver host, its driver and platform plugins and its data
# by itself.
#   test_installation.sh BUILD BINDIR DRIVERDIR DATADIR SHAREDIR MANDIR APP_ID HOSTDIR PLATFORMDIR
set -euo pipefail
build=$1 bindir=$2 driverdir=$3 datadir=$4 sharedir=$5 mandir=$6 id=$7 hostdir=$8 platformdir=$9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
expect() { [ -s "$prefix/$1" ] || fail "$1 is not installed"; }
expect "$bindir/zorvi"
for plugin in "$build"/drivers/libzorvi-driver-*.so; do
  expect "$driverdir/$(basename "$plugin")"
done
for plugin in "$build"/platform/libzorvi-*.so; do
  expect "$platformdir/$(basename "$plugin")"
done
for number in 1 2 3 4; do
  expect "$datadir/sounds/alert$number.wav"
done
expect "$datadir/demo-world.json"
expect "$sharedir/applications/$id.desktop"
expect "$sharedir/metainfo/$id.metainfo.xml"
expect "$sharedir/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  expect "$sharedir/icons/hicolor/${size}x${size}/apps/$id.png"
done
expect "$mandir/man1/zorvi.1.gz"
expect "$hostdir/zorvi-driver-host"
for binary in "$prefix/$bindir/zorvi" "$prefix/$hostdir/zorvi-driver-host" "$prefix/$driverdir"/*.so \
  "$prefix/$platformdir"/*.so; do
  if readelf -d "$binary" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$binary still looks for libraries in the build tree"
  fi
done

data=$work/data
zorvi() { "$prefix/$bindir/zorvi" --driver sim --data-dir "$data" --keychain memory "$@"; }
scan=$(zorvi scan 2>"$work/scan.err") || fail "zorvi scan failed: $(cat "$work/scan.err")"
grep -q '^Linden Flat ' <<<"$scan" || fail "zorvi scan did not list the demo world: $scan"

# The window runs until it is stopped; the start-up scan it logs, when asked to, shows it found
# its plugin.
status=0
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=zorvi.trace.debug=true timeout 5 "$prefix/$bindir/zorvi" --driver sim --data-dir "$data" \
  --keychain memory 2>"$work/window.err" || status=$?
[ "$status" -eq 124 ] || fail "the window ended by itself with status $status: $(cat "$work/window.err")"
grep -qF 'SSID_STR = "Linden Flat"' "$work/window.err" || fail "the window made no start-up scan"
echo "The installed zorvi scans and opens its window from $prefix"
