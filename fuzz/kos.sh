#!/usr/bin/env bash
# kos.sh <new-inputs folder> <findings folder> <fuzzer> <arguments...>
# Empties the folder the fuzzer writes new inputs to, so that a run starts from the committed
# corpus alone and takes the same time every time. Findings (crashes) are kept.
set -euo pipefail
yeni="$1" bulgu="$2"
shift 2
rm -rf "$yeni"
mkdir -p "$yeni" "$bulgu"
exec "$@"
