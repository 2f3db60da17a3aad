#!/usr/bin/env python3
"""Reads a workbook with openpyxl (a reader independent of ours) and prints its cells as JSON:
one object per row, cell reference -> [type letter, value]."""
import json
import sys

import openpyxl

kitap = openpyxl.load_workbook(sys.argv[1], read_only=False)
sayfa = kitap.worksheets[0]
satirlar = []
for satir in sayfa.iter_rows():
    hucreler = {}
    for h in satir:
        if h.value is None:
            continue
        hucreler[h.coordinate] = [h.data_type, h.value]
    satirlar.append(hucreler)
print(json.dumps({"ad": sayfa.title, "satirlar": satirlar}, ensure_ascii=False))
