#!/usr/bin/env bash
# Builds the fuzz harnesses with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each one for the given number of seconds, all at once, each on one core at low
# priority. New inputs gather in build-fuzz/corpus/NAME (seeded from tests/fuzz/corpus), crash,
# timeout and out-of-memory inputs in build-fuzz/findings/NAME, the output in build-fuzz/NAME.log.
# Add a crash input to tests/fuzz/corpus/NAME once it is fixed, so that the test run replays it.
# Needs clang and its sanitizer and libFuzzer runtimes (Debian: clang-14 and libclang-rt-14-dev); the
# normal build and its corpus replay need neither.
#   tests/fuzz/run.sh [seconds=600] [harness...]
set -euo pipefail
command -v clang++ >/dev/null || { echo "run.sh: clang++ is missing (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 1; }
seconds=${1:-600}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(ServerTime RichText StoreValues Scene SceneFrames)

# clang 14 cannot emit coverage for coroutine frames with the function-type check on ("Cannot represent
# a difference across sections"), so that one check is left out.
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURATOR_FUZZ=ON "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$out" -j"${FUZZ_BUILD_JOBS:-6}" --target "${targets[@]}"

# Graphics and sound stay off; leaks of the process's static singletons are not findings.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
# The store's writes are durable (an fsync each): on tmpfs they cost microseconds, not milliseconds.
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The game's own scenes, and each template as a scene of its own, are seeds for the scene harnesses:
# mutations of real content reach the real components' fields.
mkdir -p "$out/asset-seeds"
cp "$root"/assets/scenes/*.json "$out/asset-seeds/"
for t in "$root"/assets/templates/*.json; do
  { printf '{"objects": ['; cat "$t"; printf ']}'; } >"$out/asset-seeds/template-$(basename "$t")"
done

pids=()
for h in "${harnesses[@]}"; do
  seeds=$root/tests/fuzz/corpus/$h
  extra=()
  more=()
  case $h in Scene | SceneFrames) more=("$out/asset-seeds") ;; esac
  case $h in
    SceneFrames) seeds=$root/tests/fuzz/corpus/Scene ;;
  esac
  case $h in
    Scene | SceneFrames) extra=(-dict="$root/tests/fuzz/json.dict" -max_len=524288) ;;
    RichText) extra=(-dict="$root/tests/fuzz/richtext.dict") ;;
  esac
  mkdir -p "$out/corpus/$h" "$out/findings/$h"
  # fork mode with ignore_crashes keeps one process fuzzing after a finding instead of stopping.
  nice -n 10 "$out/tests/fuzz/fuzz_$h" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" -artifact_prefix="$out/findings/$h/" \
    "${extra[@]}" "$out/corpus/$h" "$seeds" "${more[@]}" >"$out/$h.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for h in "${harnesses[@]}"; do
  echo "$h: $(ls "$out/findings/$h" | wc -l) findings, $(ls "$out/corpus/$h" | wc -l) corpus inputs"
done
exit $status
