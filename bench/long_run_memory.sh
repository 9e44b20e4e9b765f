#!/usr/bin/env bash
# Memory of a long headless run stays flat: the built-in player plays 1 and then 8 game hours (the
# same seed, so the second run begins as the first), and the resident memory at the end of each,
# from their reports, may differ by at most 10 %. Anything the game keeps per frame, per visitor or
# per event for the whole run shows here.
# At steps much above 0.05 s the built-in player no longer keeps up, and the museum stays empty.
#   bench/long_run_memory.sh [build folder=build] [frame step=0.05]
set -euo pipefail
build=${1:-build}
step=${2:-0.05}
dir=$(mktemp -d /tmp/curator-memory-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
for hours in 1 8; do
  "$build/curator" --headless --autoplay --seed 7 --frame-step "$step" --seconds $((hours * 3600)) \
    --store "$dir/store-$hours.db" --report "$dir/report-$hours.json" >"$dir/out-$hours" 2>&1
done
python3 - "$dir/report-1.json" "$dir/report-8.json" <<'PY'
import json, sys
one, eight = (json.load(open(p)) for p in sys.argv[1:3])
a, b = one["residentKb"], eight["residentKb"]
growth = (b - a) / a
print(f"resident memory after 1 h: {a} KiB, after 8 h: {b} KiB ({growth:+.1%}); "
      f"heap in use {one['heapInUseKb']} and {eight['heapInUseKb']} KiB; "
      f"frames {one['frames']} and {eight['frames']}; objects {one['objects']} and {eight['objects']}; "
      f"visitors spawned {one['visitorsSpawned']} and {eight['visitorsSpawned']}")
sys.exit(0 if abs(growth) <= 0.10 else 1)
PY
