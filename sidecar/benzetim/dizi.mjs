// Sequences: CREATE / DROP SEQUENCE and NEXTVAL / CURRVAL. Numbers are handed out outside any
// transaction (a rollback does not give them back), CURRVAL is the session's own last NEXTVAL.
// LAST_NUMBER is the high-water mark Oracle writes to disk: one cache of numbers ahead.

import { kelimeMi, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

// The values reach 28 digits, more than SQLite's integers hold: the columns are declared with
// no SQLite affinity ("NUMBER BLOB"), so the decimal text is kept as written, and still read
// as NUMBER columns.
export const DIZI_TABLOSU = `CREATE TABLE IF NOT EXISTS "SEQ$" (OWNER VARCHAR2(128), SEQUENCE_NAME VARCHAR2(128),
  MIN_VALUE NUMBER BLOB, MAX_VALUE NUMBER BLOB, INCREMENT_BY NUMBER BLOB, CYCLE_FLAG VARCHAR2(1), ORDER_FLAG VARCHAR2(1),
  CACHE_SIZE NUMBER BLOB, LAST_NUMBER NUMBER BLOB, SIRADAKI NUMBER BLOB, PRIMARY KEY (OWNER, SEQUENCE_NAME));`;

const EN_BUYUK = 10n ** 28n - 1n;

function sayi(t, i) {
  let isaret = 1n;
  let k = i;
  if (opMu(t[k], '-', '+')) { if (t[k].v === '-') isaret = -1n; k++; }
  if (t[k]?.tur !== 'sayi' || /[.eE]/.test(t[k].v)) throw oraHatasi(3001);
  return { deger: isaret * BigInt(t[k].v), son: k + 1 };
}

// CREATE SEQUENCE options, from token i on.
export function diziSecenekleri(t, i) {
  const s = { baslangic: null, artis: 1n, en_kucuk: null, en_buyuk: null, dongu: false, sira: false, onbellek: 20n };
  while (i < t.length && !opMu(t[i], ';')) {
    const x = t[i];
    if (kelimeMi(x, 'START') && kelimeMi(t[i + 1], 'WITH')) { const r = sayi(t, i + 2); s.baslangic = r.deger; i = r.son; }
    else if (kelimeMi(x, 'INCREMENT') && kelimeMi(t[i + 1], 'BY')) { const r = sayi(t, i + 2); s.artis = r.deger; i = r.son; }
    else if (kelimeMi(x, 'MINVALUE')) { const r = sayi(t, i + 1); s.en_kucuk = r.deger; i = r.son; }
    else if (kelimeMi(x, 'MAXVALUE')) { const r = sayi(t, i + 1); s.en_buyuk = r.deger; i = r.son; }
    else if (kelimeMi(x, 'CACHE')) { const r = sayi(t, i + 1); s.onbellek = r.deger; i = r.son; }
    else if (kelimeMi(x, 'NOCACHE')) { s.onbellek = 0n; i++; }
    else if (kelimeMi(x, 'CYCLE')) { s.dongu = true; i++; }
    else if (kelimeMi(x, 'ORDER')) { s.sira = true; i++; }
    else if (kelimeMi(x, 'NOCYCLE', 'NOORDER', 'NOMINVALUE', 'NOMAXVALUE')) i++;
    else throw oraHatasi(3001);
  }
  if (s.artis === 0n) throw oraHatasi(4002, { metin: 'INCREMENT must be a non-zero integer' });
  const artan = s.artis > 0n;
  s.en_kucuk ??= artan ? 1n : -(10n ** 27n) + 1n;
  s.en_buyuk ??= artan ? EN_BUYUK : -1n;
  s.baslangic ??= artan ? s.en_kucuk : s.en_buyuk;
  if (s.en_kucuk >= s.en_buyuk) throw oraHatasi(4004, { metin: 'MINVALUE must be less than MAXVALUE' });
  if (s.baslangic < s.en_kucuk) throw oraHatasi(4006, { metin: 'START WITH cannot be less than MINVALUE' });
  if (s.baslangic > s.en_buyuk) throw oraHatasi(4008, { metin: 'START WITH cannot be more than MAXVALUE' });
  if (s.onbellek === 1n) throw oraHatasi(4010, { metin: 'the number of values to CACHE must be greater than 1' });
  if (s.dongu && s.onbellek > 0n) {
    const a = s.artis > 0n ? s.artis : -s.artis;
    const tur = (s.en_buyuk - s.en_kucuk) / a + 1n;
    if (s.onbellek >= tur) throw oraHatasi(4013, { metin: 'number to CACHE must be less than one cycle' });
  }
  return s;
}

export function diziOlustur(sys, sahip, ad, s) {
  sys.prepare(`INSERT INTO "SEQ$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`).run(
    sahip, ad, String(s.en_kucuk), String(s.en_buyuk), String(s.artis), s.dongu ? 'Y' : 'N', s.sira ? 'Y' : 'N',
    String(s.onbellek), String(s.baslangic), String(s.baslangic),
  );
}

// The next number of a sequence, for the session `o`.
export function sonrakiDeger(o, sahip, ad) {
  const sys = o.ornek.sys;
  return sys.transaction(() => {
    const r = sys.prepare('SELECT * FROM "SEQ$" WHERE OWNER = ? AND SEQUENCE_NAME = ?').get(sahip, ad);
    if (!r) throw oraHatasi(2289);
    const b = (x) => BigInt(String(x));
    let deger = b(r.SIRADAKI);
    const artis = b(r.INCREMENT_BY);
    const enKucuk = b(r.MIN_VALUE);
    const enBuyuk = b(r.MAX_VALUE);
    if (deger > enBuyuk || deger < enKucuk) {
      if (r.CYCLE_FLAG !== 'Y') {
        throw oraHatasi(8004, { metin: `sequence ${ad}.NEXTVAL ${artis > 0n ? 'exceeds MAXVALUE' : 'goes below MINVALUE'} and cannot be instantiated` });
      }
      deger = artis > 0n ? enKucuk : enBuyuk;
    }
    const onbellek = b(r.CACHE_SIZE);
    let son = b(r.LAST_NUMBER);
    const gecti = artis > 0n ? deger >= son : deger <= son;
    if (gecti) son = deger + artis * (onbellek > 0n ? onbellek : 1n);
    sys.prepare('UPDATE "SEQ$" SET SIRADAKI = ?, LAST_NUMBER = ? WHERE OWNER = ? AND SEQUENCE_NAME = ?')
      .run(String(deger + artis), String(son), sahip, ad);
    o.diziler.set(`${sahip}.${ad}`, deger);
    return deger;
  })();
}

export function simdikiDeger(o, sahip, ad) {
  const v = o.diziler.get(`${sahip}.${ad}`);
  if (v !== undefined) return v;
  const var_ = o.ornek.sys.prepare('SELECT 1 FROM "SEQ$" WHERE OWNER = ? AND SEQUENCE_NAME = ?').get(sahip, ad);
  if (!var_) throw oraHatasi(2289);
  throw oraHatasi(8002, { args: [ad] });
}

// seq.NEXTVAL and owner.seq.CURRVAL in a statement's tokens become calls of the session's
// functions. Oracle gives every reference of one sequence the same number within a row; the
// simulation hands one out per NEXTVAL, so a statement asking NEXTVAL twice is refused.
export function diziCagrilari(t) {
  const gorulen = new Map();
  for (let i = 0; i < t.length; i++) {
    if (!(kelimeMi(t[i], 'NEXTVAL', 'CURRVAL') && opMu(t[i - 1], '.') && t[i - 2] && (t[i - 2].tur === 'kelime' || t[i - 2].tur === 'tirnakli'))) continue;
    let bas = i - 2;
    let sahip = null;
    const ad = adi(t[i - 2]);
    if (opMu(t[i - 3], '.') && t[i - 4] && (t[i - 4].tur === 'kelime' || t[i - 4].tur === 'tirnakli')) { sahip = adi(t[i - 4]); bas = i - 4; }
    // NEXTVAL then CURRVAL of one row agree here too; any other repetition would not
    const anahtar = `${sahip}.${ad}`;
    const onceki = gorulen.get(anahtar);
    if (onceki && !(onceki === 'NEXTVAL' && t[i].deger === 'CURRVAL')) throw oraHatasi(3001);
    if (onceki === undefined && t[i].deger === 'CURRVAL' && t.slice(i).some((x, k) => kelimeMi(x, 'NEXTVAL') && adi(t[i + k - 2] ?? x) === ad)) throw oraHatasi(3001);
    gorulen.set(anahtar, onceki ?? t[i].deger);
    const q = (x) => (x === null ? 'NULL' : `'${x.replace(/'/g, "''")}'`);
    const islev = t[i].deger === 'NEXTVAL' ? 'ORA_NEXTVAL' : 'ORA_CURRVAL';
    t.splice(bas, i + 1 - bas, { tur: 'ham', v: `${islev}(${q(sahip)}, ${q(ad)})`, tip: 'NUMBER' });
    i = bas;
  }
}
