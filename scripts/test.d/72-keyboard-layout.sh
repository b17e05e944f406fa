#!/usr/bin/env bash
# The keyboard under a Russian layout: pcalc under a private Xvfb with the
# layout "us,ru" and NumLock on, real key events sent by key code
# (tests/layout/xkeys.py), once with the us group locked and once with the ru
# group, each time on a fresh window. Every step must show the same display in
# both groups, the one expected: Ctrl+C, Ctrl+V, F1, digits, operators, the
# keypad with its decimal key (a comma in the ru layout), Enter, Esc and
# Backspace; the main keyboard's point, comma and slash, which sit on other
# keys in the ru layout, by their own keys. The display is read through the
# clipboard (Ctrl+C, then xclip). On CI (CI=true) a display that cannot be
# made fails the stage; elsewhere it says SKIPPED.
set -euo pipefail
# shellcheck source=scripts/stage.sh
source "$(dirname "$0")/../stage.sh" x11-xkb-utils xkb-data python3 libx11-6 libxtst6
build=${LAYOUT_BUILD_DIR:-$ROOT/build/layout}
cmake -S "$ROOT" --preset window -B "$build" >/dev/null
cmake --build "$build" -j "$JOBS" --target pcalc xprobe >/dev/null

work=$(mktemp -d)
xvfb_pid='' pcalc_pid='' probe_pid='' xclip_pid=''
source "$ROOT/scripts/xvfb.sh"
cleanup() { stop_and_remove "$work" "$xclip_pid" "$probe_pid" "$pcalc_pid" "$xvfb_pid"; }
trap cleanup EXIT
# Without -noreset the server goes back to its us keymap as soon as
# setxkbmap, its only client, disconnects.
start_private_xvfb "$work" -noreset >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
setxkbmap -layout us,ru
: >"$work/pcalc.log"

xkeys() { /usr/bin/python3 "$ROOT/tests/layout/xkeys.py" "$@"; }
fail() {  # also from inside run_group, whose output is the results
  {
    echo "FAILED: $*"
    echo "pcalc's messages:"
    cat "$work/pcalc.log"
  } >&2
  exit 1
}

# Each step: what it is, the key codes (evdev; codes joined by '+' are held
# together, 50 is Shift), the display it must leave. Between steps the display
# is copied, which ends the number typed.
steps=(
  "Ctrl+C of the first display||' 0 '"
  "KP_1 KP_Decimal KP_5|87 91 84|' 1.5'"
  "KP_Add KP_2 KP_Enter|86 88 104|' 3.5'"
  "1 2 3 Backspace|10 11 12 22|' 12 '"
  "Shift+8 (*) 3 Return|50+17 12 36|' 36 '"
  "- 5 Return|20 14 36|' 31 '"
  "Shift+= (+) 2 Return|50+21 11 36|' 33 '"
  "KP_Divide 3 KP_Enter|106 12 104|' 11 '"
  "KP_Multiply KP_7 KP_8 KP_9 KP_Subtract KP_4 KP_6 KP_Enter|63 79 80 81 82 83 85 104|' 8633 '"
  "Esc|9|' 0 '"
  "Ctrl+V of ' 25 '|37+55|' 25 '"
  "KP_Multiply 4 KP_Enter|63 13 104|' 100 '"
)
# The main keyboard's point, comma and slash, by the keys that type them in
# each group: the comma stays ignored.
declare -A own=(
  [0]="1 . 4|10 60 13|' 1.4'
1 , 4|10 59 13|' 14 '
1 2 / 4 Return|10 11 61 13 36|' 3 '"
  [1]="1 . 4|10 61 13|' 1.4'
1 , 4|10 50+61 13|' 14 '
1 2 / 4 Return|10 11 50+51 13 36|' 3 '"
)

sync_pcalc() {  # after it, pcalc has handled every key sent before
  local reply
  echo sync >&"${PROBE[1]}"
  read -r -t 30 reply <&"${PROBE[0]}" || fail "xprobe ended or did not answer"
  read -r answer _ dialogs _ <<<"$reply"
  [[ $answer == ok ]] || fail "pcalc stopped answering"
}

