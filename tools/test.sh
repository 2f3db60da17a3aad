#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: C++ units, UI units, end to end.
set -euo pipefail
kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$kok/tools/kur.sh"
# shellcheck source=tools/ortam.sh
source "$kok/tools/ortam.sh"
"$kok/tools/derle.sh"
derleme="${TSVDL_DERLEME:-$kok/build}"
# Tests run at once: the cores this process may use (nproc reads the affinity mask, so a run
# pinned to two cores runs two). The end-to-end runner takes as many files at once.
isler="${TSVDL_ISLER:-$(nproc)}"
export TSVDL_E2E_ISLER="${TSVDL_E2E_ISLER:-$isler}"
# Inside a private D-Bus session with its own keyring: the credential-store tests use it for real.
# A failure here still lets the fuzz stage run, so a red run shows both results.
ctest_durumu=0
"$kok/tools/anahtarlik.sh" ctest --test-dir "$derleme" --output-on-failure -j "$isler" "$@" ||
  ctest_durumu=$?

# The fuzz targets (clang, libFuzzer), each for a fixed time from its committed corpus, or for
# its share of TSVDL_FUZZ_BUTCESI seconds for the whole stage when that is set (CI sets it).
fuzz_derleme="${TSVDL_FUZZ_DERLEME:-$kok/build-fuzz}"
fuzz_durumu=0
if grep -q '^tsvdl_fuzz(' "$kok/fuzz/CMakeLists.txt"; then
  { cmake -S "$kok/fuzz" -B "$fuzz_derleme" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 "${tsvdl_onbellek[@]}" \
      -DTSVDL_FUZZ_BUTCESI="${TSVDL_FUZZ_BUTCESI:-}" -DTSVDL_FUZZ_ISLER="$isler" >/dev/null &&
    cmake --build "$fuzz_derleme" &&
    ctest --test-dir "$fuzz_derleme" --output-on-failure -j "$isler"; } || fuzz_durumu=$?
fi
if ((ctest_durumu)); then exit "$ctest_durumu"; fi
exit "$fuzz_durumu"
