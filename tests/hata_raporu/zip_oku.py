# Reads a ZIP file with Python's zipfile and prints, as one JSON object, what a test checks: the
# entries in order with their header fields (local and central), their data as text or hex, the
# end record, and whether testzip found a bad CRC.
import json
import struct
import sys
import zipfile

yol = sys.argv[1]
with open(yol, 'rb') as f:
    ham = f.read()
with zipfile.ZipFile(yol) as z:
    girdiler = []
    for bilgi in z.infolist():
        yer = bilgi.header_offset
        imza, surum, bayrak, yontem, saat, tarih, crc, sb, ab, ad_boyu, ek_boyu = struct.unpack_from('<IHHHHHIIIHH', ham, yer)
        veri = z.read(bilgi.filename)
        try:
            metin = veri.decode('utf-8')
        except UnicodeDecodeError:
            metin = None
        girdiler.append({
            'ad': bilgi.filename,
            'yerel': {'imza': imza, 'surum': surum, 'bayrak': bayrak, 'yontem': yontem, 'saat': saat, 'tarih': tarih,
                      'crc': crc, 'sikisik': sb, 'boyut': ab, 'ek': ek_boyu},
            'merkez': {'yapan': bilgi.create_version, 'gereken': bilgi.extract_version, 'bayrak': bilgi.flag_bits,
                       'yontem': bilgi.compress_type, 'crc': bilgi.CRC, 'sikisik': bilgi.compress_size,
                       'boyut': bilgi.file_size, 'dis': bilgi.external_attr, 'ic': bilgi.internal_attr,
                       'yorum': len(bilgi.comment), 'ek': len(bilgi.extra)},
            'metin': metin,
            'hex': veri[:8].hex(),
        })
    son = ham.rfind(b'PK\x05\x06')
    _, disk, disk_bas, bu_disk, toplam, merkez_boyu, merkez_yeri, yorum = struct.unpack_from('<IHHHHIIH', ham, son)
    print(json.dumps({'girdiler': girdiler, 'bozuk': z.testzip(),
                      'son': {'disk': disk, 'bas': disk_bas, 'bu': bu_disk, 'toplam': toplam, 'boyu': merkez_boyu,
                              'yeri': merkez_yeri, 'yorum': yorum, 'kalan': len(ham) - son - 22}}))
