#!/usr/bin/env bash
# scripts/wine10-root.sh's decisions without making a root: debootstrap,
# unshare, mount, chroot, apt and Wine are fakes on PATH, the cache and the
# machine's apt folder temporary ones. The archive is the main one of the
# machine's sources (deb822 or one-line) unless PCALC_DEBIAN_MIRROR names
# another; a complete, stamped root is reused; a folder without the stamp,
# with another stamp, or a killed build's temporary folder is never reused
# and is removed; no archive, a failed debootstrap or another Wine version
# ends it with an error naming what is wrong and leaves nothing; a second
# run waits for the one holding the lock.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/bin" "$t/cache" "$t/apt/sources.list.d"
# shellcheck source=tests/scripts/fakes.sh
source "$ROOT/tests/scripts/fakes.sh"
# shellcheck disable=SC2016  # the fakes expand their variables when run
fake debootstrap 'echo "debootstrap $*" >>"$FAKE_LOG"
[[ -z ${FAKE_NO_ARCHIVE:-} ]] || { echo "E: Failed getting release file"; exit 1; }
mkdir -p "$3/proc" "$3/dev" "$3/tmp" "$3/usr/bin"'
# shellcheck disable=SC2016
fake unshare 'while [[ $1 == --* ]]; do [[ $1 != --propagation ]] || shift; shift; done
exec "$@"'
fake mount 'exit 0'
# apt reads the machine's sources from the temporary folder.
fake apt-config "echo \"list='$t/apt/sources.list'\"; echo \"parts='$t/apt/sources.list.d/'\""
# shellcheck disable=SC2016
fake chroot 'export FAKE_ROOT=$1; shift; exec "$@"'
# shellcheck disable=SC2016
fake apt-get 'echo "apt-get $*" >>"$FAKE_LOG"
if [[ " $* " == *" install "* ]]; then
  printf "#!/bin/sh\necho wine-10.0\n" >"$FAKE_ROOT/usr/bin/wine"
  chmod +x "$FAKE_ROOT/usr/bin/wine"
fi'
# shellcheck disable=SC2016
fake apt-cache 'echo "    wine64 | ${FAKE_WINE:-10.0~repack-6} | somewhere trixie/main amd64 Packages"'
fake wine 'echo wine-10.0'

# Runs the script with the fakes and the environment given; rc, out, err.
run() {
  : >"$t/log"
  rc=0
  env PATH="$t/bin:$PATH" PCALC_WINE_CACHE="$t/cache" FAKE_LOG="$t/log" \
    "$@" bash "$ROOT/scripts/wine10-root.sh" >"$t/out" 2>"$t/err" || rc=$?
}
said() { grep -qF -- "$1" "$t/err"; }
nothing_left() { [[ -z $(find "$t/cache" -mindepth 1 -maxdepth 1 ! -name '.lock-*' ! -name 'wine-*') ]]; }
no_root() { ! compgen -G "$t/cache/wine-*" >/dev/null; }
fetched_from() { grep -qxE "debootstrap --variant=minbase trixie [^ ]+ $1" "$t/log"; }
built_from() {
  ((rc == 0)) && [[ -x $(tail -n 1 "$t/out")/usr/bin/wine ]] && fetched_from "$1" &&
    grep -qF 'install --no-install-recommends wine64=10.0~repack-6 wine=10.0~repack-6' "$t/log"
}
failed_clean() { ((rc != 0)) && said "$1" && nothing_left && no_root; }
reused() { ((rc == 0)) && [[ $(tail -n 1 "$t/out") == "$prefix" && ! -s $t/log ]]; }
reused_after_release() { [[ $released == yes ]] && reused; }

run
check "no archive in the machine's sources: an error" failed_clean \
  "no archive in the machine's apt sources"

# The security archive first: the main one is the first that is not.
cat >"$t/apt/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: file:/srv/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: file:/srv/debian file:/srv/other
Suites: bookworm bookworm-updates
Components: main
EOF
run FAKE_NO_ARCHIVE=1
check "debootstrap fails: an error naming the archive, nothing left" failed_clean \
  "debootstrap trixie from file:/srv/debian failed"
run FAKE_WINE=9.0~repack-4
check "the archive has another Wine: an error naming it, nothing left" failed_clean \
  "has no wine64 10.0~repack-*: "
run
check "the main archive of debian.sources: a root made from it" built_from file:/srv/debian
prefix=$(tail -n 1 "$t/out")
key=${prefix##*-}

run
check "a complete root: reused, nothing fetched" reused

rm -rf "$prefix" "$t/apt/sources.list.d/debian.sources"
echo 'deb [arch=amd64] file:/srv/one-line bookworm main' >"$t/apt/sources.list"
run
check "the one-line sources.list: a root made from its archive" built_from file:/srv/one-line
rm -rf "$prefix"
run PCALC_DEBIAN_MIRROR=file:/srv/chosen
check "PCALC_DEBIAN_MIRROR: a root made from the archive it names" built_from file:/srv/chosen

for stamp in "" "trixie minbase wine64 wine libwine fonts-wine 10.0~repack 000000000000"; do
  [[ -d $prefix ]] || run
  if [[ -n $stamp ]]; then echo "$stamp" >"$prefix/.pcalc-stamp"; else rm "$prefix/.pcalc-stamp"; fi
  run FAKE_NO_ARCHIVE=1
  check "a root stamped '${stamp:-(none)}': not reused, removed" failed_clean \
    "is not a complete root"
done

# A build killed before its exit trap ran: its temporary folder holds a
# complete-looking root, stamped.
run
mkdir -p "$t/cache/.build-wine-$key.killed"
cp -a "$prefix" "$t/cache/.build-wine-$key.killed/root"
rm -rf "$prefix"
run FAKE_NO_ARCHIVE=1
check "a killed build's temporary folder: not reused, removed" failed_clean \
  "debootstrap trixie from"

run
flock "$t/cache/.lock-wine-$key" -c "touch '$t/held'; sleep 1; touch '$t/released'" &
holder=$!
for _ in $(seq 100); do [[ -e $t/held ]] && break; sleep 0.05; done
run
released=no
[[ -e $t/released ]] && released=yes
wait "$holder"
check "a run while the lock is held: waits for it, then reuses" reused_after_release

((failures == 0)) || { echo "wine10-root cache: $failures of its decisions wrong" >&2; exit 1; }
echo "wine10-root cache: every decision right"
