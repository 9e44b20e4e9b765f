#!/bin/sh
# Makes the pictures in docs/screenshots/ from seeded runs of the built-in player, drawn offscreen at
# the phone's 540 x 960. Each run starts from an empty store, so the pictures come out the same every
# time the game does. Run from anywhere after a build:
#   tools/make_screenshots.sh [path/to/curator]      (default: build/curator)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=${1:-$ROOT/build/curator}
OUT=$ROOT/docs/screenshots
SEED=1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
[ -x "$GAME" ] || { echo "make_screenshots: no game at $GAME; build first" >&2; exit 1; }

# shot NAME OPTION...: one seeded run that ends with a picture of its last frame.
shot() {
    name=$1
    shift
    if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$GAME" --headless --autoplay --seed "$SEED" \
        --store "$TMP/$name.sqlite" --screenshot "$OUT/$name.png" "$@" > "$TMP/$name.log" 2>&1; then
        echo "$name.png"
    else
        echo "make_screenshots: $name failed:" >&2
        cat "$TMP/$name.log" >&2
        return 1
    fi
}

# The long runs go first and side by side; each is a separate process with its own store. A museum
# moment is the first frame from that minute on in which the player walks in a room (not in the
# workshop, the warehouse or a tutorial flight) with a hung picture in the middle of the screen. The tutorial opens its first popup as the loading screen goes: the first
# screen is the frame the game appears in, with the popup growing; the popup shows whole 0.35 s later
# (the built-in player confirms it soon after).
rm -f "$OUT"/*.png
shot 05_museum_60_min --stop-when museum --stop-from 3600 --stop-after 0 --seconds 4200 &
a=$!
shot 04_museum_20_min --stop-when museum --stop-from 1200 --stop-after 0 --seconds 1800 &
b=$!
shot 01_first_screen --seconds 3.6
shot 02_tutorial_first_popup --seconds 3.95
# The hanging is over in the frame it happens in; the picture is the approach just before it, with
# the painting in the character's hands: a first run finds that moment, a second stops short of it.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$GAME" --headless --autoplay --seed "$SEED" \
    --store "$TMP/hang.sqlite" --report "$TMP/hang.json" --stop-when painting --stop-after 0 \
    --seconds 600 > "$TMP/hang.log" 2>&1
hung=$(python3 -c 'import json, sys; print(round(json.load(open(sys.argv[1]))["seconds"] - 0.6, 3))' \
    "$TMP/hang.json")
shot 03_hanging_a_painting --seconds "$hung"
shot 06_workshop --stop-when workshop --stop-after 3 --seconds 600
shot 07_examination_room --stop-when examination --stop-after 0.3 --seconds 3600
wait $a
wait $b
