#!/bin/bash
# CPU, start-up time and memory of the desktop program under the SDL driver on a virtual X display
# (Xvfb, 1024x768, so the window opens at 2x scale).
#
#   tools/perf/measure-sdl.sh [PROGRAM]        (default build/release/nomlet2)
#
# Needs Debian's xvfb, xauth, xdotool and x11-apps (xwd). MEASURE_SECONDS changes the 20 s windows,
# MEASURE_DISPLAY the display number, MEASURE_AUDIO the SDL audio driver (default dummy: no sound card
# here, and the dummy output still pulls and mixes the sound; "none" runs without an audio device).
# CPU is user+system time of one core over the window, read from /proc (the sound thread's part shown
# apart), beside /usr/bin/time's figures for the whole run and the X server's own share.
set -euo pipefail

PROGRAM=$(realpath "${1:-build/release/nomlet2}")
HERE=$(dirname "$(realpath "$0")")
SECONDS_EACH=${MEASURE_SECONDS:-20}
DISPLAY_NUMBER=${MEASURE_DISPLAY:-91}
SCALE=2
WORK=$(mktemp -d)
TICKS=$(getconf CLK_TCK)

export DISPLAY=:$DISPLAY_NUMBER
export NOMLET2_HOME=$WORK/home
export NOMLET2_DRIVER=sdl
AUDIO=${MEASURE_AUDIO:-dummy}
if [ "$AUDIO" = none ]; then
    export SDL_AUDIODRIVER=none-at-all # no such driver: the program runs without sound
else
    export SDL_AUDIODRIVER=$AUDIO
