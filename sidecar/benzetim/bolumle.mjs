// Lays out the partitioning of an existing table of an instance, as the dictionary shows it
// (RANGE partitions P1…Pn on the key columns, optionally HASH subpartitions), for tests and
// benchmarks that need a partitioned table:
//
//   node benzetim/bolumle.mjs SERVIS SEMA TABLO KOLON[,KOLON…] BOLUM [ALT_BOLUM]
// with TSVDL_BENZETIM_DIZIN naming the folder of the instances.

import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ornekBul } from './sunucu.mjs';
import { bolumluTabloTohumla } from './tablo_sozlugu.mjs';

export function tabloyuBolumle(servis, { sema, tablo, anahtar, bolum, altBolum = 0 }) {
  const ornek = ornekBul(servis);
  if (!ornek) throw new Error(`no instance ${servis}`);
  const var_ = ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema, tablo);
  if (!var_) throw new Error(`no table ${sema}.${tablo}`);
  bolumluTabloTohumla(ornek.sys, { sema, tablo, anahtar, bolum, altBolum });
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [servis, sema, tablo, anahtar, bolum, altBolum] = process.argv.slice(2);
  tabloyuBolumle(servis, { sema, tablo, anahtar: anahtar.split(','), bolum: Number(bolum), altBolum: Number(altBolum ?? 0) });
}
