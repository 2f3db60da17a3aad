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
# A failure here still lets the fuzz stage run, so a red run shows both results.
ctest_durumu=0
"$kok/tools/anahtarlik.sh" ctest --test-dir "$derleme" --output-on-failure -j "${TSVDL_ISLER:-$(nproc)}" "$@" ||
  ctest_durumu=$?

# The fuzz targets (clang, libFuzzer), each for a fixed time from its committed corpus.
fuzz_derleme="${TSVDL_FUZZ_DERLEME:-$kok/build-fuzz}"
fuzz_durumu=0
if grep -q '^tsvdl_fuzz(' "$kok/fuzz/CMakeLists.txt"; then
  { cmake -S "$kok/fuzz" -B "$fuzz_derleme" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 "${tsvdl_onbellek[@]}" >/dev/null &&
    cmake --build "$fuzz_derleme" &&
    ctest --test-dir "$fuzz_derleme" --output-on-failure -j "${TSVDL_ISLER:-$(nproc)}"; } || fuzz_durumu=$?
fi
if ((ctest_durumu)); then exit "$ctest_durumu"; fi
exit "$fuzz_durumu"
