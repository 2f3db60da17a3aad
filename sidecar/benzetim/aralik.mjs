// INTERVAL DAY TO SECOND and INTERVAL YEAR TO MONTH values, kept in SQLite as their canonical
// texts ("+DD HH:MI:SS.FFFFFFFFF", "+YY-MM"): TO_DSINTERVAL and TO_YMINTERVAL of the SQL forms
// Oracle reads, and the objects the driver hands over for them.
import { oraHatasi } from './hatalar.mjs';

const DS = /^\s*([+-])?(\d{1,9}) (\d{1,2}):(\d{1,2}):(\d{1,2})(?:\.(\d{1,9}))?\s*$/;
const YM = /^\s*([+-])?(\d{1,9})-(\d{1,2})\s*$/;
const iki = (n) => String(n).padStart(2, '0');

export function dsAralikMetni(x) {
  if (x === null || x === undefined) return null;
  const m = DS.exec(String(x));
  // the ISO 8601 forms (P1DT2H…) are not simulated
  if (!m) throw oraHatasi(/^\s*-?P/i.test(String(x)) ? 3001 : 1867);
  const [saat, dakika, saniye] = [+m[3], +m[4], +m[5]];
  if (saat > 23 || dakika > 59 || saniye > 59) throw oraHatasi(1850);
  const isaret = m[1] === '-' && [m[2], m[3], m[4], m[5], m[6] ?? '0'].some((v) => Number(v) !== 0) ? '-' : '+';
  return `${isaret}${iki(+m[2])} ${iki(saat)}:${iki(dakika)}:${iki(saniye)}.${(m[6] ?? '').padEnd(9, '0')}`;
}

export function ymAralikMetni(x) {
  if (x === null || x === undefined) return null;
  const m = YM.exec(String(x));
  if (!m) throw oraHatasi(/^\s*-?P/i.test(String(x)) ? 3001 : 1867);
  if (+m[3] > 11) throw oraHatasi(1843);
  const isaret = m[1] === '-' && (+m[2] !== 0 || +m[3] !== 0) ? '-' : '+';
  return `${isaret}${iki(+m[2])}-${iki(+m[3])}`;
}

// What the driver gives for a stored value: the IntervalDS / IntervalYM members.
export function aralikNesnesi(metin, gunSaniye) {
  if (gunSaniye) {
    const m = DS.exec(String(metin));
    if (!m) return String(metin);
    // every member carries the sign; a zero stays 0, not -0
    const k = (v) => (m[1] === '-' && v !== 0 ? -v : v);
    return { days: k(+m[2]), hours: k(+m[3]), minutes: k(+m[4]), seconds: k(+m[5]), fseconds: k(Number((m[6] ?? '').padEnd(9, '0'))) };
  }
  const m = YM.exec(String(metin));
  if (!m) return String(metin);
  const k = (v) => (m[1] === '-' && v !== 0 ? -v : v);
  return { years: k(+m[2]), months: k(+m[3]) };
}
