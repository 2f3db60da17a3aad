#!/usr/bin/env bash
# Configures and builds (the UI is built and embedded by the same build). With no argument it
# builds everything, tests and benchmarks included; arguments name the targets to build instead.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/ortam.sh
source "$kok/tools/ortam.sh"
derleme="${TSVDL_DERLEME:-$kok/build}"
cmake -S "$kok" -B "$derleme" -G Ninja -DCMAKE_BUILD_TYPE="${TSVDL_DERLEME_TURU:-RelWithDebInfo}" "${tsvdl_onbellek[@]}" >/dev/null
hedefler=()
for h in "$@"; do hedefler+=(--target "$h"); done
cmake --build "$derleme" "${hedefler[@]}"
