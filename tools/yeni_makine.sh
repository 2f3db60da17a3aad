#!/usr/bin/env bash
# Tries the README's two commands as a new user would: a fresh Debian 12 root (debootstrap
# minbase, with nothing added but git), a clone of this repository's HEAD, then tools/test.sh, then
# tools/calistir.sh started headless, waited for until its page is up, and asked to end with
# SIGTERM (it must exit with code 0). Run by hand, as root; it downloads about 1.5 GB of Debian
# packages and needs about 6 GB in the target folder.
#   tools/yeni_makine.sh [folder]     (default: /var/tmp/tsvdl-yeni-makine, made anew)
#   TSVDL_CEKIRDEKLER=0,1 pins the runs to those cores (taskset), as a 2-core machine would be.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
hedef="${1:-/var/tmp/tsvdl-yeni-makine}"
[[ $(id -u) -eq 0 ]] || { echo "run as root (debootstrap and chroot need it)" >&2; exit 1; }
command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap >/dev/null; }

ayna=$(sed -n 's/^URIs: *\(http[^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
ayna="${ayna:-http://deb.debian.org/debian}"

baglar=()
temizle() {
  local i
  for ((i = ${#baglar[@]} - 1; i >= 0; i--)); do umount -l "${baglar[i]}" 2>/dev/null || true; done
}
trap temizle EXIT
bagla() { mount "$@"; baglar+=("${!#}"); }

cekirdek=()
[[ -n "${TSVDL_CEKIRDEKLER:-}" ]] && cekirdek=(taskset -c "$TSVDL_CEKIRDEKLER")

if mountpoint -q "$hedef/proc" 2>/dev/null; then echo "$hedef is in use" >&2; exit 1; fi
rm -rf "$hedef"
mkdir -p "$hedef"
echo "[yeni-makine] debootstrap bookworm ($ayna) into $hedef"
bas=$SECONDS
debootstrap --variant=minbase --include=git bookworm "$hedef" "$ayna" >"$hedef.debootstrap.log" 2>&1 \
  || { tail -n 20 "$hedef.debootstrap.log" >&2; exit 1; }
echo "[yeni-makine] root ready in $((SECONDS - bas)) s"

cp /etc/resolv.conf "$hedef/etc/resolv.conf"
bagla -t proc proc "$hedef/proc"
bagla -t sysfs sys "$hedef/sys"
bagla --bind /dev "$hedef/dev"
bagla -t devpts devpts "$hedef/dev/pts"
bagla -t tmpfs tmpfs "$hedef/dev/shm"
bagla -t tmpfs tmpfs "$hedef/tmp"

git clone -q --no-hardlinks "$kok" "$hedef/root/tessaravondel"
icinde() { "${cekirdek[@]}" chroot "$hedef" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "cd /root/tessaravondel && $1"; }

echo "[yeni-makine] tools/test.sh"
bas=$SECONDS
icinde "tools/test.sh" >"$hedef.test.log" 2>&1 || { tail -n 40 "$hedef.test.log" >&2; echo "[yeni-makine] tools/test.sh FAILED" >&2; exit 1; }
test_suresi=$((SECONDS - bas))
grep -E 'tests passed|tests failed' "$hedef.test.log" | tail -n 3

echo "[yeni-makine] tools/calistir.sh (headless)"
port=$((20000 + RANDOM % 20000))
bas=$SECONDS
icinde "QT_QPA_PLATFORM=offscreen QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:$port exec tools/calistir.sh" \
  >"$hedef.calistir.log" 2>&1 &
program=$!
hazir=""
for _ in $(seq 1 600); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then hazir=1; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 1
done
[[ -n "$hazir" ]] || { tail -n 40 "$hedef.calistir.log" >&2; echo "[yeni-makine] the program did not come up" >&2; exit 1; }
calistir_suresi=$((SECONDS - bas))
# The program's own process is the one that listens; the chroot wrapper passes SIGTERM on by exec.
pkill -TERM -f "^$hedef/root/tessaravondel/build/tessaravondel|^/root/tessaravondel/build/tessaravondel" || kill -TERM "$program"
kod=""
for _ in $(seq 1 60); do
  kill -0 "$program" 2>/dev/null || { kod=0; wait "$program" || kod=$?; break; }
  sleep 1
done
if [[ -z "$kod" ]]; then
  pkill -KILL -f "^/root/tessaravondel/build/tessaravondel" || true
  wait "$program" 2>/dev/null || true
  echo "[yeni-makine] the program did not end within 60 s of SIGTERM" >&2
  exit 1
fi
echo "[yeni-makine] program ended with code $kod"
[[ $kod -eq 0 ]] || { tail -n 40 "$hedef.calistir.log" >&2; exit 1; }
echo "[yeni-makine] both commands passed: tools/test.sh ${test_suresi} s, tools/calistir.sh up in ${calistir_suresi} s"
du -sh "$hedef" 2>/dev/null | cut -f1 | sed 's/^/[yeni-makine] disk used by the root: /'
