#!/usr/bin/env bash
# Builds pcalc in every configuration the project supports and runs every test.
# Each stage lives in scripts/test.d and runs in name order; any failure stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
export ROOT=$PWD
export JOBS=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bash scripts/deps.sh

for stage in scripts/test.d/*.sh; do
  echo "=== ${stage##*/}"
  start=$(date +%s)
  bash "$stage"
  echo "=== ${stage##*/}: passed in $(($(date +%s) - start)) s"
done
echo "All test stages passed."
