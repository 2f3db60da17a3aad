// EXTRACT(field FROM datetime) and TRIM([BOTH | LEADING | TRAILING] [char] FROM text): SQL's
// keyword-argument forms, which SQLite does not parse. They become calls of ORA_EXTRACT and
// ORA_TRIM; the tokens keep their text for naming the select item, as Oracle names
// EXTRACT(YEARFROMHIRE_DATE).

import { kelimeMi, opMu, adi, kapanisBul } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tarihCoz } from './bicim.mjs';
import { ondalikOku, sqliteSayisi } from './ondalik.mjs';

const TARIH_ALANLARI = ['YEAR', 'MONTH', 'DAY'];
const SAAT_ALANLARI = ['HOUR', 'MINUTE', 'SECOND'];
const KIRPMA = { BOTH: 'B', LEADING: 'L', TRAILING: 'T' };

const ham = (x, v) => ({ tur: 'ham', v, gorunen: x.tur === 'metin' ? x.v.toUpperCase() : x.deger ?? x.v, bas: x.bas, son: x.son });

// The datetime kind an operand has before the statement runs: 'DATE', 'TIMESTAMP' or null when
// it cannot be told (an expression, a column of no single table).
function tarihTuru(t, bas, son, tablolar, kolonlar) {
  const x = t[bas];
  if (son === bas) {
    if (x.tur === 'ham' && x.tip) return x.tip === 'DATE' ? 'DATE' : 'TIMESTAMP';
    if (x.cikti === 'ORA_SYSDATE()') return 'DATE';
    if (x.cikti === 'ORA_SYSTIMESTAMP()' || x.cikti === 'ORA_LOCALTIMESTAMP()') return 'TIMESTAMP';
  }
  if (kelimeMi(x, 'TO_DATE') && opMu(t[bas + 1], '(') && kapanisBul(t, bas + 1) === son) return 'DATE';
  if (kelimeMi(x, 'TO_TIMESTAMP') && opMu(t[bas + 1], '(') && kapanisBul(t, bas + 1) === son) return 'TIMESTAMP';
  const ad = (y) => y && (y.tur === 'kelime' || y.tur === 'tirnakli') && !y.cikti;
  let takma = null;
  let kolon = null;
  if (son === bas && ad(x)) kolon = adi(x);
  else if (son === bas + 2 && ad(x) && opMu(t[bas + 1], '.') && ad(t[son])) { takma = adi(x); kolon = adi(t[son]); }
  if (!kolon || !kolonlar) return null;
  const adaylar = [];
  for (const r of tablolar) {
    if (r.alt || (takma !== null && takma !== (r.takma ?? r.ad))) continue;
    const k = kolonlar(r.sema, r.ad).find((c) => c.ad === kolon);
    if (k) adaylar.push(k.tip?.ad);
  }
  if (adaylar.length !== 1) return null;
  if (adaylar[0] === 'DATE') return 'DATE';
  return adaylar[0]?.startsWith('TIMESTAMP') ? 'TIMESTAMP' : null;
}

