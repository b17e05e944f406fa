#!/usr/bin/env bash
# scripts/windows-qt.sh's decisions without building Qt: apt and dpkg are
# fakes on PATH, the cache a temporary folder. A complete, stamped build is
# reused; a folder without the stamp, with another stamp, or a killed build's
# temporary folder is never reused and is removed; another host Qt, no deb-src
# access or another source version ends it with an error naming what is
# wrong; a second run waits for the one holding the lock. The archive is the
# first entry of the machine's apt sources (apt-config faked too) for
# bookworm main, or the one PCALC_DEBIAN_ARCHIVE names.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/bin" "$t/cache" "$t/etc/sources.list.d"
# shellcheck source=tests/scripts/fakes.sh
source "$ROOT/tests/scripts/fakes.sh"
# shellcheck disable=SC2016  # the fakes expand their variables when run
fake dpkg-query 'echo "${FAKE_HOST:-6.4.2+dfsg-10}"'
# shellcheck disable=SC2016
fake apt-config 'echo "list='"'$t/etc/sources.list'"'"; echo "parts='"'$t/etc/sources.list.d/'"'"'
# The fake records the sources list it is given, whose entry names the archive.
# shellcheck disable=SC2016
fake apt-get 'echo "$*" >>"$FAKE_LOG"
for a; do [[ $a != Dir::Etc::SourceList=* ]] || cat "${a#*=}" >>"$FAKE_LOG.sources"; done
[[ " $* " == *" update "* ]] || exit 1
[[ -z ${FAKE_NO_ACCESS:-} ]] || { echo "E: The repository does not have a Release file."; exit 100; }'
# shellcheck disable=SC2016
fake apt-cache '[[ -z ${FAKE_SOURCE:-} ]] || echo "Version: $FAKE_SOURCE"'
for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do fake "$tool" 'exit 0'; done

printf '%s\n' 'Types: deb' 'URIs: file:/srv/debian' 'Suites: bookworm' 'Components: main' \
  >"$t/etc/sources.list.d/debian.sources"

# Runs the script with the fakes and the environment given; rc, out, err.
run() {
  : >"$t/apt.log"
  : >"$t/apt.log.sources"
  rc=0
  env PATH="$t/bin:$PATH" PCALC_QT_CACHE="$t/cache" FAKE_LOG="$t/apt.log" "$@" \
    bash "$ROOT/scripts/windows-qt.sh" >"$t/out" 2>"$t/err" || rc=$?
}
said() { grep -qF -- "$1" "$t/err"; }
nothing_left() { [[ -z $(find "$t/cache" -mindepth 1 -maxdepth 1 ! -name '.lock-*') ]]; }
# The outcomes: an error saying $1 before apt was asked; an error saying $1
# after apt was asked, with nothing left in the cache but the lock; the
# complete build's folder printed, apt not asked (after the lock's holder let go).
failed_before_apt() { ((rc != 0)) && said "$1" && [[ ! -s $t/apt.log ]]; }
failed_clean() { ((rc != 0)) && said "$1" && [[ -s $t/apt.log ]] && nothing_left; }
reused() { ((rc == 0)) && [[ $(tail -n 1 "$t/out") == "$prefix" && ! -s $t/apt.log ]]; }
reused_after_release() { [[ $released == yes ]] && reused; }

run FAKE_HOST=6.5.0+dfsg-1
check "another host Qt: an error naming both versions" failed_before_apt \
  "qt6-base-dev-tools is 6.5.0+dfsg-1, the build needs 6.4.2+dfsg"

run FAKE_NO_ACCESS=1
check "no deb-src access: an error, nothing left in the cache" failed_clean \
  "no network or no deb-src access"
