#!/usr/bin/env python3
"""Configures the fuzz project (fuzz/CMakeLists.txt) in a copy with extra targets added the way a
new one is added, one tsvdl_fuzz(...) line each, and reads the seconds every fuzz test is given:
without a budget each target its own time; with a budget for the whole stage the targets, that
many at a time, fit it, in the same proportion to their own times, never longer than those, at
least a second; a budget that is no number is refused."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# The targets the copy adds, as a developer adds one: (line, name, own seconds).
EKLER = [
    ("tsvdl_fuzz(ek_bir src/cekirdek/utf8.cpp)", "ek_bir", 30),
    ("tsvdl_fuzz(ek_iki KISA src/cekirdek/utf8.cpp src/cekirdek/metin.cpp)", "ek_iki", 15),
    ("tsvdl_fuzz(ek_uc KISA src/cekirdek/taban64.cpp)", "ek_uc", 15),
]


def sureler(kaynak, derleme, *ayarlar):
    """The seconds of each fuzz test, by target, or the configure's error output."""
    r = subprocess.run(["cmake", "-S", str(kaynak), "-B", str(derleme), "-G", "Ninja",
                        "-DCMAKE_CXX_COMPILER=clang++-16", *ayarlar], capture_output=True, text=True)
    if r.returncode != 0:
        return None, r.stdout + r.stderr
    liste = subprocess.run(["ctest", "--test-dir", str(derleme), "-N", "-V"], capture_output=True, text=True,
                           check=True).stdout
    bulunan = {}
    for ad, sure in re.findall(r"/(\w+)_fuzz\" \"-max_total_time=(\d+)\"", liste):
        bulunan[ad] = int(sure)
    return bulunan, liste


def main():
    fuzz = Path(sys.argv[1]).resolve()
    kok = fuzz.parent
    hatalar = []
    with tempfile.TemporaryDirectory() as gecici:
        g = Path(gecici)
        kopya = g / "fuzz"
        kopya.mkdir()
        (g / "src").symlink_to(kok / "src")
        metin = (fuzz / "CMakeLists.txt").read_text()
        (kopya / "CMakeLists.txt").write_text(metin + "".join(f"{satir}\n" for satir, _, _ in EKLER))
        for dosya in fuzz.iterdir():
            if dosya.name != "CMakeLists.txt":
                (kopya / dosya.name).symlink_to(dosya)
        for _, ad, _ in EKLER:
            (kopya / f"{ad}_fuzz.cpp").write_text("")

        # The targets' own times: every line of the file, KISA ones at the short time.
        kendi = {}
        for satir in metin.splitlines():
            m = re.match(r"tsvdl_fuzz\((\w+)(\s+KISA)?[\s)]", satir)
            if m:
                kendi[m.group(1)] = 15 if m.group(2) else 30
        for _, ad, sure in EKLER:
            kendi[ad] = sure

        derleme = g / "derleme"
        bulunan, cikti = sureler(kopya, derleme, "-DTSVDL_FUZZ_BUTCESI=", "-DTSVDL_FUZZ_ISLER=")
        if bulunan != kendi:
            hatalar.append(f"without a budget: {bulunan} instead of {kendi}\n{cikti}")

        toplam = sum(kendi.values())
        # (budget, targets at once): one that fits every target's own time leaves them as they are
        for butce, isler in [(60, 2), (45, 3), (toplam, 1), (toplam * 2, 2), (1, 2)]:
            bulunan, cikti = sureler(kopya, derleme, f"-DTSVDL_FUZZ_BUTCESI={butce}", f"-DTSVDL_FUZZ_ISLER={isler}")
            adi = f"budget {butce} s, {isler} at a time"
            if bulunan is None or set(bulunan) != set(kendi):
                hatalar.append(f"{adi}: targets {sorted(bulunan or [])} instead of {sorted(kendi)}\n{cikti}")
                continue
            pay = min(1.0, butce * isler / toplam)
            for ad, sure in bulunan.items():
                if sure > kendi[ad]:
                    hatalar.append(f"{adi}: {ad} gets {sure} s, more than its own {kendi[ad]} s")
                if sure < 1:
                    hatalar.append(f"{adi}: {ad} gets {sure} s")
                if abs(sure - max(1, kendi[ad] * pay)) >= 1:
                    hatalar.append(f"{adi}: {ad} gets {sure} s, not its share of {kendi[ad] * pay:.1f} s")
            if pay * min(kendi.values()) >= 1 and sum(bulunan.values()) > butce * isler:
                hatalar.append(f"{adi}: {sum(bulunan.values())} s of fuzzing do not fit {butce * isler} s")

        for yanlis in ["yarim", "-5", "1.5"]:
            bulunan, cikti = sureler(kopya, derleme, f"-DTSVDL_FUZZ_BUTCESI={yanlis}", "-DTSVDL_FUZZ_ISLER=2")
            if bulunan is not None or "TSVDL_FUZZ_BUTCESI is a number of seconds" not in cikti:
                hatalar.append(f"budget {yanlis!r} was not refused: {bulunan}")
        shutil.rmtree(derleme, ignore_errors=True)
    for h in hatalar:
        print(h)
    if hatalar:
        sys.exit(1)


if __name__ == "__main__":
    main()
