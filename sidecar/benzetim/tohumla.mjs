// A large, deterministic dictionary for tests and benchmarks: adds `obje` objects to an instance
// of the simulated database, `sinonim` of them synonyms (every second one PUBLIC, with its
// ALL_SYNONYMS row), `birim` of them packages of `satir` ALL_SOURCE lines each, and the rest
// standalone procedures of three lines. Every object is a complete stored unit or synonym, so
// what the dictionary lists the instance can also show (source lines, synonym targets).
//
//   node benzetim/tohumla.mjs SERVIS obje sinonim birim [satir]
// with TSVDL_BENZETIM_DIZIN naming the folder of the instances. Prints the object ids added as
// JSON {"ilk", "son", "obje"}.

import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ornekBul } from './sunucu.mjs';

const iki = (n) => String(n).padStart(2, '0');

// The same counts on the same instance give the same rows: names follow from the object id,
// times from the position.
export function ornegiTohumla(servis, { obje, sinonim = 0, birim = 0, satir = 20 }) {
  if (sinonim + birim > obje) throw new Error('sinonim + birim must not exceed obje');
  const ornek = ornekBul(servis);
  if (!ornek) throw new Error(`no instance ${servis}`);
  const sys = ornek.sys;
  const nesne = sys.prepare(`INSERT INTO "NESNE$" (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS,
    TABLO_SAHIBI, TABLO_ADI) VALUES (?, ?, ?, ?, ?, ?, 'VALID', ?, ?)`);
  const sin = sys.prepare('INSERT INTO "SYN$" (OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK) VALUES (?, ?, ?, ?, NULL)');
  const kaynak = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
  let ilk = 0;
  sys.transaction(() => {
    // Object ids come from the instance's own counter, as the DDL path takes them.
    const onceki = Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').get('OBJECT_ID')?.DEGER ?? 0);
    sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, ?) ON CONFLICT(AD) DO UPDATE SET DEGER = excluded.DEGER')
      .run('OBJECT_ID', onceki + obje);
    ilk = onceki + 1 + 73000;
    for (let i = 0; i < obje; i++) {
      const no = ilk + i;
      const dakika = i % 525600;
      const g = new Date(Date.UTC(2025, 0, 1) + dakika * 60000);
      const zaman = `${g.getUTCFullYear()}-${iki(g.getUTCMonth() + 1)}-${iki(g.getUTCDate())} ${iki(g.getUTCHours())}:${iki(g.getUTCMinutes())}:00`;
      if (i < sinonim) {
        const sahip = i % 2 ? 'PUBLIC' : 'HR';
        const ad = `TSN_${no}`;
        nesne.run(no, sahip, ad, 'SYNONYM', zaman, zaman, 'HR', 'EMPLOYEES');
        sin.run(sahip, ad, 'HR', 'EMPLOYEES');
      } else if (i < sinonim + birim) {
        const ad = `TPK_${no}`;
        nesne.run(no, 'HR', ad, 'PACKAGE', zaman, zaman, null, null);
        kaynak.run('HR', ad, 'PACKAGE', 1, `PACKAGE ${ad} AS\n`);
        for (let l = 2; l < satir; l++) kaynak.run('HR', ad, 'PACKAGE', l, `  c_${l} CONSTANT NUMBER := ${l};\n`);
        kaynak.run('HR', ad, 'PACKAGE', Math.max(satir, 2), `END ${ad};`);
      } else {
        const ad = `TPR_${no}`;
        nesne.run(no, 'HR', ad, 'PROCEDURE', zaman, zaman, null, null);
        kaynak.run('HR', ad, 'PROCEDURE', 1, `PROCEDURE ${ad} IS\n`);
        kaynak.run('HR', ad, 'PROCEDURE', 2, 'BEGIN NULL;\n');
        kaynak.run('HR', ad, 'PROCEDURE', 3, `END ${ad};`);
      }
    }
  })();
  return { ilk, son: ilk + obje - 1, obje };
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [servis, obje, sinonim, birim, satir] = process.argv.slice(2);
  const r = ornegiTohumla(servis, { obje: Number(obje), sinonim: Number(sinonim ?? 0), birim: Number(birim ?? 0), satir: Number(satir ?? 20) });
  process.stdout.write(`${JSON.stringify(r)}\n`);
}

