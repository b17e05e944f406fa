#!/usr/bin/env bash
# The window under a storm: a random session of real key and mouse events
# (xdotool, through the X server as a user's would come), with pastes of
# 1 MiB texts that another program (xclip) offers on the clipboard, all under
# a private Xvfb. After every event the script waits until pcalc's event loop
# has come round (two _NET_WM_PINGs, one after the other), so each event is
# handled before the next is sent and a program that stops answering is seen
# at once. At the end the display must hold a consistent text, resident memory
# must be within STORM_MAX_END_KIB of the start, and it must not have grown by
# more than STORM_MAX_GROWTH_KIB from the point where each kind of paste has
# been seen once (the first pastes bring in fallback fonts: a step, not a
# leak) to the end.
#
# Before the storm, a fresh pcalc takes STORM_CLEAR_PASTES pastes of 1 MiB in
# a row, each cleared with Esc; after every clear its resident memory must be
# within STORM_MAX_CLEARED_KIB of what it was before the first paste. The
# storm's events: keys typed (digits, letters, operators, Enter,
# Esc, Backspace, Space, Tab, arrows, page keys, Ctrl+C, Ctrl+V and characters
# the calculator ignores), clicks on the 32 keys, on the slider and anywhere
# in the client area. The menus and F1 are left out: an open menu or the about
# window would take the keys for themselves. The storm opens with a few fixed
# events: slider steps whose base change raises a message box.
#
# The window changes only in answer to input: after every event that opened
# or closed a message box, and after every STORM_IDLE_EVERY-th event, the
# pointer leaves the window (no tool tip comes up) and for a second nothing
# may change in it, nor may a box open or close.
#
#   bash scripts/storm.sh            10000 events, seed 1
#   STORM_EVENTS=2000 STORM_SEED=7 bash scripts/storm.sh
#
# Without Xvfb, xdotool or xclip it prints SKIPPED and exits 0; on CI
# (CI=true) that is a failure, since its memory checks must run there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
events=${STORM_EVENTS:-10000}
seed=${STORM_SEED:-1}
paste_every=${STORM_PASTE_EVERY:-250}
max_growth_kib=${STORM_MAX_GROWTH_KIB:-2048}
idle_every=${STORM_IDLE_EVERY:-100}
max_end_kib=${STORM_MAX_END_KIB:-8192}
clear_pastes=${STORM_CLEAR_PASTES:-4}
max_cleared_kib=${STORM_MAX_CLEARED_KIB:-2048}
build=${STORM_BUILD_DIR:-$root/build/storm}

skip() {
  if [[ ${CI:-} == true ]]; then
    echo "STORM FAILED: $* (on CI the storm must run)" >&2
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 0
}
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null ||
    skip "the storm needs $tool, which is not installed (bash scripts/deps.sh installs it)"
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_BUILD_TESTS=OFF \
  -DPCALC_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target pcalc xprobe >/dev/null
pcalc=$build/ui/pcalc
xprobe=$build/tools/xprobe

work=$(mktemp -d)
xvfb_pid='' pcalc_pid='' xclip_pid='' probe_pid=''
source "$root/scripts/xvfb.sh"
cleanup() { stop_and_remove "$work" "$xclip_pid" "$pcalc_pid" "$probe_pid" "$xvfb_pid"; }
trap cleanup EXIT
start_private_xvfb "$work" || skip "no X display"

# The texts offered for pasting, 1 MiB each: a long number, Cyrillic words,
# printable ASCII at random, and bytes at random (not UTF-8 at all).
mib=1048576
RANDOM=$seed
repeat() { LC_ALL=C awk -v unit="$1" -v n="$2" 'BEGIN {
  s = unit; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }'; }
{ printf ' '; repeat '1234567890.ABCDEF' $((mib - 1)); } >"$work/paste0"
repeat 'Число пи ' $mib >"$work/paste1"
LC_ALL=C awk -v seed="$seed" -v n=$mib 'BEGIN { srand(seed);
  for (i = 0; i < n; i++) printf "%c", 32 + int(rand() * 95) }' >"$work/paste2"
