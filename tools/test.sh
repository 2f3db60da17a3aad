#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: C++ units, UI units, end to end.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$kok/tools/kur.sh"
# shellcheck source=tools/ortam.sh
source "$kok/tools/ortam.sh"
"$kok/tools/derle.sh"
derleme="${TSVDL_DERLEME:-$kok/build}"
# Inside a private D-Bus session with its own keyring: the credential-store tests use it for real.
"$kok/tools/anahtarlik.sh" ctest --test-dir "$derleme" --output-on-failure -j "${TSVDL_ISLER:-$(nproc)}" "$@"

# The fuzz targets (clang, libFuzzer), each for a fixed time from its committed corpus.
fuzz_derleme="${TSVDL_FUZZ_DERLEME:-$kok/build-fuzz}"
if grep -q '^tsvdl_fuzz(' "$kok/fuzz/CMakeLists.txt"; then
  cmake -S "$kok/fuzz" -B "$fuzz_derleme" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
  cmake --build "$fuzz_derleme"
  ctest --test-dir "$fuzz_derleme" --output-on-failure -j "${TSVDL_ISLER:-$(nproc)}"
fi