lock=$(find "$t/cache" -name '.lock-*' -printf '%f\n')
key=${lock#.lock-}
prefix=$t/cache/qt-mingw-6.4.2-$key
complete() {
  mkdir -p "$prefix/lib/cmake/Qt6"
  : >"$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
  echo "$1" >"$prefix/.pcalc-stamp"
}

run FAKE_SOURCE=6.6.1+dfsg-2
check "another source version on the mirror: an error naming it" failed_clean \
  "offers qt6-base 6.6.1+dfsg-2, not 6.4.2+dfsg"
run
check "no source package on the mirror: an error" failed_clean "no qt6-base source package"

complete "6.4.2+dfsg $key"
run
check "a complete build: reused, apt never asked" reused

for stamp in "" "6.4.2+dfsg 000000000000"; do
  complete "$stamp"
  [[ -n $stamp ]] || rm "$prefix/.pcalc-stamp"
  run FAKE_NO_ACCESS=1
  check "a folder stamped '${stamp:-(none)}': not reused, removed" failed_clean \
    "is not a complete build"
done

# A build killed before its exit trap ran: its temporary folder holds an
# installed-looking Qt, stamped.
mkdir -p "$t/cache/.build-$key.killed/dest$prefix"
echo "6.4.2+dfsg $key" >"$t/cache/.build-$key.killed/dest$prefix/.pcalc-stamp"
run FAKE_NO_ACCESS=1
check "a killed build's temporary folder: not reused, removed" failed_clean \
  "no network or no deb-src access"

complete "6.4.2+dfsg $key"
flock "$t/cache/$lock" -c "touch '$t/held'; sleep 1; touch '$t/released'" &
holder=$!
for _ in $(seq 100); do [[ -e $t/held ]] && break; sleep 0.05; done
run
released=no
[[ -e $t/released ]] && released=yes
wait "$holder"
check "a run while the lock is held: waits for it, then reuses" reused_after_release

# The archive taken: each case the machine's sources (sources.list, then
# files of sources.list.d), and the entry the fake apt-get is given.
# extra: more of the environment.
extra=()
archive_from() {  # expected entry, then NAME=TEXT for each file under etc/
  local expected=$1 file
  shift
  rm -rf "$prefix" "$t/etc/sources.list" "$t/etc/sources.list.d"/*
  for file in "$@"; do printf '%s' "${file#*=}" >"$t/etc/${file%%=*}"; done
  run FAKE_NO_ACCESS=1 "${extra[@]}"
  [[ $(cat "$t/apt.log.sources") == "$expected" ]] || { echo "sources list given: $(cat "$t/apt.log.sources")" >"$t/err"; return 1; }
}
security=$'Types: deb\nURIs: file:/srv/security\nSuites: bookworm-security\nComponents: main\n'
check "deb822: the first stanza for bookworm main, its first URI; security, disabled and other stanzas skipped" \
  archive_from "deb-src file:/srv/a bookworm main" "sources.list.d/debian.sources=$security
# a comment
Types: deb
URIs: file:/srv/off
Suites: bookworm
Components: main
Enabled: no

types: deb deb-src
URIs: file:/srv/a
  file:/srv/b
Suites: bookworm bookworm-updates
Components: contrib main
" "sources.list.d/z.sources=Types: deb
URIs: file:/srv/z
Suites: bookworm
Components: main
"
check "one-line sources.list: before sources.list.d; options, comments, other suites and components skipped" \
  archive_from "deb-src file:/srv/one bookworm main" "sources.list=# deb file:/srv/commented bookworm main
deb file:/srv/updates bookworm-updates main
deb file:/srv/contrib bookworm contrib
deb [ arch=amd64 signed-by=/usr/share/keyrings/k.gpg ] file:/srv/one bookworm main non-free # the mirror
" "sources.list.d/debian.sources=Types: deb
URIs: file:/srv/debian
Suites: bookworm
Components: main
"
check "a .list file of sources.list.d; other files there ignored" \
  archive_from "deb-src file:/srv/list bookworm main" "sources.list.d/a.sources.disabled=Types: deb
URIs: file:/srv/disabled
Suites: bookworm
Components: main
" "sources.list.d/b.list=deb file:/srv/list bookworm main
"
extra=(PCALC_DEBIAN_ARCHIVE=file:/srv/chosen)
check "PCALC_DEBIAN_ARCHIVE: the archive named, whatever the sources say" \
  archive_from "deb-src file:/srv/chosen bookworm main" "sources.list=deb file:/srv/one bookworm main
"
extra=()
no_entry() {
  rm -rf "$prefix" "$t/etc/sources.list" "$t/etc/sources.list.d"/*
  printf '%s' "$security" >"$t/etc/sources.list.d/debian.sources"
  run
  failed_before_apt "have no entry for bookworm main: set PCALC_DEBIAN_ARCHIVE"
}
check "no entry for bookworm main: an error naming the variable, apt never asked" no_entry

((failures == 0)) || { echo "windows-qt cache: $failures of its decisions wrong" >&2; exit 1; }
echo "windows-qt cache: every decision right"
