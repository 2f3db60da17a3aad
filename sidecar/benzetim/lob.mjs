// BLOB variables of anonymous blocks: INSERT … RETURNING <lob column> INTO <variable> hands the
// variable a locator of the new row's value (its table, column and ROWID), and DBMS_LOB writes
// through that locator into the row, as the INSERT scripts of grid exports append a large BLOB.
import { bolumle, kelimeMi, opMu } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { yurut } from './yurutucu.mjs';

const parca = (metin, t) => metin.slice(t[0].bas, t[t.length - 1].son);

/** INSERT … RETURNING a, b INTO :x, :y of a block; `s` are the statement's tokens. */
export async function donenliInsert(o, metin, s, bindler, yaz, sinyal) {
  const r = s.findIndex((x) => kelimeMi(x, 'RETURNING'));
  const into = s.findIndex((x, k) => k > r && kelimeMi(x, 'INTO'));
  if (into < 0) throw oraHatasi(3001);
  const kolonlar = bolumle(s.slice(r + 1, into), ',').map((k) => parca(metin, k));
  const hedefler = bolumle(s.slice(into + 1), ',');
  if (hedefler.length !== kolonlar.length || hedefler.some((h) => h.length !== 1 || h[0].tur !== 'bind')) throw oraHatasi(3001);
  const tabloBas = s.findIndex((x) => kelimeMi(x, 'INTO')) + 1;
  let tabloSon = tabloBas;
  while (tabloSon < r && !opMu(s[tabloSon], '(') && !kelimeMi(s[tabloSon], 'VALUES', 'SELECT')) tabloSon++;
  // INSERT … SELECT may make many rows; RETURNING INTO takes one, which only VALUES guarantees
  if (!kelimeMi(s.slice(tabloSon, r).find((x) => kelimeMi(x, 'VALUES', 'SELECT')), 'VALUES')) throw oraHatasi(3001);
  const tablo = parca(metin, s.slice(tabloBas, tabloSon));
  const eklenen = await yurut(o, metin.slice(s[0].bas, s[r].bas), bindler(), { sinyal, ic: true });
  if (!eklenen.sonRowid) throw oraHatasi(3001);
  const okunan = await yurut(o, `SELECT ${kolonlar.join(', ')} FROM ${tablo} WHERE ROWID = :LOB_ROWID`, { LOB_ROWID: eklenen.sonRowid }, { sinyal, ic: true });
  okunan.kolonlar.forEach((k, i) => {
    const deger = okunan.satirlar[0]?.[i] ?? null;
    yaz(hedefler[i][0].deger, k.tip === 'BLOB' ? { lob: 'BLOB', tablo, kolon: kolonlar[i], rowid: eklenen.sonRowid } : deger);
  });
}

export const DBMS_LOB = {
  // Appends the first `miktar` bytes of the raw value to the LOB the locator points at.
  async WRITEAPPEND(o, a, sinyal) {
    const l = await a.deger(0);
    const miktar = Number(await a.deger(1));
    const veri = await a.deger(2);
    // locators of other origins (SELECT … FOR UPDATE, temporary LOBs) are not simulated
    if (l?.lob !== 'BLOB' || !Buffer.isBuffer(veri)) throw oraHatasi(3001);
    if (!Number.isInteger(miktar) || miktar < 1 || miktar > veri.length) throw oraHatasi(3001);
    const r = await yurut(o, `SELECT ${l.kolon} FROM ${l.tablo} WHERE ROWID = :LOB_ROWID`, { LOB_ROWID: l.rowid }, { sinyal, ic: true });
    const simdiki = r.satirlar[0]?.[0];
    if (!Buffer.isBuffer(simdiki)) throw oraHatasi(3001);
    await yurut(o, `UPDATE ${l.tablo} SET ${l.kolon} = :LOB_DEGER WHERE ROWID = :LOB_ROWID`,
      { LOB_DEGER: Buffer.concat([simdiki, veri.subarray(0, miktar)]), LOB_ROWID: l.rowid }, { sinyal, ic: true });
  },
};
