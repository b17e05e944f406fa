#!/usr/bin/env bash
# The Windows build in one command: Qt for MinGW from Debian's source (built
# once, then from its cache: scripts/windows-qt.sh), then pcalc.exe, its zip
# and its installer in build/windows-exe/ (ui/pcalc.exe and dist/). With
# PCALC_SIGN_CERT and PCALC_SIGN_KEY (and PCALC_SIGN_PASSWORD) in the
# environment the release's pcalc.exe, uninstaller and installer are signed
# (cmake/Windows.cmake).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PCALC_QT_MINGW=$("$ROOT/scripts/windows-qt.sh" | tail -n 1)
export PCALC_QT_MINGW
cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build build/windows-exe -j "${JOBS:-$(nproc)}"
