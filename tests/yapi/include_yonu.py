#!/usr/bin/env python3
"""Checks every #include "area/..." under a source folder against the allowed dependencies of the
areas (one line per area: "area: allowed areas..."), written by the build from the same lists
that link the area libraries. An include of an area not allowed, or of an area that has no line,
is an arrow pointing the wrong way: each is printed and the check fails."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.M)


def izinler_oku(yol):
    izin = {}
    for satir in Path(yol).read_text().splitlines():
        if not satir.strip():
            continue
        alan, _, bagimlar = satir.partition(':')
        izin[alan.strip()] = set(bagimlar.split())
    return izin


def denetle(kok, izin):
    hatalar = []
    for dosya in sorted(Path(kok).rglob('*')):
        if dosya.suffix not in ('.cpp', '.hpp', '.h', '.in') or not dosya.is_file():
            continue
        parcalar = dosya.relative_to(kok).parts
        # Files at the top of the tree (the process entry) belong to the area "giris".
        alan = parcalar[0] if len(parcalar) > 1 else 'giris'
        if alan not in izin:
            hatalar.append(f'{dosya}: area "{alan}" has no line in the table')
            continue
        for m in INCLUDE.finditer(dosya.read_text(errors='replace')):
            hedef = m.group(1)
            if hedef != alan and hedef not in izin[alan]:
                satir_no = dosya.read_text(errors='replace')[:m.start()].count('\n') + 1
                hatalar.append(f'{dosya}:{satir_no}: {alan} includes {hedef}/, which it may not')
    return hatalar


def main():
    if len(sys.argv) != 3:
        print('usage: include_yonu.py SOURCE_FOLDER TABLE', file=sys.stderr)
        return 2
    izin = izinler_oku(sys.argv[2])
    hatalar = denetle(sys.argv[1], izin)
    for h in hatalar:
        print(h)
    print(f'{len(izin)} areas checked, {len(hatalar)} wrong arrows')
    return 1 if hatalar else 0


if __name__ == '__main__':
    sys.exit(main())
