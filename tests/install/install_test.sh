#!/usr/bin/env bash
# Installs the built game into a temporary prefix, moves the prefix (an installed game must not
# depend on where it was installed), and plays the installed copy from another folder. Where the
# system allows a private mount namespace, the source tree's assets are hidden behind an empty
# folder as well, so the run can only have used the installed ones.
set -euo pipefail
build="$1"
source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/curator share/curator/scenes/main.json share/applications/curator.desktop \
  share/icons/hicolor/256x256/apps/curator.png share/icons/hicolor/scalable/apps/curator.svg; do
  [ -e "$work/prefix/$f" ] || fail "$f was not installed"
done
mv "$work/prefix" "$work/moved"
game="$work/moved/bin/curator"
mkdir -p "$work/elsewhere" "$work/empty"
cd "$work/elsewhere"
unset CURATOR_ASSETS

version="$("$game" --version)"
grep -qx "assets: $work/moved/share/curator" <<<"$version" || fail "--version said: $version"

run=("$game" --headless --seconds 2 --store "$work/store.sqlite" --report "$work/report.json")
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$work/empty" "$source_assets" \
    "${run[@]}" || fail "the installed game exited $? with the source assets hidden"
else
  "${run[@]}" || fail "the installed game exited $?"
fi
grep -q "\"assets\": *\"$work/moved/share/curator\"" "$work/report.json" ||
  fail "the report names another assets folder"
echo "install test: installed, moved and played from $work/moved"
