#!/usr/bin/env bash
# The side-by-side with a peer: this game playing room_jungle and the SuperTux
# package from Debian playing its first level, each in a 960 x 540 window on
# its own Xvfb screen for 20 s, with no sound device, wrapped in the same
# /usr/bin/time -v; RUNS runs each (5), medians. Prints both sides and the
# three ratios: CPU as a share of one core, peak memory (RSS), and the first
# visible frame after launch (seen from outside by bench/first_frame.c).
#
#   bench/peer.sh            (builds nothing: run `make build` first)
#   RUNS=3 SECONDS_PER_RUN=10 bench/peer.sh
#   PEER=none bench/peer.sh  (only this game's side, to compare its own builds
#                             or CORESHARD_PRESENT=surface|renderer)
#
# What it needs and lacks (supertux, xvfb, time, a C compiler and Xlib's
# headers) it installs through apt-get, as root or with sudo.
set -euo pipefail

RUNS=${RUNS:-5}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-20}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=${GAME:-$ROOT/build/release/src/app/coreshard}
GAME_ROOM=room_jungle
PEER_SIDE=${PEER:-supertux}
PEER=/usr/games/supertux2
PEER_LEVEL=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl
# The game sizes its window to the largest whole scale that fits the screen
# less room for the window's frame: on this screen that is 2, 960 x 540.
SCREEN=1024x600x24
WINDOW=960x540

need=()
[ "$PEER_SIDE" = none ] || [ -x "$PEER" ] || need+=(supertux)
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x /usr/bin/time ] || need+=(time)
command -v cc >/dev/null || need+=(gcc)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}" >/dev/null
fi
if [ ! -x "$GAME" ]; then
  echo "peer.sh: $GAME is missing; run make build first" >&2
  exit 2
fi

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
cc -O2 -o "$WORK/first_frame" "$ROOT/bench/first_frame.c" -lX11

# A fresh black screen for every run, so that the first frame is the first
# thing on it.
start_screen() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -br -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
}
stop_screen() {
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  : >"$WORK/display"
}

# One run: prints "cpu_percent peak_rss_kb first_frame_s".
run_one() {
  local side=$1
  start_screen
  local cmd
  if [ "$side" = game ]; then
    mkdir -p "$WORK/save"
    cmd=("$GAME" --room "$GAME_ROOM" --save-dir "$WORK/save"
         --frames $((SECONDS_PER_RUN * 60)))
  else
    mkdir -p "$WORK/peer-user"
    cmd=(timeout -k 5 -s INT "$SECONDS_PER_RUN" "$PEER" --window --geometry "$WINDOW"
         --userdir "$WORK/peer-user" "$PEER_LEVEL")
  fi
  # This machine has no sound device: both run silent.
  "$WORK/first_frame" "$WORK/first" -- /usr/bin/time -v -o "$WORK/time" "${cmd[@]}" \
    >"$WORK/out" 2>&1 || true
  stop_screen
  awk -v first="$(cat "$WORK/first")" '
    /User time \(seconds\)/ { user = $NF }
    /System time \(seconds\)/ { sys = $NF }
    /Elapsed \(wall clock\)/ {
      n = split($NF, p, ":"); wall = 0
      for (i = 1; i <= n; i++) wall = wall * 60 + p[i]
    }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%.1f %d %s\n", 100 * (user + sys) / wall, rss, first }
  ' "$WORK/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sides=(game)
[ "$PEER_SIDE" = none ] || sides+=(peer)
for side in "${sides[@]}"; do
  : >"$WORK/$side.runs"
  for i in $(seq "$RUNS"); do
    run_one "$side" | tee -a "$WORK/$side.runs" | sed "s/^/$side run $i: cpu% rss_kb first_s = /" >&2
  done
done

col() { awk -v c="$2" '{ print $c }' "$WORK/$1.runs" | grep -v none | median; }
if [ "$PEER_SIDE" = none ]; then
  printf "| CPU, share of one core | %.0f %% |\n" "$(col game 1)"
  printf "| peak memory (RSS) | %.0f MB |\n" "$(awk -v k="$(col game 2)" 'BEGIN { print k / 1024 }')"
  printf "| first visible frame after launch | %.2f s |\n" "$(col game 3)"
  exit 0
fi
g_cpu=$(col game 1) p_cpu=$(col peer 1)
g_rss=$(col game 2) p_rss=$(col peer 2)
g_first=$(col game 3) p_first=$(col peer 3)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo "| | Coreshard | SuperTux | ratio |"
echo "|---|---|---|---|"
printf "| CPU, share of one core | %.0f %% | %.0f %% | %s × |\n" "$g_cpu" "$p_cpu" "$(ratio "$g_cpu" "$p_cpu")"
printf "| peak memory (RSS) | %.0f MB | %.0f MB | %s × |\n" "$(ratio "$g_rss" 1024)" \
  "$(ratio "$p_rss" 1024)" "$(ratio "$g_rss" "$p_rss")"
printf "| first visible frame after launch | %.2f s | %.2f s | %s × |\n" "$g_first" "$p_first" \
  "$(ratio "$g_first" "$p_first")"
