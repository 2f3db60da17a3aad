#!/usr/bin/env bash
# Configures and builds everything (the UI is built and embedded by the same build).
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
derleme="${TSVDL_DERLEME:-$kok/build}"
cmake -S "$kok" -B "$derleme" -G Ninja -DCMAKE_BUILD_TYPE="${TSVDL_DERLEME_TURU:-RelWithDebInfo}" >/dev/null
cmake --build "$derleme"
