#!/usr/bin/env bash
# Builds the static Qt 6 for x86_64-w64-mingw32 that pcalc.exe links, from
# Debian's own qt6-base source package, and keeps it in a cache outside the
# clone. Prints the folder it is in (its last line of output), so that
#   qt=$(scripts/windows-qt.sh | tail -n1)
# gives the prefix whose lib/cmake/Qt6/qt.toolchain.cmake a build uses.
#
# The cache folder's name holds the source version and a digest of the
# configure line and toolchain, so a change to either builds a new one. A
# build goes to a temporary folder and is renamed into place only once
# installed and stamped: an interrupted build leaves nothing that is reused.
#
# Only apt's own options point it at a private sources list and lists folder:
# the machine's apt configuration is never changed. The archive is the
# machine's own: the first entry of its apt sources (sources.list, then the
# .sources and .list files of sources.list.d, as apt reads them) for
# bookworm's main component, so a mirror or proxy set up there is used.
#
# PCALC_QT_CACHE       the cache's parent folder (default /var/cache/pcalc)
# PCALC_DEBIAN_ARCHIVE the archive to take the source from instead
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/lib/apt-archive.sh
source "$ROOT/scripts/lib/apt-archive.sh"
JOBS=${JOBS:-$(nproc)}
cache=${PCALC_QT_CACHE:-/var/cache/pcalc}
version=6.4.2+dfsg
suite=bookworm

name=windows-qt
# shellcheck source=scripts/lib/cache.sh
source "$ROOT/scripts/lib/cache.sh"

# The host Qt's tools (moc, rcc, uic) generate code for the cross build, so
# they must be this very version.
host=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) ||
  fail "qt6-base-dev-tools is not installed (scripts/deps.sh installs it)"
[[ ${host%-*} == "$version" ]] ||
  fail "the host's qt6-base-dev-tools is $host, the build needs $version"
for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh and the stage install it)"
done

configure=(-static -release -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-pkg-config
  -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
  -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent -no-feature-zstd)
# Qt's build runs only host tools: an emulator line would make CMake try
# Windows programs under Wine while configuring.
toolchain="include($ROOT/cmake/cross/x86_64-w64-mingw32.cmake)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
"
# The key is what the build depends on, not where the clone lies: every clone
# shares one cached Qt.
key=$(printf '%s\n' "$version" "${configure[@]}" "${toolchain#*$'\n'}" \
  "$(cat "$ROOT/cmake/cross/x86_64-w64-mingw32.cmake")" | sha256sum | cut -c1-12)
prefix=$cache/qt-mingw-${version%+dfsg}-$key
stamp="$version $key"

cache_claim "$cache" "" "$key" "$prefix" "$stamp" lib/cmake/Qt6/qt.toolchain.cmake build

total_start=$SECONDS
work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT

archive=${PCALC_DEBIAN_ARCHIVE:-$(machine_archive "$suite")} ||
  fail "the machine's apt sources have no entry for $suite main: set PCALC_DEBIAN_ARCHIVE to the Debian archive"
step "fetching qt6-base $version source from $archive (private apt lists in $work/apt)"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/apt/cache/archives/partial"
echo "deb-src $archive $suite main" >"$work/apt/sources.list"
private=(-q -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/parts" -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
apt-get "${private[@]}" update >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get update of 'deb-src $archive $suite main' failed: no network or no deb-src access"; }
available=$(apt-cache "${private[@]}" showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p' | sort -uV) || true
[[ -n $available ]] || fail "no qt6-base source package in 'deb-src $archive $suite main'"
pick=$(grep -xE "${version//+/\\+}-[0-9.+~a-z]+" <<<"$available" | sort -V | tail -n1) || true
[[ -n $pick ]] || fail "the archive offers qt6-base ${available//$'\n'/, }, not $version"
mkdir "$work/src"
(cd "$work/src" && apt-get "${private[@]}" source --download-only "qt6-base=$pick" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log" >&2; fail "apt-get source qt6-base=$pick failed"; }
dpkg-source -x "$work/src/qt6-base_$pick.dsc" "$work/src/qt6-base" >"$work/source.log" 2>&1 ||
  { cat "$work/source.log" >&2; fail "cannot unpack qt6-base $pick"; }
step_done

step "configuring qt6-base $pick for x86_64-w64-mingw32 (static, minimal)"
printf '%s' "$toolchain" >"$work/mingw.cmake"
mkdir "$work/build"
(cd "$work/build" && "$work/src/qt6-base/configure" -prefix "$prefix" "${configure[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) ||
  { tail -n 40 "$work/configure.log" >&2; fail "configure failed (whole log above: $work/configure.log is removed on exit)"; }
step_done

step "building with $JOBS jobs"
cmake --build "$work/build" --parallel "$JOBS" >"$work/build.log" 2>&1 ||
  { grep -B2 -A10 -m5 -E 'error|FAILED' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; fail "the Qt build failed"; }
step_done

step "installing"
DESTDIR=$work/dest cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; fail "installing Qt failed"; }
echo "$stamp" >"$work/dest$prefix/.pcalc-stamp"
mv -T "$work/dest$prefix" "$prefix"
step_done
echo "windows-qt: Qt for MinGW built in $((SECONDS - total_start)) s, $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
