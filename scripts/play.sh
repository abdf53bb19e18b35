#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrova

game=build/release/src/kestrova
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ] \
   && [[ " $* " != *" --headless "* ]]; then
    cat <<MSG
There is no display here, so the game's window cannot open. Run the headless host instead, which reads
JSON commands (one per line) and answers each with one line, for example:

  echo '{"cmd":"step","frames":60}' | $game --headless --data-dir /tmp/kestrova

MSG
    exit 1
fi
exec "$game" "$@"
