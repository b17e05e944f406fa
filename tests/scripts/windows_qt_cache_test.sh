#!/usr/bin/env bash
# scripts/windows-qt.sh's decisions without building Qt: apt and dpkg are
# fakes on PATH, the cache a temporary folder. A complete, stamped build is
# reused; a folder without the stamp, with another stamp, or a killed build's
# temporary folder is never reused and is removed; another host Qt, no deb-src
# access or another source version ends it with an error naming what is
# wrong; a second run waits for the one holding the lock.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir "$t/bin" "$t/cache"
fake() {  # name body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$t/bin/$1"
  chmod +x "$t/bin/$1"
}
# shellcheck disable=SC2016  # the fakes expand their variables when run
fake dpkg-query 'echo "${FAKE_HOST:-6.4.2+dfsg-10}"'
# shellcheck disable=SC2016
fake apt-get 'echo "$*" >>"$FAKE_LOG"
[[ " $* " == *" update "* ]] || exit 1
[[ -z ${FAKE_NO_ACCESS:-} ]] || { echo "E: The repository does not have a Release file."; exit 100; }'
# shellcheck disable=SC2016
fake apt-cache '[[ -z ${FAKE_SOURCE:-} ]] || echo "Version: $FAKE_SOURCE"'
for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do fake "$tool" 'exit 0'; done

failures=0
check() {  # what, then a command that holds
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
  else
    echo "FAIL  $what" >&2
    sed 's/^/      /' "$t/err" >&2
    failures=$((failures + 1))
  fi
}
# Runs the script with the fakes and the environment given; rc, out, err.
run() {
  : >"$t/apt.log"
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

((failures == 0)) || { echo "windows-qt cache: $failures of its decisions wrong" >&2; exit 1; }
echo "windows-qt cache: every decision right"
