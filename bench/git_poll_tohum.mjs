// The objects of the poll benchmark in an instance of the simulated database: `sahip` owners
// GB01.. of `adet` standalone procedures each (three source lines), times spread by position.
//
//   node bench/git_poll_tohum.mjs SERVIS sahip adet
// with TSVDL_BENZETIM_DIZIN naming the folder of the instances.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const kok = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { ornekBul } = await import(pathToFileURL(path.join(kok, 'sidecar/benzetim/sunucu.mjs')).href);

const [servis, sahipSayisi, adet] = process.argv.slice(2);
const ornek = ornekBul(servis);
if (!ornek) throw new Error(`no instance ${servis}`);
const sys = ornek.sys;
const nesne = sys.prepare(`INSERT INTO "NESNE$" (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS)
  VALUES (?, ?, ?, 'PROCEDURE', ?, ?, 'VALID')`);
const kaynak = sys.prepare('INSERT INTO "SOURCE$" VALUES (?, ?, ?, ?, ?)');
sys.transaction(() => {
  const onceki = Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').get('OBJECT_ID')?.DEGER ?? 0);
  const toplam = Number(sahipSayisi) * Number(adet);
  sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, ?) ON CONFLICT(AD) DO UPDATE SET DEGER = excluded.DEGER').run('OBJECT_ID', onceki + toplam);
  let no = onceki + 1 + 73000;
  for (let s = 1; s <= Number(sahipSayisi); s++) {
    const sahip = `GB${String(s).padStart(2, '0')}`;
    for (let i = 0; i < Number(adet); i++, no++) {
      const ad = `GP_${i}`;
      const zaman = `2025-01-01 ${String(Math.floor(i / 60) % 24).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}:00`;
      nesne.run(no, sahip, ad, zaman, zaman);
      kaynak.run(sahip, ad, 'PROCEDURE', 1, `PROCEDURE ${ad} IS\n`);
      kaynak.run(sahip, ad, 'PROCEDURE', 2, 'BEGIN NULL;\n');
      kaynak.run(sahip, ad, 'PROCEDURE', 3, `END ${ad};`);
    }
  }
})();
