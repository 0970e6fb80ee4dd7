#!/bin/sh
# Runs a command on a desktop of its own, as a user's desktop looks: an X
# server (Xvfb) on a free display, a window manager, and a panel along the
# bottom edge that the work area leaves out. Everything is stopped again
# afterwards; the command's exit status is the script's.
#
#   scripts/xdesktop.sh [-s WIDTHxHEIGHT] [-f SCALE] [-p PANEL_HEIGHT] [-b PANEL_TOOL] [-w WM]
#                       [-m MONITORS] [-e EDGE] [-t] [-T EDGE] command [args]
#
#   -s  screen size in pixels (default 1366x768)
#   -f  Qt's scale factor for the command (QT_SCALE_FACTOR; default 1)
#   -p  height of the panel in pixels (default 40; 0: no panel)
#   -b  the panel program (default build/bin/desktop_panel)
#   -w  the window manager: openbox (default), fluxbox or icewm, each without
#       bars of its own, so that the panel is the only strip left out; or the
#       path of another window manager program (build/bin/desktop_wm, which
#       does not reparent; with -p 0, as it keeps no strips free)
#   -m  monitors the screen is split into, as RandR monitors: a comma-separated
#       list of WIDTHxHEIGHT+X+Y, the first the primary monitor; the screen is
#       as large as they reach (unless -s says otherwise), and each monitor
#       has a panel of its own
#   -e  the edge the panels lie along: bottom (default) or top; with -m, a
#       comma-separated list may give each monitor's (the last for the rest)
#   -t  the window manager shows its own bar as well (fluxbox's toolbar,
#       icewm's task bar, along the bottom of the primary monitor); the
#       command starts once the bar is shown
#   -T  as -t, with the bar along the given edge of the primary monitor:
#       bottom or top
#
# The command runs with DISPLAY set to the new display and
# QT_QPA_PLATFORM=xcb; with -m, DESKTOP_MONITORS is the list of monitors and
# DESKTOP_PANEL the panels' height and edges ("32 top" or "32 bottom,top").
set -e
SIZE=1366x768
SCALE=1
PANEL=40
TOOL="$(dirname "$0")/../build/bin/desktop_panel"
WM=openbox
MONITORS=""
EDGE=bottom
SIZE_GIVEN=""
WM_BAR=""
BAR_EDGE=bottom
while getopts s:f:p:b:w:m:e:tT: opt; do
  case "$opt" in
    s) SIZE="$OPTARG"; SIZE_GIVEN=1 ;;
    f) SCALE="$OPTARG" ;;
    p) PANEL="$OPTARG" ;;
    b) TOOL="$OPTARG" ;;
    w) WM="$OPTARG" ;;
    m) MONITORS="$OPTARG" ;;
    e) EDGE="$OPTARG" ;;
    t) WM_BAR=1 ;;
    T) WM_BAR=1; BAR_EDGE="$OPTARG" ;;
    *) echo "usage: $0 [-s WxH] [-f scale] [-p panel] [-b panel_tool] [-w wm] [-m monitors] [-e edge] [-t] [-T edge] command [args]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "xdesktop: no command" >&2; exit 2; }
