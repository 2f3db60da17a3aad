#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: C++ units, UI units, end to end.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$kok/tools/kur.sh"
"$kok/tools/derle.sh"
derleme="${TSVDL_DERLEME:-$kok/build}"
ctest --test-dir "$derleme" --output-on-failure -j "$(nproc)" "$@"
