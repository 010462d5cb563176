#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Tovu.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOVU_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target tovu
exec build/release/src/tovu "$@"
