// ALL_ / DBA_ / USER_TRIGGER_COLS: the columns a trigger names, in its UPDATE OF list or as
// :NEW.c / :OLD.c in its body, and how it uses each (read, assigned, both). Worked out from the
// trigger's header and source when a query reads the views.

import { sozcukle, anlamli, kelimeMi, opMu, adi } from './sozcuk.mjs';

export const TETIK_KOLON_GENEL = ['ALL_TRIGGER_COLS', 'USER_TRIGGER_COLS'];
export const TETIK_KOLON_YETKILI = ['DBA_TRIGGER_COLS'];
export const TETIK_KOLON_SORGUSU = /\b(ALL|DBA|USER)_TRIGGER_COLS\b/i;

export function tetikKolonTablosu(db) {
  db.exec(`CREATE TEMP TABLE "TETIKKOL_T" (TRIGGER_OWNER VARCHAR2(128), TRIGGER_NAME VARCHAR2(128), TABLE_OWNER VARCHAR2(128),
    TABLE_NAME VARCHAR2(128), COLUMN_NAME VARCHAR2(4000), COLUMN_LIST VARCHAR2(3), COLUMN_USAGE VARCHAR2(17))`);
}

export function tetikKolonGorunumleri(g) {
  const tum = `SELECT TRIGGER_OWNER, TRIGGER_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_LIST, COLUMN_USAGE
    FROM temp."TETIKKOL_T"`;
  g('ALL_TRIGGER_COLS', tum);
  g('DBA_TRIGGER_COLS', tum);
  g('USER_TRIGGER_COLS', `SELECT TRIGGER_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_LIST, COLUMN_USAGE FROM (${tum})
    WHERE TRIGGER_OWNER = ORA_USER()`);
}

// the usage as the dictionary spells it, from what the body does with :NEW.c and :OLD.c
function kullanim({ yeniOku, yeniYaz, eskiOku }) {
  const yeni = yeniOku && yeniYaz ? 'NEW IN OUT' : yeniOku ? 'NEW IN' : yeniYaz ? 'NEW OUT' : '';
  const metin = [yeni, eskiOku ? 'OLD IN' : ''].filter(Boolean).join(' ');
  return metin || 'NONE';
}

// The correlation names of a trigger: NEW and OLD unless its header renames them.
function iliskiAdlari(t) {
  const adlar = { NEW: 'NEW', OLD: 'OLD' };
  const i = t.findIndex((x) => kelimeMi(x, 'REFERENCING'));
  if (i < 0) return adlar;
  // (AS is optional)
  for (let k = i + 1; k + 1 < t.length && kelimeMi(t[k], 'NEW', 'OLD', 'PARENT');) {
    const as = kelimeMi(t[k + 1], 'AS') ? 1 : 0;
    adlar[t[k].deger] = adi(t[k + 1 + as]);
    k += 2 + as;
  }
  return adlar;
}

export function tetikKolonlariniYenile(o) {
  const sys = o.ornek.sys;
  const db = o.db;
  db.exec('DELETE FROM temp."TETIKKOL_T"');
  const yaz = db.prepare('INSERT INTO temp."TETIKKOL_T" VALUES (?, ?, ?, ?, ?, ?, ?)');
  const kaynak = sys.prepare(`SELECT TEXT FROM "SOURCE$" WHERE OWNER = ? AND NAME = ? AND TYPE = 'TRIGGER' ORDER BY LINE`);
  for (const tr of sys.prepare('SELECT OWNER, TRIGGER_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME FROM "TRIGGER$"').all()) {
    const kolonlar = new Map();
    const kolon = (ad) => {
      if (!kolonlar.has(ad)) kolonlar.set(ad, { liste: false, yeniOku: false, yeniYaz: false, eskiOku: false });
      return kolonlar.get(ad);
    };
    for (const ad of (tr.COLUMN_NAME ?? '').split(',').map((x) => x.trim()).filter(Boolean)) kolon(ad).liste = true;
    const t = anlamli(sozcukle(kaynak.all(tr.OWNER, tr.TRIGGER_NAME).map((r) => r.TEXT ?? '').join('')));
    const iliski = iliskiAdlari(t);
    for (let i = 0; i + 2 < t.length; i++) {
      // :NEW.c is one bind token and the column after the dot
      if (t[i].tur !== 'bind' || !opMu(t[i + 1], '.') || !t[i + 2]) continue;
      const ad = String(t[i].deger).toUpperCase();
      if (ad !== iliski.OLD && ad !== iliski.NEW) continue;
      const k = kolon(adi(t[i + 2]));
      if (ad === iliski.OLD) k.eskiOku = true;
      // assigned (:NEW.c := …, or SELECT … INTO :NEW.c) or read
      else if (opMu(t[i + 3], ':=') || kelimeMi(t[i - 1], 'INTO')) k.yeniYaz = true;
      else k.yeniOku = true;
    }
    for (const [ad, k] of kolonlar) {
      yaz.run(tr.OWNER, tr.TRIGGER_NAME, tr.TABLE_OWNER, tr.TABLE_NAME, ad, k.liste ? 'YES' : 'NO', kullanim(k));
    }
  }
}
