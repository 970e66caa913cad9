#!/usr/bin/env bash
# Installs what is needed, builds Rotarix into build/ and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DROTARIX_TESTS=OFF -DROTARIX_BENCH=OFF
cmake --build build --target launcher game rotarix-score-server
exec build/launcher
