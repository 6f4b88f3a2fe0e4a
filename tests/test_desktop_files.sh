#!/usr/bin/env bash
# The desktop entry, the AppStream description and the manual page, checked by the desktop's own
# validators. A validator that is not installed skips the test rather than passing it.
#   test_desktop_files.sh DESKTOP_ENTRY METAINFO MANUAL_PAGE
set -euo pipefail
desktop_entry=$1 metainfo=$2 manual_page=$3
for tool in desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# desktop-file-validate exits 0 on hints too: any line it prints is a finding.
findings=$(desktop-file-validate "$desktop_entry" 2>&1) || true
[ -z "$findings" ] || { echo "$findings" >&2; exit 1; }
appstreamcli validate --no-net "$metainfo"
warnings=$(groff -man -Tutf8 -ww -z "$manual_page" 2>&1)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
echo "The desktop entry, the AppStream description and the manual page are valid"