LC_ALL=C awk -v seed="$seed" -v n=$mib 'BEGIN { srand(seed + 1);
  for (i = 0; i < n; i++) printf "%c", 1 + int(rand() * 255) }' >"$work/paste3"

start_pcalc() {
  "$pcalc" >"$work/pcalc.log" 2>&1 &
  pcalc_pid=$!
  coproc PROBE { exec "$xprobe" serve "$pcalc_pid" 10000; }
  probe_pid=$PROBE_PID
  read -r _ window wx wy ww wh <&"${PROBE[0]}"
  menu=$((wh - 292))  # the client area is the bottom 292 rows of the window
}
stop_pcalc() {
  kill "$pcalc_pid" "$probe_pid" 2>/dev/null || true
  wait "$pcalc_pid" "$probe_pid" 2>/dev/null || true
  pcalc_pid='' probe_pid=''
}

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pcalc_pid/status"; }
fail() {
  echo "STORM FAILED: $*" >&2
  echo "pcalc's output:" >&2
  tail -n 20 "$work/pcalc.log" >&2
  exit 1
}

# Waits until pcalc has handled everything sent so far; keeps the keyboard
# focus on its window (without a window manager nobody gives it back when a
# message box closes).
refocused=0
latencies=$work/latencies
sync_pcalc() {
  local reply
  echo sync >&"${PROBE[1]}"
  read -r reply <&"${PROBE[0]}" || fail "the probe ended"
  set -- $reply
  [[ $1 == ok ]] || fail "pcalc stopped answering after event $n ($last)"
  echo "$2 $last" >>"$latencies"
  latency_us=$2
  dialogs=$3
  if [[ $4 == 0 ]]; then
    xdotool windowfocus --sync "$5" 2>/dev/null || true
    refocused=$((refocused + 1))
  fi
}

# Nothing moves for a second with no input.
idle_checks=0
idle_check() {
  local before after
  xdotool mousemove 0 0
  sync_pcalc
  echo look >&"${PROBE[1]}"
  read -r before <&"${PROBE[0]}" || fail "the probe ended"
  sleep 1
  sync_pcalc
  echo look >&"${PROBE[1]}"
  read -r after <&"${PROBE[0]}" || fail "the probe ended"
  [[ $before == "$after" ]] || fail "the window changed with no input in the second after event $n ($last)"
  idle_checks=$((idle_checks + 1))
}

# The 32 keys: left, top, width, height in the client area.
keys=(
  "0 40 81 33" "88 40 49 33" "144 40 49 33"
  "0 80 33 33" "40 80 33 33" "72 80 33 33" "104 80 33 33" "136 80 33 33" "168 80 25 33"
  "0 112 33 33" "40 112 33 33" "72 112 33 33" "104 112 33 33" "136 112 33 33" "168 112 25 33"
  "0 144 33 33" "40 144 33 33" "72 144 33 33" "104 144 33 33" "136 144 33 33" "168 144 25 65"
  "0 176 33 33" "40 176 33 33" "72 176 33 33" "104 176 33 33" "136 176 33 33"
  "0 216 33 33" "32 216 33 33" "64 216 33 33" "96 216 33 33" "128 216 33 33" "160 216 33 33"
)
# Keyboard: what the calculator takes, what moves the focus or the slider,
# and what it must ignore.
typed=(
  0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 a b c d e f A B C D E F
  plus minus asterisk slash period Return Escape BackSpace
  plus minus asterisk slash period Return Escape BackSpace
  space Tab shift+Tab Left Right Up Down Prior Next comma x Cyrillic_ve ctrl+h ctrl+c ctrl+v
)

offer() {  # another program takes the clipboard with a text
  if [[ -n $xclip_pid ]]; then kill "$xclip_pid" 2>/dev/null || true; fi
  : >"$work/xclip.log"
  xclip -quiet -selection clipboard -i "$1" >"$work/xclip.log" 2>&1 &
  xclip_pid=$!
  for _ in $(seq 200); do grep -q Waiting "$work/xclip.log" && return; sleep 0.01; done
  fail "xclip did not take the clipboard"
}

