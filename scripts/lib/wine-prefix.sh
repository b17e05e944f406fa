# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine: a fresh prefix
# of their own, in one Wine session, with no log, no offer to download Mono or
# Gecko and nothing written into the home folder (the menu builder would add
# folders there).
#
#   wine_prefix DIR [window]
#       makes the prefix DIR (which must not exist) and exports WINEPREFIX;
#       with "window", for programs with a window on the X display in
#       DISPLAY (which must be there from the start): the fonts a
#       Windows prefix has (Tahoma, MS Sans Serif, Marlett for the title
#       buttons) copied in, as Debian's Wine never looks in
#       /usr/share/wine/fonts, and Wine drawing and placing its windows itself
#       (with no window manager each hide of a top-level window would wait 2 s
#       for one). Prints Wine's messages and fails if the prefix cannot be made.
#   wine_frames own|managed
#       for programs started afterwards: "own", Wine draws each window's frame
#       inside its X window and places it itself (the prefix's setting);
#       "managed", Wine's defaults: a window manager is asked to frame and
#       place the windows (with none on the display they go unframed, and
#       only Windows knows the frames)
#   wine_dpi DPI
#       sets the display scale of the prefix's programs started afterwards
#       (96 is 100 %, 144 is 150 %)
#   wine_end
#       ends the session, for an EXIT trap
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

wine_prefix() {
  local log
  export WINEPREFIX=$1
  mkdir "$WINEPREFIX"
  log=$(mktemp)
  # One session for the whole script, started here: its background processes
  # outlive the first program and would otherwise hold on to its output. They
  # keep the display they start with, which every later window then needs.
  if [[ ${2:-} != window ]]; then
    (unset DISPLAY && wineserver -p && wine wineboot --init) >"$log" 2>&1
  else
    (wineserver -p && wine wineboot --init) >"$log" 2>&1
  fi || {
    cat "$log" >&2
    rm -f "$log"
    return 1
  }
  rm -f "$log"
  [[ ${2:-} == window ]] || return 0
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wine_frames own
}

wine_frames() {
  local flag=N
  [[ $1 == own ]] || flag=Y
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d "$flag" /f >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$flag" /f >/dev/null 2>&1
}

wine_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

wine_end() {
  wineserver -k 2>/dev/null || true
}
