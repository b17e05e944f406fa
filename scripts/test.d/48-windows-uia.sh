#!/usr/bin/env bash
# pcalc.exe as a Windows screen reader meets it, under Wine 10 (Debian 13's
# own, in a root of its own kept in a cache: scripts/wine10-root.sh), on a
# private Xvfb, in a fresh Wine prefix, read from another process by a UI
# Automation client (tests/uia/uia_client.c, built with MinGW); the root
# script's cache decisions are checked first, without a root
# (tests/scripts/wine10_root_cache_test.sh):
#   - the tree: every key of ui/keyboard/KeyTable.cpp by its name, with its object
#     name as automation id and the keyboard key that types it as access
#     key (none where it would repeat the name: the digits, the point), and
#     no other button; the display "Дисплей"; the slider
#     "Основание"; the three menus; the status bar, found by its
#     control type, and its summary (Wine 10's client reads no control
#     pattern: the display's number is checked as heard, below);
#   - the summary after each step of a scripted sequence, and the slider's
#     range: 2 and 16 at its ends, as the status bar and the slider's own
#     value changes say;
#   - the focus event of each key, clicked at its centre;
#   - what pcalc raised as notifications for the sequence (1 2 + 3 =, =
#     again, MS, a step of the slider, Целые, a point), read from Wine's
#     trace: Wine 10's client cannot receive them (tests/uia/wine_events.py);
#   - the about window (F1) a Window named by its title, its text named, and
#     nothing raised when its OK has closed it and the main window is
#     active again.
# WINDOWS_UIA_BUILD_DIR sets the build folder; pcalc.exe is the one
# 47-windows-window.sh builds (WINDOWS_WINDOW_BUILD_DIR), built here if it is
# not there. The root is made once (about 40 s here), then reused. Making the
# root and running in it need root; on CI (CI=true) a root or display that
# cannot be had fails the stage, elsewhere it is skipped.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" g++-mingw-w64-x86-64-posix debootstrap python3 xdotool
build=${WINDOWS_UIA_BUILD_DIR:-$ROOT/build/windows-uia}
exe_build=${WINDOWS_WINDOW_BUILD_DIR:-$ROOT/build/windows-window}/pcalc
mkdir -p "$build"

step_start=$SECONDS
took() { echo "    took $((SECONDS - step_start)) s"; step_start=$SECONDS; }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || unavailable "a root to run Wine 10 in needs root (chroot, mounts)"

echo "--- the root script's cache decisions and errors, with debootstrap and apt faked"
bash "$ROOT/tests/scripts/wine10_root_cache_test.sh"
took

echo "--- Wine 10 in a Debian 13 root (scripts/wine10-root.sh)"
root=$("$ROOT/scripts/wine10-root.sh" | tail -n 1) || unavailable "no Debian 13 root with Wine 10"
took

echo "--- pcalc.exe and the UI Automation client"
PCALC_QT_MINGW=$("$ROOT/scripts/windows-qt.sh" | tail -n 1)
export PCALC_QT_MINGW
[[ -f $exe_build/CMakeCache.txt ]] || cmake -S "$ROOT" --preset windows -B "$exe_build" >/dev/null
cmake --build "$exe_build" -j "$JOBS" --target pcalc >/dev/null
cp "$exe_build/ui/pcalc.exe" "$build/pcalc.exe"
x86_64-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror -municode -static \
  -o "$build/uia_client.exe" "$ROOT/tests/uia/uia_client.c" -loleaut32 -lole32 -luser32
# The keys as the program's own table has them: object name, then name.
sed -nE 's/^ *\{Command::k[A-Za-z0-9]+, *"([A-Za-z0-9]+)", *\{[^}]*\}, *(true|false), *"([^"]*)".*/\1\t\3/p' \
  "$ROOT/ui/keyboard/KeyTable.cpp" >"$build/keys.txt"
took