# Paste and clear on a fresh window: what a paste leaves behind once it is
# cleared, first costs (fonts, the allocator's first megabytes) included.
n=0 last=start dialogs=0
: >"$latencies"
start_pcalc
xdotool windowfocus --sync "$window"
sync_pcalc
rss_before=$(rss)
cleared_worst=0
echo "paste and clear: RSS before $rss_before KiB; $clear_pastes pastes of 1 MiB, each cleared with Esc"
for ((i = 0; i < clear_pastes; i++)); do
  offer "$work/paste$((i % 4))"
  last="ctrl+v of 1 MiB (paste$((i % 4)))"
  xdotool key --delay 0 ctrl+v
  sync_pcalc
  pasted=$(($(rss) - rss_before))
  last="Esc after a paste"
  xdotool key --delay 0 Escape
  sync_pcalc
  cleared=$(($(rss) - rss_before))
  ((cleared > cleared_worst)) && cleared_worst=$cleared
  echo "  paste$((i % 4)): $pasted KiB more while shown, $cleared KiB more once cleared" \
    "(Esc handled within ${latency_us} us)"
  # A megabyte shown takes a megabyte: less means the paste did not arrive.
  ((pasted >= 768)) || fail "the paste of paste$((i % 4)) did not reach the display"
  ((cleared <= max_cleared_kib)) ||
    fail "a cleared paste kept $cleared KiB (limit $max_cleared_kib)"
done
stop_pcalc

n=0 last=start dialogs=0 pastes=0 last_paste=''
warm=$((4 * paste_every))  # one paste of each kind
: >"$latencies"
start_pcalc
xdotool windowfocus --sync "$window"
sync_pcalc
rss_start=$(rss)
rss_warm=''
rss_max=$rss_start
start=$(date +%s)
echo "pcalc $pcalc_pid, window $window at $wx,$wy ${ww}x$wh; $events events, seed $seed; RSS at start $rss_start KiB"

# The opening: from radix 11 one step to 12 that the number typed cannot
# take, by a click on the groove near its right end, then by a drag of the
# handle; each box closed with Enter. The handle of position p is about
# 6 + 8.8 * (p - 2) pixels into the slider.
slider_x=$((wx + 56)) slider_y=$((wy + menu + 256 + 12))
opening=(
  "mousemove $((slider_x + 68)) $slider_y click 4"
  "type 1598196A02.9"
  "mousemove $((slider_x + 128)) $slider_y click 1"
  "key Return"
  "mousemove $((slider_x + 68)) $slider_y click 5"
  "type 1598196A02.9"
  "mousemove $((slider_x + 85)) $slider_y mousedown 1"
  "mousemove $((slider_x + 98)) $slider_y"
  "mouseup 1"
  "key Return"
)

