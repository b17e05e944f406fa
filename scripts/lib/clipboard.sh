# shellcheck shell=bash
# Sourced by the window stages that put a text on the clipboard as another
# program does: xclip takes it and serves it until another owner comes. They
# set `work` (their folder) and define `fail`; `offer` sets xclip_pid.
#
#   offer TEXT   another program takes the clipboard with TEXT
#   served       waits (3 s at most) until TEXT has been asked for twice, the
#                targets and the text, as Wine asks: a new offer before that
#                would be pasted instead

offer() {
  # shellcheck disable=SC2154  # the stage's folder
  : >"$work/xclip.log"
  printf '%s' "$1" | xclip -verbose -selection clipboard -i >"$work/xclip.log" 2>&1 &
  # shellcheck disable=SC2034  # the stage's, which its clean-up stops
  xclip_pid=$!
  for _ in $(seq 500); do grep -q Waiting "$work/xclip.log" && return; sleep 0.01; done
  fail "xclip did not take the clipboard"
}

served() {
  for _ in $(seq 300); do
    grep -q 'request number 3' "$work/xclip.log" && break
    sleep 0.01
  done
  sleep 0.2
}
