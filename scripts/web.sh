#!/usr/bin/env bash
# Installs what is needed, builds the browser edition into build-web/ (the
# desktop generators of its pictures and sounds, and the score server, into
# build/) and serves it with local scores at http://127.0.0.1:8480/play/
# (Ctrl+C ends it). The scores go to $XDG_DATA_HOME/rotarix/scores.db, as
# the desktop game's do.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DROTARIX_TESTS=OFF -DROTARIX_BENCH=OFF
cmake --build build --target installation_data rotarix-score-server
bash scripts/web_build.sh build-web build
data_home=${XDG_DATA_HOME:-$HOME/.local/share}/rotarix
mkdir -p "$data_home"
echo "Rotarix in the browser: http://127.0.0.1:8480/play/"
exec build/rotarix-score-server --listen 127.0.0.1 --port 8480 --db "$data_home/scores.db" --web-root build-web/play
