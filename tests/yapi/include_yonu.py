#!/usr/bin/env python3
"""Checks every #include "area/..." under a source folder against the allowed dependencies of the
areas (one line per area: "area: allowed areas..."), written by the build from the same lists
that link the area libraries. An include of an area not allowed, or of an area that has no line,
is an arrow pointing the wrong way: each is printed and the check fails. The source folder is on
the include path, so an area is reached as "area/...", as <area/...> and through "../area/...";
all three are checked."""
import os
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)


def hedef_alan(kok, dosya, alanlar, ayrac, yol):
    """The area an include names, or None for a header outside the tree (a library's, or one of
    the file's own folder)."""
    # A quoted path is looked for beside the including file first, as the compiler does.
    if ayrac == '"' and (yol.startswith(('./', '../')) or (dosya.parent / yol).is_file()):
        tam = Path(os.path.normpath(dosya.parent / yol))
        try:
            parcalar = tam.relative_to(kok).parts
        except ValueError:
            return None
        return parcalar[0] if len(parcalar) > 1 else 'giris'
    ilk, bolu, _ = yol.partition('/')
    if not bolu:
        return None
    # A quoted path is always the tree's; a bracketed one only when it names a folder of it
    # (<fmt/...> and the like are libraries).
    if ayrac == '"' or ilk in alanlar:
        return ilk
    return None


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
    kok = Path(os.path.normpath(Path(kok).resolve()))
    alanlar = {d.name for d in kok.iterdir() if d.is_dir()} | set(izin)
    for dosya in sorted(kok.rglob('*')):
        if dosya.suffix not in ('.cpp', '.hpp', '.h', '.in') or not dosya.is_file():
            continue
        parcalar = dosya.relative_to(kok).parts
        # Files at the top of the tree (the process entry) belong to the area "giris".
        alan = parcalar[0] if len(parcalar) > 1 else 'giris'
        if alan not in izin:
            hatalar.append(f'{dosya}: area "{alan}" has no line in the table')
            continue
        metin = dosya.read_text(errors='replace')
        for m in INCLUDE.finditer(metin):
            hedef = hedef_alan(kok, dosya, alanlar, m.group(1), m.group(2).strip())
            if hedef is not None and hedef != alan and hedef not in izin[alan]:
                satir_no = metin[:m.start()].count('\n') + 1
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
