#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into an
# empty root, plays a headless match with the unpacked program and designer
# data, and has lintian check the package. Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A copy of CPack's run in a folder of its own, so two runs never share files.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "package test: cpack failed" >&2; exit 1; }
deb="$(ls "$work"/out/cropchain_*.deb)"
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Package Version Section Depends Installed-Size
dpkg-deb --contents "$deb" >"$work/contents.txt"

for path in usr/games/cropchain usr/share/cropchain/levels.json usr/share/applications/cropchain.desktop \
            usr/share/icons/hicolor/256x256/apps/cropchain.png usr/share/metainfo/org.cropchain.Cropchain.metainfo.xml \
            usr/share/man/man6/cropchain.6.gz usr/share/doc/cropchain/copyright usr/share/doc/cropchain/changelog.gz; do
  grep -q " \./$path\$" "$work/contents.txt" || { echo "package test: the package lacks /$path" >&2; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/games/cropchain"
# The unpacked program must find the unpacked designer data, not the checkout's.
"$game" --version
"$game" --headless --autopilot --seed 5 --strict --log --data-dir "$work/data" \
  --result-json "$work/result.json" 2>"$work/game.log" ||
  { tail -20 "$work/game.log"; echo "package test: the unpacked game failed" >&2; exit 1; }
grep -q "$work/root/usr/share/cropchain" "$work/game.log" ||
  { grep -i assets "$work/game.log" | head -5; echo "package test: the game did not use the unpacked assets" >&2; exit 1; }
python3 - "$work/result.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r.get("players"), "the result lists no players"
print("package: headless match played,", len(r["players"]), "players")
PY

# lintian: no errors (warnings and notes are printed, not fatal).
if command -v lintian >/dev/null; then
  lintian --fail-on error --no-tag-display-limit "$deb" || { echo "package test: lintian reports errors" >&2; exit 1; }
  echo "package: lintian reports no errors"
else
  echo "package test: lintian is not installed (scripts/setup installs it)" >&2; exit 1
fi
