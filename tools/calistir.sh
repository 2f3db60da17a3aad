#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts it.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$kok/tools/kur.sh"
"$kok/tools/derle.sh" tessaravondel
# shellcheck source=tools/ortam.sh
source "$kok/tools/ortam.sh"
if [[ $(id -u) -eq 0 ]]; then
  # Chromium refuses to run its sandbox as root; the web engine must be told to run without it.
  export QTWEBENGINE_DISABLE_SANDBOX=1
  echo "[calistir] running as root: the web engine's sandbox is off (QTWEBENGINE_DISABLE_SANDBOX=1); run as an ordinary user to keep it." >&2
fi
exec "${TSVDL_DERLEME:-$kok/build}/tessaravondel" "$@"
