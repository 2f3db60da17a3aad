#!/usr/bin/env python3
"""Runs tools/test.sh in a small copy of the tree whose tools and build programs only record what
they were asked and answer with a chosen status: the fuzz stage runs whether or not the C++ tests
passed, and the script fails when either stage failed."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# A program on PATH that records its call and exits with the status the case chose: ctest answers
# for the fuzz build when called with its folder.
CTEST = """#!/bin/sh
echo "ctest $*" >> "$KAYIT"
case "$*" in *"$TSVDL_FUZZ_DERLEME"*) exit "$FUZZ_DURUMU" ;; esac
exit "$CTEST_DURUMU"
"""
CMAKE = """#!/bin/sh
echo "cmake $*" >> "$KAYIT"
case "$*" in *--build*"$TSVDL_FUZZ_DERLEME"*) exit "$FUZZ_DERLEME_DURUMU" ;; esac
exit 0
"""

# (C++ tests' status, fuzz build's status, fuzz tests' status, should the fuzz tests run, should
# the script fail)
DURUMLAR = [
    (0, 0, 0, True, False),
    (8, 0, 0, True, True),
    (0, 0, 8, True, True),
    (8, 0, 8, True, True),
    (0, 1, 0, False, True),
]


def calistir(ctest, fuzz_derleme, fuzz, kok):
    kayit = kok / "kayit"
    kayit.unlink(missing_ok=True)
    ortam = dict(os.environ,
                 PATH=f"{kok / 'bin'}:{os.environ['PATH']}",
                 KAYIT=str(kayit),
                 CTEST_DURUMU=str(ctest), FUZZ_DERLEME_DURUMU=str(fuzz_derleme), FUZZ_DURUMU=str(fuzz),
                 TSVDL_DERLEME=str(kok / "build"), TSVDL_FUZZ_DERLEME=str(kok / "build-fuzz"))
    r = subprocess.run(["bash", str(kok / "tools" / "test.sh")], env=ortam, capture_output=True, text=True)
    return r.returncode, kayit.read_text() if kayit.exists() else ""


def main():
    betik = Path(sys.argv[1])
    hatalar = []
    with tempfile.TemporaryDirectory() as gecici:
        kok = Path(gecici)
        (kok / "tools").mkdir()
        (kok / "bin").mkdir()
        (kok / "fuzz").mkdir()
        shutil.copy(betik, kok / "tools" / "test.sh")
        for ad, govde in [("kur.sh", "exit 0\n"), ("derle.sh", "exit 0\n"), ("ortam.sh", ""),
                          ("anahtarlik.sh", 'exec "$@"\n')]:
            (kok / "tools" / ad).write_text("#!/bin/sh\n" + govde)
            (kok / "tools" / ad).chmod(0o755)
        for ad, govde in [("ctest", CTEST), ("cmake", CMAKE)]:
            (kok / "bin" / ad).write_text(govde)
            (kok / "bin" / ad).chmod(0o755)
        (kok / "fuzz" / "CMakeLists.txt").write_text("tsvdl_fuzz(ornek ornek.cpp)\n")

        for ctest, fuzz_derleme, fuzz, fuzz_kosmali, basarisiz in DURUMLAR:
            durum, kayit = calistir(ctest, fuzz_derleme, fuzz, kok)
            adi = f"C++ tests {ctest}, fuzz build {fuzz_derleme}, fuzz tests {fuzz}"
            fuzz_kostu = f"--test-dir {kok / 'build-fuzz'}" in kayit
            if f"--test-dir {kok / 'build'} " not in kayit:
                hatalar.append(f"{adi}: the C++ tests did not run")
            if fuzz_kostu != fuzz_kosmali:
                hatalar.append(f"{adi}: the fuzz tests {'did not run' if fuzz_kosmali else 'ran'}")
            if (durum != 0) != basarisiz:
                hatalar.append(f"{adi}: the script exited {durum}")
    for h in hatalar:
        print(h)
    if hatalar:
        sys.exit(1)


if __name__ == "__main__":
    main()