# shellcheck source=scripts/clipboard.sh
source "$ROOT/scripts/clipboard.sh"

# Runs the steps with GROUP locked on a fresh window; prints one line per
# step, "LABEL|DISPLAY", and last the about windows open after F1.
run_group() {
  local group=$1 line label keys expected text shown fd
  xkeys numlock || fail "NumLock did not lock"
  QT_QPA_PLATFORM=xcb "$build/ui/pcalc" >"$work/pcalc.log" 2>&1 &
  pcalc_pid=$!
  coproc PROBE { exec "$build/tools/xprobe" serve "$pcalc_pid" 10000; }
  # shellcheck disable=SC2153  # set by coproc
  probe_pid=$PROBE_PID
  read -r -t 30 line <&"${PROBE[0]}" || fail "xprobe ended or did not answer"
  read -r answer window _ <<<"$line"
  [[ $answer == window ]] || fail "pcalc's window did not appear"
  timeout 10 xdotool windowfocus --sync "$window" || fail "pcalc's window took no focus"
  sync_pcalc
  while IFS='|' read -r label keys expected; do
    if [[ $label == Ctrl+V* ]]; then
      text=${expected#\'}
      offer "${text%\'}"
    fi
    # shellcheck disable=SC2086  # the key codes are words
    [[ -z $keys ]] || xkeys send "$group" $keys || fail "keys not sent in group $group"
    sync_pcalc
    xkeys send "$group" 37+54 || fail "Ctrl+C not sent in group $group"
    sync_pcalc
    shown=$(timeout 10 xclip -o -selection clipboard) || fail "no display text on the clipboard"
    echo "$label|'$shown'"
  done < <(printf '%s\n' "${steps[@]}" "${own[$group]}")
  xkeys send "$group" 67 || fail "F1 not sent in group $group"
  for _ in $(seq 100); do
    sync_pcalc
    ((dialogs == 0)) || break
    sleep 0.05
  done
  echo "F1: about windows open|$dialogs"
  kill "$pcalc_pid"
  wait "$pcalc_pid" 2>/dev/null || true
  fd=${PROBE[1]}
  exec {fd}>&-
  wait "$probe_pid" 2>/dev/null || true
  pcalc_pid='' probe_pid=''
  if [[ -n $xclip_pid ]]; then
    kill "$xclip_pid" 2>/dev/null || true
    wait "$xclip_pid" 2>/dev/null || true
    xclip_pid=''
  fi
}

# What two keys give in each group tells the layouts apart: the ru group
# must be the Russian one.
us_keys=$(xkeys group 0) || fail "the first group did not lock"
run_group 0 >"$work/us"
ru_keys=$(xkeys group 1) || fail "the second group did not lock: is the layout us,ru?"
run_group 1 >"$work/ru"
echo "$us_keys"
echo "$ru_keys"
[[ $ru_keys == *Cyrillic_ef*KP_Separator ]] || fail "the second group is not the Russian layout"

# The expected column, in the order run_group prints.
{
  printf '%s\n' "${steps[@]}" "${own[1]}" | cut -d'|' -f1,3
  echo "F1: about windows open|1"
} >"$work/expected"
failed=0
printf '%-62s %-12s %-12s %s\n' step expected us ru
while IFS='|' read -r label expected && IFS='|' read -r _ us <&3 && IFS='|' read -r _ ru <&4; do
  mark=''
  [[ $us == "$expected" && $ru == "$expected" ]] || mark='  <-- differs' failed=1
  printf '%-62s %-12s %-12s %s%s\n' "$label" "$expected" "$us" "$ru" "$mark"
done <"$work/expected" 3<"$work/us" 4<"$work/ru"
((failed == 0)) || fail "a key did something else in the ru group than in the us group, or than expected"
echo "Every key did in the ru group what it does in the us group."
