#!/usr/bin/env bash
# Makes the Debian package from the build, checks its fields and contents, installs it into a
# throw-away root and runs the installed zorvi from there; lintian judges it where it is installed.
#   test_package.sh BUILD APP_ID
set -euo pipefail
build=$1 id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the package: $(tail -5 "$work/cpack.log")"
packages=("$work"/out/zorvi_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -s "${packages[0]}" ] || fail "cpack made no single zorvi_*.deb: ${packages[*]}"
deb=${packages[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorvi ] || fail "the package is called $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "built for $(field Architecture)"
# Every dependency has to be a package this machine, which ran the build, has in that version.
IFS=',' read -ra depends <<<"$(field Depends)"
for depend in "${depends[@]}" qt6-qpa-plugins; do
  read -r name operator version <<<"$(tr -d '()' <<<"$depend")"
  installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "the dependency $name is no installed package"
  if [ -n "$version" ]; then
    dpkg --compare-versions "$installed" "$operator" "$version" || fail "$name $installed is not $operator $version"
  fi
done
grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "the dependencies miss Qt's widgets: $(field Depends)"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/zorvi usr/libexec/zorvi/zorvi-driver-host usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
  usr/share/icons/hicolor/48x48/apps/$id.png usr/share/man/man1/zorvi.1.gz usr/share/doc/zorvi/copyright \
  usr/share/doc/zorvi/changelog.gz usr/share/zorvi/demo-world.json; do
  grep -qx "./$path" <<<"$contents" || fail "the package has no /$path"
done
for plugin in sim networkmanager iwd wpasupplicant; do
  grep -q "/zorvi/drivers/libzorvi-driver-$plugin.so\$" <<<"$contents" || fail "the package has no $plugin driver"
done
for plugin in keychain sound network; do
  grep -q "/zorvi/platform/libzorvi-$plugin.so\$" <<<"$contents" || fail "the package has no $plugin plugin"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The libraries come from this machine, so the empty root need not hold them.
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg could not install the package: $(cat "$work/dpkg.log")"
[ "$(dpkg --root="$root" -s zorvi | sed -n 's/^Status: //p')" = "install ok installed" ] ||
  fail "dpkg does not count zorvi as installed"

installed=$root/usr/bin/zorvi
version=$("$installed" --version) || fail "the installed zorvi --version failed"
[ "$version" = "zorvi $(field Version)" ] || fail "the installed zorvi says \"$version\""
scan=$("$installed" scan --driver sim --data-dir "$work/data" --keychain memory 2>"$work/scan.err") ||
  fail "the installed zorvi scan --driver sim failed: $(cat "$work/scan.err")"
grep -q '^Linden Flat ' <<<"$scan" || fail "the installed zorvi did not list the demo world: $scan"

if command -v lintian >/dev/null; then
  findings=$(lintian --fail-on error,warning "$deb" 2>&1) ||
    fail "lintian found faults in the package: $(grep -v 'running with root privileges' <<<"$findings")"
else
  echo "lintian is not installed: the package was not checked against Debian's policy"
fi
echo "$(basename "$deb") installs into a throw-away root and its zorvi scans from there"
