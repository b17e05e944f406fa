#!/usr/bin/env bash
# The libFuzzer targets (clang, ASan + UBSan, the core instrumented too), each
# run for a bounded time from a copy of the seed corpus; any crash, leak,
# timeout or broken invariant fails the stage. FUZZ_SECONDS sets the time,
# FUZZ_BUILD_DIR the build directory.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}
targets=(text_to_value value_to_text session)

cmake -S "$ROOT" --preset fuzz -B "$build"
cmake --build "$build" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Longer inputs than these only repeat what is ignored: 17 characters of up to
# 4 bytes after radix and count; radix and count after 8 bytes of value.
declare -A max_len=([text_to_value]=72 [value_to_text]=10 [session]=4096)

# The targets run side by side: a minute of wall time, whatever the core count.
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/found"
  cp "$ROOT/fuzz/corpus/$t/"* "$work/$t/corpus/"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=25 \
    -print_final_stats=1 \
    -artifact_prefix="$work/$t/found/" "$work/$t/corpus" >"$work/$t/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
    echo "fuzz_$t: ${runs:-?} runs in $seconds s, no failure"
  else
    failed=1
    echo "fuzz_$t FAILED; the end of its log:" >&2
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$work/$t/log" | tail -n 60 >&2
    for f in "$work/$t/found/"*; do
      [[ -e $f ]] || continue
      echo "input $(basename "$f") (base64): $(base64 -w0 "$f")" >&2
    done
  fi
done
exit "$failed"
