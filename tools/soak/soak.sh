#!/usr/bin/env bash
# make soak: the game played headless for a long time, its resident memory logged each minute.
# Runs of `--autoplay all` (every level rebuilt through the touch path) alternate with free
# games (tools/soak/free-game.txt: free play from home, blocks dropped until the tower falls),
# after a first run that answers the questions, all on one data folder, so saves, preferences, the analytics log and the local ranking keep
# growing as a long-playing child's would.
#   tools/soak/soak.sh <game binary> <output folder> [seconds, default 3600]
# Writes <output>/memory.csv (minute, run, phase, resident MB of the running game),
# <output>/runs.csv (run, phase, exit status, wall seconds, peak resident MB) and the game logs.
# Fails when a run fails or a game crashes.
set -uo pipefail
game=$(realpath "$1")
out=$2
seconds=${3:-3600}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/data" "$out/cache" "$out/logs"
out=$(realpath "$out")
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
echo "minute,run,phase,rss_mb" > "$out/memory.csv"
echo "run,phase,status,seconds,peak_rss_mb" > "$out/runs.csv"
: > "$out/current"

# Once a minute: the resident memory of whichever game run is going on.
sample() {
    local minute=0 pid run phase rss
    while sleep 60; do
        minute=$((minute + 1))
        read -r pid run phase < "$out/current" || continue
        rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null)
        echo "$minute,$run,$phase,${rss:-0}" >> "$out/memory.csv"
    done
}
sample &
sampler=$!
trap 'kill $sampler 2>/dev/null' EXIT

# One run of the game; its peak memory comes from /proc while it runs (VmHWM).
play() {
    local run=$1 phase=$2 started peak=0 hwm status
    shift 2
    started=$(date +%s)
    "$game" --headless --data-dir "$out/data" --cache-dir "$out/cache" --rank-url "" --seed "$run" "$@" \
        > "$out/logs/$run-$phase.log" 2>&1 &
    local pid=$!
    echo "$pid $run $phase" > "$out/current"
    while kill -0 "$pid" 2>/dev/null; do
        hwm=$(awk '/^VmHWM:/ {printf "%d", $2 / 1024}' "/proc/$pid/status" 2>/dev/null)
        [[ -n $hwm && $hwm -gt $peak ]] && peak=$hwm
        sleep 1
    done
    wait "$pid"
    status=$?
    echo "$run,$phase,$status,$(($(date +%s) - started)),$peak" >> "$out/runs.csv"
    return $status
}

failures=0
run=0
play 0 first-run --script "$here/first-run.txt" --frames 480 || failures=$((failures + 1))
deadline=$(($(date +%s) + seconds))
while (($(date +%s) < deadline)); do
    run=$((run + 1))
    play "$run" autoplay --autoplay all || failures=$((failures + 1))
    (($(date +%s) < deadline)) || break
    play "$run" free --script "$here/free-game.txt" --frames 5400 || failures=$((failures + 1))
done
kill $sampler 2>/dev/null
echo "soak: $run rounds, $failures failed runs; memory each minute in $out/memory.csv, runs in $out/runs.csv"
awk -F, 'NR > 1 {print "  minute " $1 ": run " $2 " " $3 " " $4 " MB"}' "$out/memory.csv"
((failures == 0))
