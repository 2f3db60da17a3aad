#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that has its own GNOME Keyring daemon, so tests
# store and read passwords through the real Secret Service without touching the user's keyring.
# The keyring lives in a temporary folder and is unlocked with a random password.
set -euo pipefail
if [[ -z "${TSVDL_ANAHTARLIK:-}" ]]; then
  exec dbus-run-session -- env TSVDL_ANAHTARLIK=1 "$0" "$@"
fi
dizin=$(mktemp -d "${TMPDIR:-/tmp}/tsvdl-anahtarlik-XXXXXX")
trap 'rm -rf "$dizin"' EXIT
mkdir -m 0700 "$dizin/veri" "$dizin/calisma"
parola=$(head -c 24 /dev/urandom | base64)
# The daemon prints the variables a client would need; the session bus is all libsecret uses.
printf '%s' "$parola" | XDG_DATA_HOME="$dizin/veri" XDG_RUNTIME_DIR="$dizin/calisma" \
  gnome-keyring-daemon --unlock --components=secrets >/dev/null
unset parola
"$@"