work=$(mktemp -d)
tmp=$work/tmp  # the root's /tmp: the prefix, the wineserver's socket
mkdir -m 1777 "$tmp"
xvfb_pid='' pcalc_pid='' focus_pid='' watch_pid=''
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/root.sh
source "$ROOT/scripts/lib/root.sh"
in_root() { run_in_root "$root" "$tmp" "$build" env DISPLAY="$DISPLAY" WINEPREFIX=/tmp/wine \
  XDG_RUNTIME_DIR=/tmp/xdg WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' "$@"; }
client() { in_root WINEDEBUG=-all wine /build/uia_client.exe "$@"; }
cleanup() {
  [[ -z ${DISPLAY:-} ]] || in_root wineserver -k 2>/dev/null || true
  stop_and_remove "$work" "$focus_pid" "$watch_pid" "$pcalc_pid" "$xvfb_pid"
  if mounted_below "$root" >/dev/null; then
    echo "FAILED: left mounted in the root: $(mounted_below "$root" | tr '\n' ' ')" >&2
    exit 1
  fi
}
trap cleanup EXIT
start_private_xvfb "$work" >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
mkdir -m 700 "$tmp/xdg"

echo "--- a fresh Wine prefix"
in_root WINEDEBUG=-all sh -c 'wine wineboot --init && wineserver -w' >"$work/wineboot.log" 2>&1 ||
  { cat "$work/wineboot.log" >&2; fail "wineboot failed"; }
# As in 47-windows-window.sh: the prefix's fonts, and no window manager.
cp "$root"/usr/share/wine/fonts/* "$tmp/wine/drive_c/windows/Fonts/"
for value in Decorated Managed; do
  in_root WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
done
took

echo "--- the tree, from another process"
title='Интерфейс р-ичного калькулятора'
in_root WINEDEBUG=-all,+uiautomation wine /build/pcalc.exe >/dev/null 2>"$work/trace" &
pcalc_pid=$!
window=''
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
  [[ -n $window ]] && break
  sleep 0.05
done
[[ -n $window ]] || fail "pcalc.exe's window did not appear under Wine 10"
started='0, основание 10, память пуста'
menus=(Правка Настройка Справка)
tree_ok=0
client tree /build/keys.txt "$started" "${menus[@]}" >"$work/tree" || tree_ok=$?
grep -vE '^(centre|access) ' "$work/tree"
((tree_ok != 2)) || fail "the client could not read the window"
# Each key gives the keyboard key that types it as its access key, which a
# reader says as its shortcut; a key that no character types gives none, nor
# does a key whose name the access key would repeat (a digit, the point).
access_ok=1
for row in "BitBtn7" "BitBtn10" "BitBtn26 +" "BitBtn19 -" "BitBtn27" "BitBtn25 Enter" \
  "BitBtn29 Esc" "BitBtn32 Backspace" "BitBtn24" "BitBtn30"; do
  read -r object key <<<"$row"
  got=$(awk -v o="$object" '$1 == "access" && $2 == o { print $3 }' "$work/tree")
  [[ $got == "${key:-}" ]] || {
    echo "FAILED $object's access key is \"$got\", not \"${key:-}\""
    access_ok=0
  }
done
((access_ok)) && echo "ok the keys' access keys"
declare -A centre
while read -r _ object x y; do centre[$object]="$x $y"; done < <(grep '^centre ' "$work/tree")
[[ -n ${centre[TrackBar1]:-} ]] || fail "no slider to step"
took

# The status bar's name each time it changes, as the sequence runs.
client watch 600 >"$work/watch" 2>"$work/watch.err" &
watch_pid=$!
seen=0  # the lines of it that a wait has gone past
# Waits until the status bar says $1 (a whole summary), after what it said
# before.
summary_is() {
  local at
  for _ in $(seq 300); do
    at=$(tail -n +"$((seen + 1))" "$work/watch" | grep -nxF -m1 "$1" | cut -d: -f1) || true
    if [[ -n $at ]]; then
      seen=$((seen + at))
      return
    fi
    sleep 0.05
  done
  echo "FAILED: the status bar never said \"$1\"; it said:" >&2
  sed 's/^/    /' "$work/watch" >&2
  exit 1
}
# Waits until the status bar has kept its name for half a second; prints it.
settled_summary() {
  local before='' now
  for _ in $(seq 100); do
    now=$(wc -l <"$work/watch")
    [[ $now == "$before" ]] && break
    before=$now
    sleep 0.5
  done
  tail -n 1 "$work/watch"
}
timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"
click() { read -r x y <<<"${centre[$1]}" && xdotool mousemove "$x" "$y" click 1 mousemove 0 0; }
# Chooses Целые (1) or Дробные (2), the items of the menu that a click on its
# title opens, by as many steps down.
integer_mode() {
  local x y windows
  read -r x y < <(awk -v t="${menus[1]}" '$1 == "menu" && $2 == t { print $3, $4 }' "$work/tree")
  [[ -n ${y:-} ]] || fail "no menu title \"${menus[1]}\" to click"
  windows=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
  xdotool mousemove "$x" "$y" click 1
  for _ in $(seq 100); do
    (($(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l) > windows)) && break
    sleep 0.05
  done
  # shellcheck disable=SC2046  # one Down a word
  xdotool key $(printf 'Down %.0s' $(seq "$1")) Return mousemove 0 0
}
wheel() { read -r x y <<<"${centre[TrackBar1]}" && xdotool mousemove "$x" "$y" click --repeat "$2" "$1" mousemove 0 0; }

echo "--- the scripted sequence: what pcalc raised as notifications"
summary_is "$started"
xdotool key 1 && summary_is '1, основание 10, память пуста'
xdotool key 2 && summary_is '12, основание 10, память пуста'
xdotool key plus 3 && summary_is '3, плюс, основание 10, память пуста'
xdotool key Return && summary_is '15, основание 10, память пуста'
# "=" again, with nothing pending: the status bar stays, the key is heard.
xdotool key Return
click BitBtn16 && summary_is '15, основание 10, в памяти 15'
# Wheeled, the slider steps without taking the focus: the radix is said.
wheel 4 1 && summary_is '1 4, основание 11, в памяти 15 по основанию 10'
integer_mode 1 &&
  summary_is '1 4, основание 11, целые числа, в памяти 15 по основанию 10'
timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"
xdotool key period
# One notification an event; the +, which changes nothing shown, is heard
# too, and so is the second "=".
expected=(
  "$started"
  "1"
  "12"
  "плюс"
  "3"
  "15"
  "15"
  "в памяти 15"
  "основание 11, 1 4"
  "целые числа"
  "точка недоступна"
)
events() { /usr/bin/python3 "$ROOT/tests/uia/wine_events.py" "$work/trace" "$@"; }
# A refused point changes nothing on the status bar: its notification is
# what is waited for (2 s at most).
for _ in $(seq 40); do
  (($(events | grep -c '^notification ') >= ${#expected[@]})) && break
  sleep 0.05
done
sleep 0.3
sequence_end=$(wc -l <"$work/trace")
echo "Wine's trace of pcalc.exe: $sequence_end lines so far"
events "$sequence_end" | sed -n 's/^notification //p' >"$work/notifications"
printf '4 1 %s\n' "${expected[@]}" >"$work/expected"
echo "raised (kind, processing, text) against what is expected (Other = 4, ImportantMostRecent = 1):"
notifications_ok=0
diff "$work/expected" "$work/notifications" | sed 's/^/    /' && notifications_ok=1
((notifications_ok)) && echo "    every one as expected, in order"
took

echo "--- the slider's range, at its ends"
range_ok=1
for end in "5 2" "4 16"; do
  read -r button radix <<<"$end"
  before=$(events | grep -c '^range ') || true
  wheel "$button" 20
  summary=$(settled_summary)
  values=$(events | sed -n 's/^range //p' | tail -n +"$((before + 1))")
  said="the slider's values $(tr '\n' ' ' <<<"$values")and \"$summary\""
  if [[ $summary == *", основание $radix, "* && $(tail -n 1 <<<"$values") == "$radix" ]] &&
    ! grep -qvxE "$(seq -s '|' 2 16)" <<<"$values"; then
    echo "ok 20 wheel steps end at $radix: $said"
  else
    echo "FAILED 20 wheel steps should end at $radix: $said"
    range_ok=0
  fi
done
took

echo "--- the focus event of each key, clicked at its centre"
# Every key enabled: radix 16, and Дробные for the point.
integer_mode 2 && summary_is 'F, основание 16, в памяти 15 по основанию 10'
timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"
# In the table's order, but for 1/x (BitBtn31), clicked while the display
# holds a number other than 0, so that no box for a division by zero opens.
mapfile -t order < <(cut -f1 "$build/keys.txt" | grep -vx BitBtn31 | sed '/^BitBtn7$/a BitBtn31')
client focus "${#order[@]}" 30 >"$work/focus" 2>"$work/focus.err" &
focus_pid=$!
for _ in $(seq 200); do
  grep -qx ready "$work/focus" && break
  sleep 0.05
done
grep -qx ready "$work/focus" || fail "the client did not listen to focus changes: $(cat "$work/focus")"
for object in "${order[@]}"; do
  click "$object"
  sleep 0.1
done
timeout 40 tail --pid="$focus_pid" -f /dev/null || true
focus_pid=''
for object in "${order[@]}"; do
  printf 'focus %s\t%s\n' "$object" "$(awk -F'\t' -v o="$object" '$1 == o { print $2 }' "$build/keys.txt")"
done >"$work/focus-expected"
focus_ok=0
grep '^focus ' "$work/focus" | diff "$work/focus-expected" - | sed 's/^/    /' && focus_ok=1
((focus_ok)) && echo "ok a focus event from each of the ${#order[@]} keys clicked, in order"
took

echo "--- the about window, and the main window active again"
about_title='О программе'
about_open() { xdotool search --onlyvisible --name "^$about_title\$" >/dev/null 2>&1; }
timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"
xdotool key F1
for _ in $(seq 200); do
  about_open && break
  sleep 0.05
done
about_open || fail "F1 opened no about window"
about_ok=0
client about "$about_title" 'Текст о программе' >"$work/about" && about_ok=1
cat "$work/about"
# Its OK (Tab from its text, then Enter) closes it, and Windows makes the
# main window active again, which says nothing: the state was said at start,
# and an activation's notice would cut off what the next event says.
raised=$(events | grep -c '^notification ') || true
xdotool key Tab Return
for _ in $(seq 100); do
  ! about_open && break
  sleep 0.05
done
! about_open || fail "the about window's OK did not close it"
active=''
for _ in $(seq 50); do
  active=$(client foreground) || true
  [[ $active == "$title" ]] && break
  sleep 0.1
done
[[ $active == "$title" ]] || fail "the main window was not made active again: \"$active\" is"
# Its activation is handled within milliseconds; a second is ample.
sleep 1
activation_ok=0
new_notices=$(events | sed -n 's/^notification //p' | tail -n +"$((raised + 1))")
if [[ -z $new_notices ]]; then
  activation_ok=1
  echo "ok nothing raised when the main window became active again"
else
  echo "FAILED the main window active again raised: $new_notices"
fi
took

in_root wineserver -k 2>/dev/null || true
wait "$pcalc_pid" 2>/dev/null || true
pcalc_pid=''
failed=()
((tree_ok == 0)) || failed+=("the tree")
((access_ok)) || failed+=("the access keys")
((notifications_ok)) || failed+=("the notifications")
((range_ok)) || failed+=("the slider's range")
((focus_ok)) || failed+=("the focus events")
((about_ok)) || failed+=("the about window")
((activation_ok)) || failed+=("the main window's activation")
((${#failed[@]} == 0)) || fail "$(printf '%s; ' "${failed[@]}")see above"
echo "pcalc.exe under Wine 10 read from another process as expected."