case "$WM" in
  openbox|fluxbox|icewm) ;;
  */*) [ -x "$WM" ] || { echo "xdesktop: no window manager program at $WM" >&2; exit 2; } ;;
  *) echo "xdesktop: unknown window manager $WM (openbox, fluxbox, icewm or a path)" >&2; exit 2 ;;
esac
for e in $(echo "$EDGE" | tr ',' ' '); do
  case "$e" in
    bottom|top) ;;
    *) echo "xdesktop: a panel's edge is bottom or top, not $e" >&2; exit 2 ;;
  esac
done
case "$BAR_EDGE" in
  bottom|top) ;;
  *) echo "xdesktop: the window manager's bar lies along the bottom or top, not $BAR_EDGE" >&2; exit 2 ;;
esac
[ -n "$WM_BAR" ] || [ "$BAR_EDGE" = bottom ] || { echo "xdesktop: -T needs a window manager with a bar" >&2; exit 2; }
case "$WM" in
  fluxbox|icewm) ;;
  *) [ -z "$WM_BAR" ] || { echo "xdesktop: $WM shows no bar of its own (-t is for fluxbox or icewm)" >&2; exit 2; } ;;
esac
[ -n "$MONITORS" ] || [ "${EDGE#*,}" = "$EDGE" ] || { echo "xdesktop: one edge without -m" >&2; exit 2; }
NEEDED="Xvfb $WM"
[ -z "$WM_BAR" ] || NEEDED="$NEEDED xwininfo"
if [ -n "$MONITORS" ]; then
  NEEDED="$NEEDED xrandr"
  MONITORS=$(echo "$MONITORS" | tr ',' ' ')
  for m in $MONITORS; do
    echo "$m" | grep -Eq '^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$' ||
      { echo "xdesktop: a monitor is WIDTHxHEIGHT+X+Y, not $m" >&2; exit 2; }
  done
  # The screen reaches as far as the monitors do.
  [ -n "$SIZE_GIVEN" ] || SIZE=$(echo "$MONITORS" | tr ' ' '\n' | awk -F'[x+]' '
    { if ($1 + $3 > w) w = $1 + $3; if ($2 + $4 > h) h = $2 + $4 }
    END { print w "x" h }')
fi
for p in $NEEDED; do
  command -v "$p" >/dev/null 2>&1 || { echo "xdesktop: $p is not installed (scripts/deps.sh)" >&2; exit 2; }
done

TMP=$(mktemp -d "${TMPDIR:-/tmp}/xdesktop.XXXXXX")
XPID=""
WMPID=""
cleanup() {
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  [ -n "$WMPID" ] && wait "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && wait "$XPID" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The X server writes the number of the display it took once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 "${SIZE}x24" -nolisten tcp -noreset 3>"$TMP/display" 2>"$TMP/xvfb.log" &
XPID=$!
i=0
while [ ! -s "$TMP/display" ]; do
  i=$((i + 1))
  if [ $i -gt 200 ] || ! kill -0 "$XPID" 2>/dev/null; then
    echo "xdesktop: Xvfb did not start" >&2
    cat "$TMP/xvfb.log" >&2
    exit 2
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$TMP/display")"
export DISPLAY

# The screen split into monitors, as RandR monitors of the one screen
# (Xvfb has one output; the primary monitor takes it, and is made primary).
if [ -n "$MONITORS" ]; then
  n=0
  for m in $MONITORS; do
    n=$((n + 1))
    w=${m%%x*}; rest=${m#*x}; h=${rest%%+*}
    pos=${m#*+}
    # Sizes in millimetres as at 96 dots an inch.
    geometry="$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$pos"
    output=none
    [ $n -eq 1 ] && output=screen
    if ! xrandr --setmonitor "M$n" "$geometry" "$output" >"$TMP/xrandr.log" 2>&1; then
      echo "xdesktop: xrandr could not set the monitor $m" >&2
      cat "$TMP/xrandr.log" >&2
      exit 2
    fi
  done
  xrandr --output screen --primary >"$TMP/xrandr.log" 2>&1 ||
    { echo "xdesktop: xrandr could not make M1 primary" >&2; cat "$TMP/xrandr.log" >&2; exit 2; }
  DESKTOP_MONITORS=$(echo $MONITORS | tr ' ' ',')
  DESKTOP_PANEL="$PANEL $EDGE"
  export DESKTOP_MONITORS DESKTOP_PANEL
fi

# The window manager with its own configuration folders, not the user's.
mkdir -p "$TMP/config" "$TMP/cache"
case "$WM" in
  openbox)
    XDG_CONFIG_HOME="$TMP/config" XDG_CACHE_HOME="$TMP/cache" openbox --sm-disable >"$TMP/wm.log" 2>&1 &
    ;;
  fluxbox)
    # Without its toolbar (unless -t) and slit, and with empty menus and
    # keys. The configuration is in the folder fluxbox takes as its own:
    # where that is missing, it makes it and writes its defaults over the
    # one it is given.
    mkdir -p "$TMP/.fluxbox"
    for f in menu keys apps; do : >"$TMP/.fluxbox/$f"; done
    {
      if [ -n "$WM_BAR" ]; then
        echo "session.screen0.toolbar.visible: true"
        if [ "$BAR_EDGE" = top ]; then
          echo "session.screen0.toolbar.placement: TopCenter"
        else
          echo "session.screen0.toolbar.placement: BottomCenter"
        fi
        echo "session.screen0.toolbar.onhead: 1"
      else
        echo "session.screen0.toolbar.visible: false"
      fi
      echo "session.screen0.rootCommand:"
      echo "session.menuFile: $TMP/.fluxbox/menu"
      echo "session.keyFile: $TMP/.fluxbox/keys"
      echo "session.appsFile: $TMP/.fluxbox/apps"
      echo "session.configVersion: 13"
    } >"$TMP/.fluxbox/init"
    HOME="$TMP" fluxbox -rc "$TMP/.fluxbox/init" >"$TMP/wm.log" 2>&1 &
    ;;
  icewm)
    # Without its task bar (unless -t).
    mkdir -p "$TMP/icewm"
    echo "ShowTaskBar=${WM_BAR:-0}" >"$TMP/icewm/preferences"
    [ "$BAR_EDGE" != top ] || echo "TaskBarAtTop=1" >>"$TMP/icewm/preferences"
    HOME="$TMP" ICEWM_PRIVCFG="$TMP/icewm" icewm >"$TMP/wm.log" 2>&1 &
    ;;
  *)
    "$WM" >"$TMP/wm.log" 2>&1 &
    ;;
esac
WMPID=$!

# The panel waits for the window manager and returns once the work area
# leaves its strip out.
if [ "$PANEL" -gt 0 ]; then
  if [ ! -x "$TOOL" ]; then
    echo "xdesktop: no panel program at $TOOL (build the target desktop_panel)" >&2
    exit 2
  fi
  # Its output to a file of its own: the panel stays in the background, and
  # whoever reads this script's output would wait for it.
  if [ -n "$MONITORS" ]; then
    edges="$EDGE"
    for m in $MONITORS; do
      edge=${edges%%,*}
      [ "${edges#*,}" = "$edges" ] || edges=${edges#*,}
      if ! "$TOOL" "$PANEL" "$edge" "$m" >"$TMP/panel.log" 2>&1; then
        cat "$TMP/panel.log" "$TMP/wm.log" >&2
        exit 2
      fi
    done
  elif ! "$TOOL" "$PANEL" "$EDGE" >"$TMP/panel.log" 2>&1; then
    cat "$TMP/panel.log" "$TMP/wm.log" >&2
    exit 2
  fi
else
  sleep 1
fi

# The window manager's bar: a shown window at the top of the window tree
# that lies along the primary monitor's edge, at least half as wide as the
# monitor and thin. The command starts once it is there, so that the
# desktop it finds is the whole one.
if [ -n "$WM_BAR" ]; then
  primary=${MONITORS%% *}
  [ -n "$primary" ] || primary="${SIZE}+0+0"
  pw=${primary%%x*}; rest=${primary#*x}; ph=${rest%%+*}
  rest=${rest#*+}; px=${rest%%+*}; py=${rest#*+}
  bar_shown() {
    for w in $(xwininfo -root -children 2>/dev/null | awk -v pw="$pw" -v ph="$ph" -v px="$px" -v py="$py" -v edge="$BAR_EDGE" '
      $1 ~ /^0x/ {
        # 0x400061 "name": ("class" "Class")  WIDTHxHEIGHT+X+Y  +X+Y, the
        # size inside the border, the place of the border.
        split($(NF - 1), g, "x"); split(g[2], p, "+")
        w = g[1]; h = p[1]; x = p[2]; y = p[3]
        if (h > ph / 8 || w < pw / 2 || x + w <= px || x >= px + pw) next
        if (edge == "top" && y <= py + 2 && y + h > py) print $1
        if (edge == "bottom" && y + h >= py + ph - 4 && y < py + ph) print $1
      }'); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    done
    return 1
  }
  i=0
  until bar_shown; do
    i=$((i + 1))
    if [ $i -gt 200 ]; then
      echo "xdesktop: $WM showed no bar along the $BAR_EDGE of the primary monitor" >&2
      cat "$TMP/wm.log" >&2
      exit 2
    fi
    sleep 0.05
  done
fi

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
if [ "$SCALE" != 1 ]; then
  QT_SCALE_FACTOR="$SCALE"
  export QT_SCALE_FACTOR
else
  unset QT_SCALE_FACTOR
fi
set +e
"$@"
status=$?
set -e
exit $status
