#!/bin/sh
# Rewrites the #include paths of headers that moved when src/platform was split into floors
# (and game/UnownedCommand.h went down to the hub), in the files given or, with none, in every
# C++ file of src/, tests/, bench/ and tools/. It also renames the one call that went away with
# platform/input/InputComponents.h. Safe to run twice. Re-sort an include block it touched by
# hand (or with clang-format) if its order matters to you.
# Usage: tools/house/rewrite-includes.sh [FILE...]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
# old path -> new path, one per line.
MOVES='
platform/app/MainLoop.h platform/MainLoop.h
platform/app/GameWindow.h platform/window/GameWindow.h
platform/render/detail/SdlBackend.h platform/render/SdlBackend.h
platform/render/detail/PlainSdlDraw.h platform/render/PlainSdlDraw.h
platform/app/PrefsSaver.h platform/PrefsSaver.h
platform/input/InputComponents.h platform/input/gestures/GestureComponents.h
game/UnownedCommand.h core/hub/UnownedCommand.h
'
if [ "$#" -eq 0 ]; then
    cd "$root"
    set -- $(git ls-files -- 'src/*' 'tests/*' 'bench/*' 'tools/*' | grep -E '\.(h|hpp|cpp|cc|in)$')
fi
script=$(echo "$MOVES" | while read -r old new; do
    if [ -n "$old" ]; then printf 's|#include "%s"|#include "%s"|;' "$old" "$new"; fi
done)
script="${script}s|RegisterInputComponents()|RegisterGestureComponents()|g;"
for f in "$@"; do
    if [ -f "$f" ]; then sed -i "$script" "$f"; fi
done
