// DDL needs the table to itself: Oracle takes an exclusive table lock without waiting, which a
// session holding any of the table's rows (uncommitted changes, SELECT … FOR UPDATE) prevents,
// and the statement fails with ORA-00054.

import { oraHatasi } from './hatalar.mjs';
import { baskaKatmandaysa } from './katman.mjs';
import { rowidMetni } from './sunucu.mjs';

// The data object number opens every ROWID of the table's rows: row locks held by another
// live session (of this process or another) on any of them keep the table busy.
export function tabloMesgulse(o, sema, tablo) {
  baskaKatmandaysa(o, sema, tablo);
  const sys = o.ornek.sys;
  const no = sys.prepare(`SELECT OBJECT_ID FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema, tablo)?.OBJECT_ID;
  if (no === undefined || no === null) return;
  const onek = rowidMetni(no, 1).slice(0, 6);
  const tutan = sys.prepare(`SELECT 1 FROM "KILIT$" k JOIN "SESSION$" s ON s.SID = k.SID AND s."SERIAL#" = k."SERIAL#"
    WHERE substr(k.SATIR, 1, 6) = ? AND NOT (k.SID = ? AND k."SERIAL#" = ?) LIMIT 1`).get(onek, o.sid, o.serial);
  if (tutan) throw oraHatasi(54);
}

// The table an index of the dictionary is on, for DDL on the index.
export function indeksTablosuMesgulse(o, sema, indeks) {
  const r = o.ornek.sys.prepare(`SELECT TABLO_SAHIBI, TABLO_ADI FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'INDEX'`).get(sema, indeks);
  if (r?.TABLO_ADI) tabloMesgulse(o, r.TABLO_SAHIBI ?? sema, r.TABLO_ADI);
}
