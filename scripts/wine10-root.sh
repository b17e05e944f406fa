#!/usr/bin/env bash
# Makes a Debian 13 (trixie) root with Debian's own Wine 10 in it, for the
# stages that need a newer Wine than Debian 12 has, and keeps it in a cache
# outside the clone. Prints the root's folder (its last line of output), so
#   root=$(scripts/wine10-root.sh | tail -n1)
# gives a folder to run Wine in with scripts/lib/root.sh.
#
# The cache folder's name holds the Wine version and a digest of what the
# root is made of, so a change to either makes a new one. A root is made in a
# temporary folder and renamed into place only once complete and stamped: an
# interrupted build leaves nothing that is reused.
#
# The archive is the machine's own: the first entry of its apt sources for
# its own release's main (scripts/lib/apt-archive.sh), which serves Debian 13 as
# well. Nothing of the machine's apt configuration changes.
#
# PCALC_WINE_CACHE      the cache's parent folder (default /var/cache/pcalc)
# PCALC_DEBIAN_MIRROR   the archive to fetch from, instead of the machine's
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/lib/root.sh
source "$ROOT/scripts/lib/root.sh"
# shellcheck source=scripts/lib/apt-archive.sh
source "$ROOT/scripts/lib/apt-archive.sh"
cache=${PCALC_WINE_CACHE:-/var/cache/pcalc}
suite=trixie
version=10.0~repack
packages=(wine64 wine libwine fonts-wine)

name=wine10-root
# shellcheck source=scripts/lib/cache.sh
source "$ROOT/scripts/lib/cache.sh"

# The key is what the root is made of, not where the clone lies.
recipe="$suite minbase ${packages[*]} $version"
key=$(printf '%s\n' "$recipe" "$(sed -n '/^make_root()/,/^}/p' "${BASH_SOURCE[0]}")" |
  sha256sum | cut -c1-12)
prefix=$cache/wine-${version%~repack}-$suite-$key
stamp="$recipe $key"

cache_claim "$cache" "wine-" "$key" "$prefix" "$stamp" usr/bin/wine root

mirror=${PCALC_DEBIAN_MIRROR:-$(machine_archive "$(. /etc/os-release && echo "$VERSION_CODENAME")")} || true
[[ -n $mirror ]] || fail "no archive in the machine's apt sources; set PCALC_DEBIAN_MIRROR"
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || fail "$tool is missing (the stage installs it)"
done
[[ $(id -u) -eq 0 ]] || fail "making a root needs root"

make_root() {
  local root=$1 log=$2
  # debootstrap mounts /proc and /sys in the root while it installs; in a
  # mount namespace of its own those go with it, even when it fails.
  unshare --mount --propagation private \
    debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; fail "debootstrap $suite from $mirror failed (is $suite there?)"; }
  # A dated snapshot of the archive is as good as its current state, though
  # its Release file is past its date.
  run_in_root "$root" "" "" apt-get -q -o Acquire::Check-Valid-Until=false update >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; fail "apt-get update in the $suite root failed"; }
  local pick
  pick=$(run_in_root "$root" "" "" apt-cache madison wine64 | awk -F' *[|] *' '{ print $2 }' |
    grep -xE "${version//\~/\\~}-[0-9.+~a-z]+" | sort -V | tail -n1) || true
  [[ -n $pick ]] || fail "the archive's $suite has no wine64 $version-*: $(run_in_root "$root" "" "" apt-cache madison wine64)"
  echo "wine10-root: installing ${packages[*]} $pick" >&2
  run_in_root "$root" "" "" env DEBIAN_FRONTEND=noninteractive apt-get -q -y install \
    --no-install-recommends "${packages[@]/%/=$pick}" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; fail "installing Wine in the $suite root failed"; }
  run_in_root "$root" "" "" apt-get clean
  mkdir -p "$root/build"
}

total_start=$SECONDS
work=$(mktemp -d "$cache/.build-wine-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
step "making a $suite root with Wine $version from $mirror"
make_root "$work/root" "$work/root.log"
run_in_root "$work/root" "" "" wine --version >&2
echo "$stamp" >"$work/root/.pcalc-stamp"
mv -T "$work/root" "$prefix"
step_done
echo "wine10-root: root made in $((SECONDS - total_start)) s, $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
