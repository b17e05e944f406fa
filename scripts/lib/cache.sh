# shellcheck shell=bash
# Sourced by the scripts that make something once and keep it in a cache
# outside the clone, shared by every clone (windows-qt.sh, wine10-root.sh).
# They set `name`, the word their messages start with, first.
#   fail TEXT...   says what is wrong and ends the script
#   step TEXT...   says what is being done; step_done, how long it took
#   cache_claim CACHE TAG KEY PREFIX STAMP FILE WHAT
#       takes the lock of KEY in CACHE for the rest of the script (a build
#       of KEY under way is waited for) and removes what a killed build of it
#       left (.build-TAGKEY.*); then, if PREFIX is complete (its stamp is
#       STAMP and FILE is in it), prints PREFIX and ends the script. An
#       incomplete PREFIX is removed, and the caller goes on to make WHAT in a
#       temporary folder .build-TAGKEY.XXXXXX of CACHE, which it renames into
#       place once stamped.

# shellcheck disable=SC2154  # the sourcing script's name
fail() {
  echo "$name: $*" >&2
  exit 1
}
step_start=0
step() {
  step_start=$SECONDS
  echo "$name: $*" >&2
}
step_done() { echo "$name:   took $((SECONDS - step_start)) s" >&2; }

cache_claim() {
  local cache=$1 tag=$2 key=$3 prefix=$4 stamp=$5 file=$6 what=$7
  mkdir -p "$cache" || fail "cannot create the cache folder $cache"
  exec 9>"$cache/.lock-$tag$key"
  flock 9 # a second build of the same key waits for the first one, then reuses it
  # Holding the lock, no build of this key runs: a temporary folder of one is
  # what a killed build left (its exit trap never ran), never to be finished.
  rm -rf "$cache/.build-$tag$key".*
  if [[ -f $prefix/.pcalc-stamp && $(cat "$prefix/.pcalc-stamp") == "$stamp" && -e $prefix/$file ]]; then
    echo "$name: reusing $prefix" >&2
    echo "$prefix"
    exit 0
  fi
  if [[ -e $prefix ]]; then
    echo "$name: $prefix is not a complete $what (no matching stamp); making it again" >&2
    rm -rf "$prefix"
  fi
}
