#!/bin/bash
# Runs a long headless scripted game and samples its resident memory every 2 s.
# Usage: bench/long_run/rss_watch.sh BUILD_DIR FRAMES SCRIPT OUT
# Writes "seconds game_minutes rss_kB" lines to OUT: a frame is written to a folder next to
# OUT every 3600 frames (one game minute), so their count tells the game minute reached.
set -eu
build=$1 frames=$2 script=$3 out=$4
shots="$out.minutes" data="$out.data"
rm -rf "$shots" "$data"; mkdir -p "$shots" "$data"; : > "$out"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/quorvel" --headless --draw-every-frame --frames "$frames" \
    --data-dir "$data" --script "$script" --screenshot-every 3600 "$shots" > "$out.log" 2>&1 &
pid=$!
start=$(date +%s.%N)
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
    echo "$(echo "$(date +%s.%N) - $start" | bc) $(ls "$shots" | wc -l) $rss" >> "$out"
    sleep 2
done
wait "$pid"