while ((n < events)); do
  n=$((n + 1))
  shown=$dialogs
  if ((n <= ${#opening[@]})); then
    last=${opening[n - 1]}
    xdotool $last
  elif ((n % paste_every == paste_every / 2)); then
    last_paste=$work/paste$((pastes % 4))
    offer "$last_paste"
    pastes=$((pastes + 1))
    last="ctrl+v of 1 MiB (${last_paste##*/})"
    xdotool key --delay 0 ctrl+v
  else
    r=$((RANDOM % 100))
    if ((r < 50)); then
      k=${typed[RANDOM % ${#typed[@]}]}
      last="key $k"
      xdotool key --delay 0 "$k"
    elif ((r < 92)); then
      read -r kx ky kw kh <<<"${keys[RANDOM % ${#keys[@]}]}"
      x=$((wx + kx + kw / 2)) y=$((wy + menu + ky + kh / 2))
      last="click $x,$y"
      xdotool mousemove "$x" "$y" click --delay 0 1
    elif ((r < 98)); then  # the slider: a page towards the pointer
      x=$((wx + 56 + RANDOM % 137)) y=$((wy + menu + 256 + RANDOM % 30))
      last="slider click $x,$y"
      xdotool mousemove "$x" "$y" click --delay 0 1
    else  # anywhere in the client area: texts, label, gaps between keys
      x=$((wx + RANDOM % ww)) y=$((wy + menu + RANDOM % 292))
      last="click $x,$y"
      xdotool mousemove "$x" "$y" click --delay 0 1
    fi
  fi
  sync_pcalc
  if ((dialogs != shown || n % idle_every == 0)); then idle_check; fi
  ((n == warm)) && rss_warm=$(rss)
  if ((n % 250 == 0)); then
    now=$(rss)
    ((now > rss_max)) && rss_max=$now
    if ((n % 1000 == 0)); then
      echo "  $n events, $(($(date +%s) - start)) s, RSS $now KiB"
    fi
  fi
done

# The end: close any message box, copy the display and read it as any other
# program would.
for _ in 1 2 3; do
  ((dialogs == 0)) && break
  last="closing a message box"
  xdotool key --delay 0 Escape
  sync_pcalc
done
last="final ctrl+c"
xdotool key --delay 0 ctrl+c
sync_pcalc
xclip -selection clipboard -o >"$work/final" || fail "the display could not be read back"
rss_end=$(rss)
[[ -n $rss_warm ]] || rss_warm=$rss_end
kill -0 "$pcalc_pid" 2>/dev/null || fail "pcalc is gone"

size=$(stat -c %s "$work/final")
if ((size == 0)); then
  fail "the display is empty"
elif ((size <= 17 * 4)) && LC_ALL=C grep -Eqx '[ -][0-9A-F]+( |\.[0-9A-F]*)' "$work/final" &&
  (($(LC_ALL=C.UTF-8 wc -m <"$work/final") <= 17)); then
  verdict="a number text: '$(cat "$work/final")'"
elif cmp -s "$work/final" "$work/paste0" || cmp -s "$work/final" "$work/paste1" ||
  cmp -s "$work/final" "$work/paste2"; then
  verdict="a pasted text, whole ($size bytes)"
elif [[ $last_paste == "$work/paste3" ]] && iconv -f UTF-8 -t UTF-8 "$work/final" >/dev/null 2>&1 &&
  ((size > 17)); then
  verdict="the pasted bytes, made valid UTF-8 ($size bytes)"
else
  fail "the display holds neither a number text nor a pasted text: $(head -c 80 "$work/final" | od -c | head -n 3)"
fi

sort -n "$latencies" -o "$latencies"
count=$(wc -l <"$latencies")
pct() { sed -n "$((($1 * count + 99) / 100))p" "$latencies" | cut -d' ' -f1; }
slowest=$(tail -n 1 "$latencies")
growth=$((rss_end - rss_warm))
end_growth=$((rss_end - rss_start))
echo "events: $n in $(($(date +%s) - start)) s, $pastes pastes of 1 MiB; all answered" \
  "(refocused $refocused times after message boxes)"
echo "idle for a second with nothing changing: after $idle_checks events"
echo "event handled within: median $(pct 50) us, 99% $(pct 99) us, slowest ${slowest%% *} us" \
  "(${slowest#* })"
paste_times=$(grep 'ctrl+v of 1 MiB' "$latencies" | cut -d' ' -f1 | sort -n)
if [[ -n $paste_times ]]; then
  echo "1 MiB paste handled within: median $(sed -n "$((($(wc -l <<<"$paste_times") + 1) / 2))p" \
    <<<"$paste_times") us, slowest $(tail -n 1 <<<"$paste_times") us"
fi
if ((n >= warm)); then
  echo "RSS: start $rss_start KiB, after event $warm $rss_warm KiB, highest sampled $rss_max KiB," \
    "end $rss_end KiB; growth after event $warm: $growth KiB (limit $max_growth_kib)," \
    "over the whole run: $end_growth KiB (limit $max_end_kib)"
else
  echo "RSS: start $rss_start KiB, end $rss_end KiB: $end_growth KiB (limit $max_end_kib)"
fi
echo "final display: $verdict"
echo "paste and clear: at most $cleared_worst KiB kept after a clear (limit $max_cleared_kib)"
((end_growth <= max_end_kib)) ||
  fail "the storm ended $end_growth KiB above its start (limit $max_end_kib)"
if ((events < 2 * warm)); then
  echo "memory growth not judged: a run of $events events is too short (needs $((2 * warm)))"
elif ((growth > max_growth_kib)); then
  fail "memory grew by $growth KiB after event $warm"
fi
echo "STORM PASSED"
