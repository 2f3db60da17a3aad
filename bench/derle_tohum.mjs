// The benchmark's invalid objects: `obje` standalone procedures spread over `sahip` owners
// (SAHIP01, SAHIP02, ...), written straight into the simulated instance's dictionary as the
// seeding script does, all INVALID. Run again with the same counts, it makes them INVALID again.
//
//   node bench/derle_tohum.mjs SERVIS obje sahip
// with TSVDL_BENZETIM_DIZIN naming the folder of the instances.

import { ornekBul } from '../sidecar/benzetim/sunucu.mjs';

const [servis, obje, sahip] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const sys = ornekBul(servis).sys;
const sahipAdi = (i) => `SAHIP${String((i % sahip) + 1).padStart(2, '0')}`;
sys.transaction(() => {
  const varMi = sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'PROCEDURE'`);
  const sayac = Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').get('OBJECT_ID')?.DEGER ?? 0);
  const ekle = sys.prepare(`INSERT INTO "NESNE$" (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS)
    VALUES (?, ?, ?, 'PROCEDURE', '2026-01-01 00:00:00', '2026-01-01 00:00:00', 'INVALID')`);
  const kaynak = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
  let yeni = 0;
  for (let i = 0; i < obje; i++) {
    const ad = `DRL_${i}`;
    if (varMi.get(sahipAdi(i), ad)) continue;
    ekle.run(sayac + 73001 + yeni++, sahipAdi(i), ad);
    kaynak.run(sahipAdi(i), ad, 'PROCEDURE', 1, `PROCEDURE ${ad} IS BEGIN NULL; END;`);
  }
  sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, ?) ON CONFLICT(AD) DO UPDATE SET DEGER = excluded.DEGER').run('OBJECT_ID', sayac + yeni);
  sys.prepare(`UPDATE "NESNE$" SET STATUS = 'INVALID' WHERE OWNER LIKE 'SAHIP%' AND OBJECT_NAME LIKE 'DRL\\_%' ESCAPE '\\'`).run();
})();
