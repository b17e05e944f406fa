# shellcheck shell=bash
# Sourced by the scripts that run programs inside a root made by
# scripts/wine10-root.sh.
#
#   run_in_root ROOT WORK BUILD CMD...
#       runs CMD chrooted into ROOT with /proc and /dev, WORK (if not empty)
#       as its /tmp with the machine's /tmp/.X11-unix inside, so that a
#       private Xvfb's display is there, and BUILD (if not empty) as /build.
#       Given a WORK, the root itself is read-only: runs that share a cached
#       root write only in their own folders. Without one it is being made.
#       The mounts are made in a mount namespace of CMD's own: they are gone
#       when CMD and whatever it left running (a wineserver) have ended, on
#       success, failure or kill alike, and never show outside it. Every call
#       that is given the same WORK shares one /tmp, so one Wine prefix and
#       wineserver there serve programs started by separate calls.
run_in_root() {
  local root=$1 work=$2 build=$3
  shift 3
  [[ -z $work ]] || mkdir -p "$work/.X11-unix"
  # shellcheck disable=SC2016  # expanded by the inner shell
  unshare --mount --propagation private bash -c '
    set -e
    root=$1 work=$2 build=$3
    shift 3
    if [[ -n $work ]]; then
      mount --bind "$root" "$root"
      mount -o remount,bind,ro "$root"
    fi
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    if [[ -n $work ]]; then
      mount --bind "$work" "$root/tmp"
      mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    fi
    [[ -z $build ]] || mount --bind "$build" "$root/build"
    exec chroot "$root" "$@"' run_in_root "$root" "$work" "$build" "$@"
}

# Whether anything is mounted below ROOT where this shell sees it: nothing
# should be, whatever ran in the root and however it ended.
mounted_below() {
  local root=$1
  awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5; found = 1 }
    END { exit !found }' /proc/self/mountinfo
}