// Rewrites the calls in `t` in place. `tablolar(t)` gives the statement's tables, `kolonlar`
// a table's columns with their types.
export function cikarKirpCevir(t, tablolar, kolonlar) {
  const cikarlar = [];
  for (let i = 0; i < t.length; i++) {
    if (!opMu(t[i + 1], '(') || opMu(t[i - 1], '.')) continue;
    if (kelimeMi(t[i], 'EXTRACT')) {
      const alan = t[i + 2];
      if (!kelimeMi(alan, ...TARIH_ALANLARI, ...SAAT_ALANLARI)) {
        // the time-zone fields, and EXTRACT from XML, are not followed here
        throw oraHatasi(3001);
      }
      if (!kelimeMi(t[i + 3], 'FROM')) throw oraHatasi(907, { offset: t[i + 3]?.bas });
      const kapa = kapanisBul(t, i + 1);
      if (kapa < 0 || kapa === i + 4) throw oraHatasi(936, { offset: t[i + 4]?.bas });
      t[i] = ham(t[i], 'ORA_EXTRACT');
      t[i + 2] = ham(alan, `'${alan.deger}'`);
      t[i + 3] = ham(t[i + 3], ',');
      cikarlar.push({ alan: alan.deger, bas: i + 4, son: kapa - 1 });
    } else if (kelimeMi(t[i], 'TRIM')) {
      const kapa = kapanisBul(t, i + 1);
      let j = i + 2;
      let yon = 'B';
      let yonlu = false;
      if (kelimeMi(t[j], ...Object.keys(KIRPMA))) { yon = KIRPMA[t[j].deger]; yonlu = true; j++; }
      // FROM at this call's own level separates the character from the text
      let from = -1;
      let derinlik = 0;
      for (let k = j; k < kapa; k++) {
        if (opMu(t[k], '(')) derinlik++;
        else if (opMu(t[k], ')')) derinlik--;
        else if (derinlik === 0 && kelimeMi(t[k], 'FROM')) { from = k; break; }
      }
      if (from < 0) {
        if (yonlu) throw oraHatasi(907, { offset: t[j]?.bas });
        continue;
      }
      if (from + 1 >= kapa) throw oraHatasi(936, { offset: t[from + 1]?.bas });
      t[i] = ham(t[i], 'ORA_TRIM');
      const oge = [];
      if (yonlu) oge.push(ham(t[i + 2], `'${yon}',`));
      else oge.push({ tur: 'ham', v: `'${yon}',`, gorunen: '' });
      // without a character, a blank is trimmed
      if (from === j) oge.push({ tur: 'ham', v: "' '", gorunen: '' });
      t.splice(from, 1, ham(t[from], ','));
      t.splice(i + 2, yonlu ? 1 : 0, ...oge);
    }
  }
  // a time field of a DATE is refused as Oracle refuses it; of an operand whose kind only
  // shows at run time, the statement is not followed
  const saatli = cikarlar.filter((c) => SAAT_ALANLARI.includes(c.alan));
  if (saatli.length) {
    const liste = tablolar(t);
    for (const c of saatli) {
      const tur = tarihTuru(t, c.bas, c.son, liste, kolonlar);
      if (tur === 'DATE') throw oraHatasi(30076, { offset: t[c.bas].bas });
      if (tur !== 'TIMESTAMP') throw oraHatasi(3001);
    }
  }
}

function cikar(alan, deger) {
  if (deger === null || deger === undefined) return null;
  const d = tarihCoz(typeof deger === 'string' ? deger : null);
  // a number or text: Oracle converts it by the session's format, which is not followed here
  if (!d) throw oraHatasi(3001);
  // the time fields of a value with a time zone are in UTC: not followed here
  if (SAAT_ALANLARI.includes(alan) && d.tzs !== null) throw oraHatasi(3001);
  switch (alan) {
    case 'YEAR': return BigInt(d.yil);
    case 'MONTH': return BigInt(d.ay);
    case 'DAY': return BigInt(d.gun);
    case 'HOUR': return BigInt(d.saat);
    case 'MINUTE': return BigInt(d.dakika);
    default: return sqliteSayisi(ondalikOku(d.kesir ? `${d.saniye}.${d.kesir}` : String(d.saniye)));
  }
}

function kirp(yon, karakter, metin) {
  if (karakter === null || karakter === undefined || metin === null || metin === undefined) return null;
  const k = [...String(karakter)];
  if (k.length !== 1) throw oraHatasi(30001);
  const s = [...(typeof metin === 'bigint' ? metin.toString() : String(metin))];
  let i = 0;
  let j = s.length;
  if (yon !== 'T') while (i < j && s[i] === k[0]) i++;
  if (yon !== 'L') while (j > i && s[j - 1] === k[0]) j--;
  const r = s.slice(i, j).join('');
  return r === '' ? null : r;
}

export function cikarKirpIslevleri(db) {
  db.function('ORA_EXTRACT', { deterministic: true }, cikar);
  db.function('ORA_TRIM', { deterministic: true }, kirp);
}
