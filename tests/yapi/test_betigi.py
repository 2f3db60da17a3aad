#!/usr/bin/env python3
"""Runs tools/test.sh in a small copy of the tree whose tools and build programs only record what
they were asked and answer with a chosen status: the fuzz stage runs whether or not the C++ tests
passed, and the script fails when either stage failed. Both stages and the end-to-end runner run
as many at once as the process has cores (or TSVDL_ISLER says); the fuzz stage gets the budget
TSVDL_FUZZ_BUTCESI names, none by hand and one from CI's .ci/run."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# A program on PATH that records its call and exits with the status the case chose: ctest answers
# for the fuzz build when called with its folder.
CTEST = """#!/bin/sh
echo "ctest $* e2e=${TSVDL_E2E_ISLER-unset}" >> "$KAYIT"
case "$*" in *"$TSVDL_FUZZ_DERLEME"*) exit "$FUZZ_DURUMU" ;; esac
exit "$CTEST_DURUMU"
"""
CMAKE = """#!/bin/sh
echo "cmake $*" >> "$KAYIT"
case "$*" in *--build*"$TSVDL_FUZZ_DERLEME"*) exit "$FUZZ_DERLEME_DURUMU" ;; esac
exit 0
"""
# The cores of the process, as a pinned run sees them.
NPROC = """#!/bin/sh
echo 2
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


def calistir(ctest, fuzz_derleme, fuzz, kok, betik=("tools", "test.sh"), **ek):
    kayit = kok / "kayit"
    kayit.unlink(missing_ok=True)
    ortam = dict(os.environ,
                 PATH=f"{kok / 'bin'}:{os.environ['PATH']}",
                 KAYIT=str(kayit),
                 CTEST_DURUMU=str(ctest), FUZZ_DERLEME_DURUMU=str(fuzz_derleme), FUZZ_DURUMU=str(fuzz),
                 TSVDL_DERLEME=str(kok / "build"), TSVDL_FUZZ_DERLEME=str(kok / "build-fuzz"))
    for ad in ("TSVDL_ISLER", "TSVDL_E2E_ISLER", "TSVDL_FUZZ_BUTCESI"):
        ortam.pop(ad, None)
    ortam.update(ek)
    r = subprocess.run(["bash", str(kok.joinpath(*betik))], env=ortam, capture_output=True, text=True)
    return r.returncode, kayit.read_text() if kayit.exists() else ""


def satir(kayit, baslangic):
    """The recorded call that begins so, or an empty text."""
    return next((s for s in kayit.splitlines() if s.startswith(baslangic)), "")


def main():
    betik = Path(sys.argv[1])
    hatalar = []
    with tempfile.TemporaryDirectory() as gecici:
        kok = Path(gecici)
        (kok / "tools").mkdir()
        (kok / "bin").mkdir()
        (kok / "fuzz").mkdir()
        shutil.copy(betik, kok / "tools" / "test.sh")
        (kok / ".ci").mkdir()
        shutil.copy(betik.parent.parent / ".ci" / "run", kok / ".ci" / "run")
        for ad, govde in [("kur.sh", "exit 0\n"), ("derle.sh", "exit 0\n"), ("ortam.sh", ""),
                          ("anahtarlik.sh", 'exec "$@"\n')]:
            (kok / "tools" / ad).write_text("#!/bin/sh\n" + govde)
            (kok / "tools" / ad).chmod(0o755)
        for ad, govde in [("ctest", CTEST), ("cmake", CMAKE), ("nproc", NPROC)]:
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

        ctest = f"ctest --test-dir {kok / 'build'} "
        fuzz_cmake = f"cmake -S {kok / 'fuzz'} "
        fuzz_ctest = f"ctest --test-dir {kok / 'build-fuzz'} "
        # (settings, tests at once, end-to-end files at once, the fuzz budget handed to the fuzz build)
        for ayar, isler, e2e, butce in [
            ({}, "2", "2", ""),
            ({"TSVDL_ISLER": "3"}, "3", "3", ""),
            ({"TSVDL_ISLER": "3", "TSVDL_E2E_ISLER": "1"}, "3", "1", ""),
            ({"TSVDL_FUZZ_BUTCESI": "45"}, "2", "2", "45"),
        ]:
            durum, kayit = calistir(0, 0, 0, kok, **ayar)
            adi = f"with {ayar or 'no settings'}"
            if durum != 0:
                hatalar.append(f"{adi}: the script exited {durum}")
            if f"-j {isler} " not in satir(kayit, ctest) or not satir(kayit, ctest).endswith(f" e2e={e2e}"):
                hatalar.append(f"{adi}: the C++ tests ran as {satir(kayit, ctest)!r}, not {isler} at once with {e2e} e2e files")
            if f"-j {isler} " not in satir(kayit, fuzz_ctest) + " ":
                hatalar.append(f"{adi}: the fuzz tests ran as {satir(kayit, fuzz_ctest)!r}, not {isler} at once")
            if (f"-DTSVDL_FUZZ_BUTCESI={butce} " not in satir(kayit, fuzz_cmake) + " "
                    or f"-DTSVDL_FUZZ_ISLER={isler} " not in satir(kayit, fuzz_cmake) + " "):
                hatalar.append(f"{adi}: the fuzz build was configured as {satir(kayit, fuzz_cmake)!r}")

        # CI's entry gives the fuzz stage a budget of some seconds, and a budget of the caller's own wins.
        for ayar, beklenen in [({}, r"[1-9][0-9]*"), ({"TSVDL_FUZZ_BUTCESI": "30"}, "30")]:
            durum, kayit = calistir(0, 0, 0, kok, betik=(".ci", "run"), **ayar)
            if durum != 0 or not re.search(rf"-DTSVDL_FUZZ_BUTCESI={beklenen} ", satir(kayit, fuzz_cmake) + " "):
                hatalar.append(f".ci/run with {ayar or 'no settings'}: exited {durum}, fuzz build {satir(kayit, fuzz_cmake)!r}")
    for h in hatalar:
        print(h)
    if hatalar:
        sys.exit(1)


if __name__ == "__main__":
    main()
