#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$kok/tools/kur.sh"
"$kok/tools/derle.sh"
exec "${TSVDL_DERLEME:-$kok/build}/tessaravondel" "$@"
