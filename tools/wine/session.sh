#!/usr/bin/env bash
# The Wine test session of one build directory: a virtual X display, a private
# Wine prefix with the Chinese locale and the "宋体" font replacement, and one
# persistent wineserver.
#
#   session.sh start BUILD_DIR          start (or reuse) the display and wineserver
#   session.sh exec BUILD_DIR CMD...    run CMD (a Windows .exe or a shell command)
#                                       inside the session's environment
#   session.sh stop BUILD_DIR           end every Wine process of the prefix and the display
#
# The state lives in BUILD_DIR/wine-session; the prefix in BUILD_DIR/wineprefix
# is created once and reused. With --name NAME first, a second session of the
# same build tree (BUILD_DIR/wine-session-NAME, BUILD_DIR/wineprefix-NAME):
# its own display, wineserver and registry, so two tests can run side by side
# without seeing each other's windows. LUMO_WINE_ARCH=win32 in the environment
# gives a 32-bit session (only where a 32-bit Wine is installed).
set -euo pipefail

name=
if [[ ${1:-} == --name ]]; then
  name=${2:?session name}
  shift 2
fi
cmd=${1:?usage: session.sh [--name NAME] start|exec|stop BUILD_DIR [CMD...]}
build=$(cd "${2:?build directory}" && pwd)
shift 2

state=$build/wine-session${name:+-$name}
export WINEPREFIX=$build/wineprefix${name:+-$name}
if [[ ${LUMO_WINE_ARCH:-win64} == win32 ]]; then
  # The 32-bit Wine of the emulated test machine (scripts/vm32/): a 32-bit
  # prefix, as a player's 32-bit Windows.
  export WINELOADER=/usr/lib/wine/wine
  export WINESERVER=/usr/lib/wine/wineserver32
  [[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver64
  export WINEARCH=win32
else
  export WINELOADER=/usr/lib/wine/wine64
  export WINESERVER=/usr/lib/wine/wineserver64
  export WINEARCH=win64
fi
export WINEDEBUG=-all
# No Mono or Gecko install prompts (the tests need neither), and no debugger
# that would hold a crashed test until its time-out.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
export FONTCONFIG_FILE=$state/fonts.conf

write_fontconfig() {
  # Wine anti-aliases the Song face unless fontconfig says otherwise; with
  # anti-aliasing off every glyph pixel has exactly the text colour.
  cat > "$state/fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
XML
}

display_alive() {
  [[ -f $state/xvfb.pid ]] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

start_display() {
  if display_alive; then
    return
  fi
  rm -f "$state/display" "$state/xvfb.pid"
  # -displayfd picks a free display number, so parallel builds never collide.
  # Detached, with no inherited output: a test runner waits for its pipes.
  setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
       3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! > "$state/xvfb.pid"
  for _ in $(seq 1 100); do
    [[ -s $state/display ]] && return
    sleep 0.1
  done
  echo "session.sh: Xvfb did not start (see $state/xvfb.log)" >&2
  exit 1
}

use_display() {
  export DISPLAY=":$(tr -d '[:space:]' < "$state/display")"
}

create_prefix() {
  [[ -f $WINEPREFIX/.lumo-ready ]] && return
  rm -rf "$WINEPREFIX"
  "$WINELOADER" wineboot -i >"$state/wineboot.log" 2>&1
  "$WINESERVER" -w
  # REGEDIT4 files are read in the ANSI code page (936 here): write GBK.
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"宋体"="AR PL UMing CN"\r\n"SimSun"="AR PL UMing CN"\r\n"NSimSun"="AR PL UMing CN"\r\n' \
    | iconv -f UTF-8 -t GBK > "$state/fonts.reg"
  "$WINELOADER" regedit /S "$(winepath_of "$state/fonts.reg")" >>"$state/wineboot.log" 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.lumo-ready"
}

winepath_of() {
  # Wine maps the Unix root to drive Z:.
  printf 'Z:%s' "${1//\//\\}"
}

case $cmd in
  start)
    mkdir -p "$state"
    write_fontconfig
    start_display
    use_display
    create_prefix
    # One persistent wineserver for the whole run: each test starts faster.
    if ! "$WINESERVER" -k0 2>/dev/null; then
      setsid "$WINESERVER" -p </dev/null >"$state/wineserver.log" 2>&1
      # Wine's own services start with the first program and keep its output
      # handles: start them here, detached, so no test runner waits on them.
      setsid "$WINELOADER" wineboot </dev/null >>"$state/wineserver.log" 2>&1
    fi
    echo "wine session ready on $DISPLAY, prefix $WINEPREFIX"
    ;;
  exec)
    if ! display_alive; then
      echo "session.sh: no session in $build; run 'session.sh start' first" >&2
      exit 1
    fi
    use_display
    if [[ ${1:-} == *.exe ]]; then
      exec "$WINELOADER" "$@"
    fi
    exec "$@"
    ;;
  stop)
    if [[ -d $WINEPREFIX ]]; then
      "$WINESERVER" -k 2>/dev/null || true
      "$WINESERVER" -w 2>/dev/null || true
    fi
    if [[ -f $state/xvfb.pid ]]; then
      pid=$(cat "$state/xvfb.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    echo "wine session stopped"
    ;;
  *)
    echo "usage: session.sh [--name NAME] start|exec|stop BUILD_DIR [CMD...]" >&2
    exit 2
    ;;
esac