fi

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
GAME_TIME=
cleanup() {
    [ -n "$GAME_TIME" ] && kill "$GAME_TIME" 2>/dev/null || true
    kill "$XVFB" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    [ -S /tmp/.X11-unix/X$DISPLAY_NUMBER ] && break
    sleep 0.1
done

# A settled player: the first launch's troubleshooter closed once, under the headless runner.
mkdir -p "$NOMLET2_HOME"
printf 'wait 500\nclick 62150\nwait 500\nquit\n' >"$WORK/seed.txt"
"$PROGRAM" --headless --script "$WORK/seed.txt" >/dev/null 2>&1

cpu_ticks() { # user+system clock ticks of a process
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

audio_ticks() { # the same of the program's sound threads
    local total=0 task
    for task in /proc/"$1"/task/*; do
        grep -q '^SDLAudio' "$task/comm" 2>/dev/null && total=$((total + $(awk '{ print $14 + $15 }' "$task/stat")))
    done
    echo "$total"
}

now() { date +%s.%N; }

# Starts the program under /usr/bin/time; sets GAME (the program's pid) and GAME_WINDOW.
launch() {
    /usr/bin/time -f '%U %S %e %M' -o "$WORK/time.txt" "$PROGRAM" 2>"$WORK/stderr.txt" &
    GAME_TIME=$!
    GAME=
    for _ in $(seq 100); do
        GAME=$(pgrep -P "$GAME_TIME" || true)
        [ -n "$GAME" ] && break
        sleep 0.05
    done
    GAME_WINDOW=$(xdotool search --sync --name '^Nomlet 2$' | head -1)
}

tap() { # emulated-screen coordinates
    xdotool mousemove --window "$GAME_WINDOW" $(($1 * SCALE)) $(($2 * SCALE)) click 1
}

# CPU of the program and of the X server over SECONDS_EACH seconds, while "$@" runs beside.
measure_window() {
    local name=$1
    shift
    local game0 x0 t0 game1 x1 t1 a0 a1
    a0=$(audio_ticks "$GAME")
    game0=$(cpu_ticks "$GAME")
    x0=$(cpu_ticks "$XVFB")
    t0=$(now)
    "$@" &
    local driver=$!
    sleep "$SECONDS_EACH"
    kill "$driver" 2>/dev/null || true
    wait "$driver" 2>/dev/null || true
    game1=$(cpu_ticks "$GAME")
    a1=$(audio_ticks "$GAME")
    x1=$(cpu_ticks "$XVFB")
    t1=$(now)
    awk -v n="$name" -v g=$((game1 - game0)) -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v hz="$TICKS" \
        'BEGIN { s = t1 - t0; printf "%s: program %.2f%% of one core (sound thread %.2f%%), X server %.2f%% (%.1f s)\n", n, 100 * g / hz / s, 100 * a / hz / s, 100 * x / hz / s, s }'
}

finish() {
    kill -TERM "$GAME" 2>/dev/null || true
    wait "$GAME_TIME" || true
    GAME_TIME=
    read -r user sys elapsed rss <"$WORK/time.txt"
    awk -v u="$user" -v s="$sys" -v e="$elapsed" -v m="$rss" \
        'BEGIN { printf "  /usr/bin/time, whole run: user %.2f s, system %.2f s, elapsed %.1f s (%.2f%%), peak memory %.1f MB\n", u, s, e, 100 * (u + s) / e, m / 1024 }'
}

# Menu waiting: splash tapped away, then the ticker runs alone.
menu_idle() { sleep "$SECONDS_EACH"; }

# A player at the keys: a turn every 250 ms, round and round the maze, as a held key each time.
play_input() {
    local keys=(Left Up Right Down Right Up Left Down)
    while :; do
        for key in "${keys[@]}"; do
            xdotool keydown "$key"
            sleep 0.2
            xdotool keyup "$key"
            sleep 0.05
        done
    done
}

echo "sound: $AUDIO; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== main menu with its ticker"
launch
sleep 1
tap 120 160
sleep 1
measure_window "main menu" menu_idle
finish

echo "== playing level 1"
launch
sleep 1
tap 120 160
sleep 1
tap 120 120
# Straight left from the start through the ready pause; captures of the run give the speed.
xdotool keydown Left
captures=()
for i in $(seq 0 19); do
    t=$(now)
    xwd -silent -id "$GAME_WINDOW" -out "$WORK/run$i.xwd"
    captures+=("$t:$WORK/run$i.xwd")
    sleep 0.1
done
xdotool keyup Left
python3 "$HERE/player_speed.py" "$SCALE" "${captures[@]}" | tail -1
measure_window "playing" play_input
finish

echo "== launch to the first presented frame (warm cache)"
firsts=()
cpus=()
for run in 1 2 3 4 5 6; do
    rm -f "$WORK/first.txt"
    t0=$(now)
    NOMLET2_REPORT_FIRST_FRAME=1 /usr/bin/time -f '%M' -o "$WORK/first-time.txt" "$PROGRAM" 2>"$WORK/first.txt" &
    GAME_TIME=$!
    for _ in $(seq 200); do
        grep -q 'first frame presented' "$WORK/first.txt" 2>/dev/null && break
        sleep 0.01
    done
    t1=$(sed -n 's/.*first frame presented at \([0-9.]*\),.*/\1/p' "$WORK/first.txt")
    cpu=$(sed -n 's/.*processor time \([0-9.]*\) ms.*/\1/p' "$WORK/first.txt")
    kill -TERM "$(pgrep -P "$GAME_TIME")" 2>/dev/null || true
    wait "$GAME_TIME" || true
    GAME_TIME=
    # The first run warms the cache and is left out.
    if [ "$run" -gt 1 ]; then
        firsts+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", 1000 * (b - a) }')")
        cpus+=("$cpu")
    fi
done
printf '%s\n' "${firsts[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "first frame: median %s ms (of %s: %s .. %s ms)\n", v[int((NR + 1) / 2)], NR, v[1], v[NR] }'
printf '%s\n' "${cpus[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "  processor time until then: median %s ms\n", v[int((NR + 1) / 2)] }'
echo "  peak memory of the last start: $(awk '{ printf "%.1f MB", $1 / 1024 }' "$WORK/first-time.txt")"
