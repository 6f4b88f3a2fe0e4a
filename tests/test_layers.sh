#!/usr/bin/env bash
# Each top-level folder is one floor; a file may include its own floor and the floors below it,
# never one above. The plugins stand apart: they share only the contract with the application.
# Usage: test_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

floor_of() {
  case "$1" in
    Drivers) echo 1 ;;
    Platform) echo 2 ;;
    Core) echo 3 ;;
    Gui) echo 4 ;;
    Classes) echo 5 ;;
    App) echo 6 ;;
    *) echo 0 ;;
  esac
}

failures=0
while IFS= read -r file; do
  folder=${file%%/*}
  own=$(floor_of "$folder")
  while IFS=: read -r line included; do
    target=${included%%/*}
    if [[ $file == Drivers/*/* ]]; then
      # A plugin includes its own files (no folder) and the contract headers, nothing else of ours.
      [[ $included != */* || $included == Drivers/Apple80211.h || $included == Drivers/DriverEntryPoints.h ]] && continue
      echo "$file:$line: a plugin includes $included, which is not the driver contract"
      failures=$((failures + 1))
      continue
    fi
    theirs=$(floor_of "$target")
    [ "$theirs" -eq 0 ] && continue
    if [ "$theirs" -gt "$own" ]; then
      echo "$file:$line: $folder (floor $own) includes $included (floor $theirs), which is above it"
      failures=$((failures + 1))
    fi
  done < <(grep -n -o -E '^#include "[^"]+"' "$file" | sed -E 's/^([0-9]+):#include "(.*)"/\1:\2/')
done < <(git ls-files 'Drivers/*' 'Platform/*' 'Core/*' 'Gui/*' 'Classes/*' 'App/*' | grep -E '\.(h|cpp|h\.in)$')

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) go up a floor"
  exit 1
fi
echo "every include goes down a floor or stays on its own"
