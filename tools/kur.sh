#!/usr/bin/env bash
# Installs what building, running and testing need: Debian packages, then the npm packages of
# the UI and the end-to-end tests from their committed lock files. Safe to run again: it only
# installs what is missing.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

paketler=(
  g++ make python3 cmake ninja-build pkg-config git
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin libgl-dev
  nlohmann-json3-dev libfmt-dev libbrotli-dev libpcre2-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-16 libclang-rt-16-dev
  fonts-dejavu-core
  libsecret-1-dev gnome-keyring dbus-daemon dbus-bin libcurl4-openssl-dev libsodium-dev
  libsqlite3-dev
)

eksik=()
for p in "${paketler[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik+=("$p")
done
if ! command -v node >/dev/null 2>&1; then eksik+=(nodejs); fi

if ((${#eksik[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages; install them as root and run this again:" >&2
    echo "  apt-get install ${eksik[*]}" >&2
    exit 1
  fi
  echo "[kur] apt-get install ${eksik[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${eksik[@]}" >/dev/null
fi

node_ana=$(node -p 'process.versions.node.split(".")[0]')
if ((node_ana < 20)); then
  echo "Node.js 20 or newer is needed (found $(node --version))." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install into that folder.
npm_kur() {
  local dizin="$1"
  local damga="$dizin/node_modules/.kur-damgasi"
  local ozet
  ozet=$(sha256sum "$dizin/package-lock.json" | cut -d' ' -f1)
  if [[ -f "$damga" && "$(cat "$damga")" == "$ozet" ]]; then return; fi
  echo "[kur] npm ci in ${dizin#"$kok"/}"
  (cd "$dizin" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$ozet" >"$damga"
}
# The sidecar's SQLite driver (for the simulated database) builds from source against the Node.js
# headers that Debian's nodejs package installs; node-gyp must not try to download them.
export npm_config_nodedir="${npm_config_nodedir:-/usr}"
npm_kur "$kok/ui"
npm_kur "$kok/tests/e2e"
npm_kur "$kok/sidecar"
