// Oracle datetime and number format models for TO_CHAR / TO_DATE, and the canonical texts the
// simulated server keeps dates and numbers in. Values are held in SQLite as text:
// DATE "YYYY-MM-DD HH:MM:SS", TIMESTAMP with six to nine fraction digits, TIMESTAMP WITH TIME
// ZONE with " +HH:MM" after it.

import { oraHatasi } from './hatalar.mjs';
import { arizalar } from './arizalar.mjs';
import { ondalikOku, yuvarla, ondalikMetni } from './ondalik.mjs';

const AYLAR = ['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
const GUNLER = ['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];

const TARIH_RE = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?(?: ([+-]\d{2}):(\d{2}))?$/;

export function tarihCoz(metin) {
  if (typeof metin !== 'string') return null;
  const m = TARIH_RE.exec(metin);
  if (!m) return null;
  return {
    yil: +m[1], ay: +m[2], gun: +m[3], saat: +m[4], dakika: +m[5], saniye: +m[6],
    kesir: m[7] ?? null, tzs: m[8] ?? null, tzd: m[9] ?? null,
  };
}

const iki = (n) => String(n).padStart(2, '0');

export function tarihMetni(t, kesirHane = null) {
  let s = `${String(t.yil).padStart(4, '0')}-${iki(t.ay)}-${iki(t.gun)} ${iki(t.saat)}:${iki(t.dakika)}:${iki(t.saniye)}`;
  if (kesirHane !== null) s += '.' + (t.kesir ?? '').padEnd(9, '0').slice(0, kesirHane);
  if (t.tzs !== null && t.tzs !== undefined) s += ` ${t.tzs}:${t.tzd}`;
  return s;
}

// The server's clock: the machine's, moved ahead by the fault rules `saat` while they are there.
export function sunucuSaatiMs() {
  let ileri = 0;
  for (const k of arizalar('saat')) if (Number.isFinite(Number(k.saniye))) ileri += Number(k.saniye);
  return Date.now() + ileri * 1000;
}

export function simdiUtc() {
  const d = new Date(sunucuSaatiMs());
  return {
    yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(),
    saat: d.getUTCHours(), dakika: d.getUTCMinutes(), saniye: d.getUTCSeconds(),
    kesir: String(d.getUTCMilliseconds()).padStart(3, '0') + '000', tzs: null, tzd: null,
  };
}

// The local-time Date the driver builds for a DATE or TIMESTAMP value; TIMESTAMP WITH TIME ZONE
// becomes the UTC instant, as the thin driver hands it over.
export function tarihNesnesi(metin) {
  const t = tarihCoz(metin);
  if (!t) return null;
  const ms = t.kesir ? Math.floor(Number(t.kesir.padEnd(9, '0')) / 1e6) : 0;
  if (t.tzs !== null) {
    const isaret = t.tzs.startsWith('-') ? -1 : 1;
    const ofset = isaret * (Math.abs(Number(t.tzs)) * 60 + Number(t.tzd));
    return new Date(Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye, ms) - ofset * 60000);
  }
  const d = new Date(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye, ms);
  d.setFullYear(t.yil);
  return d;
}

function gunNo(t) {
  return new Date(Date.UTC(t.yil, t.ay - 1, t.gun)).getUTCDay();
}

function harfDuzeni(ornek, metin) {
  if (ornek === ornek.toUpperCase()) return metin.toUpperCase();
  if (ornek[0] === ornek[0].toUpperCase()) return metin[0].toUpperCase() + metin.slice(1).toLowerCase();
  return metin.toLowerCase();
}

const OGELER = [
  'YYYY', 'SYYYY', 'RRRR', 'YYY', 'YY', 'RR', 'Y', 'MONTH', 'MON', 'MM', 'DDD', 'DD', 'DAY', 'DY', 'D',
  'HH24', 'HH12', 'HH', 'MI', 'SSSSS', 'SS', 'FF1', 'FF2', 'FF3', 'FF4', 'FF5', 'FF6', 'FF7', 'FF8', 'FF9', 'FF',
  'AM', 'PM', 'A.M.', 'P.M.', 'TZH', 'TZM', 'TZR', 'TZD', 'Q', 'X', 'FM',
];

const DESTEKSIZ_OGELER = [
  'SYEAR', 'YEAR', 'IYYY', 'IYY', 'IY', 'IW', 'WW', 'W', 'J', 'SCC', 'CC', 'RM', 'TS', 'DS', 'DL', 'B.C.', 'A.D.',
  'BC', 'AD', 'FX', 'EE', 'E', 'TH', 'SP', 'I',
];

function ogeleBol(bicim) {
  const sonuc = [];
  let i = 0;
  while (i < bicim.length) {
    if (bicim[i] === '"') {
      const son = bicim.indexOf('"', i + 1);
      sonuc.push({ duz: bicim.slice(i + 1, son < 0 ? bicim.length : son) });
      i = son < 0 ? bicim.length : son + 1;
      continue;
    }
    const buyuk = bicim.slice(i).toUpperCase();
    // elements Oracle knows that this simulation does not write or read
    if (DESTEKSIZ_OGELER.some((o) => buyuk.startsWith(o))) throw oraHatasi(3001);
    const oge = OGELER.find((o) => buyuk.startsWith(o));
    if (oge) {
      sonuc.push({ oge, ham: bicim.slice(i, i + oge.length) });
      i += oge.length;
    } else if (/[-/,.;: ]/.test(bicim[i])) {
      sonuc.push({ duz: bicim[i] });
      i++;
    } else {
      throw oraHatasi(1821);
    }
  }
  return sonuc;
}

export function tarihBicimle(metin, bicim) {
  const t = tarihCoz(metin);
  if (!t) return metin;
  let fm = false;
  let s = '';
  const dolgu = (n, uz) => (fm ? String(n) : String(n).padStart(uz, '0'));
  for (const p of ogeleBol(bicim)) {
    if (p.duz !== undefined) { s += p.duz; continue; }
    const o = p.oge;
    const h12 = t.saat % 12 === 0 ? 12 : t.saat % 12;
    switch (o) {
      case 'FM': fm = !fm; break;
      case 'YYYY': case 'SYYYY': case 'RRRR': s += String(t.yil).padStart(4, '0'); break;
      case 'YYY': s += String(t.yil % 1000).padStart(3, '0'); break;
      case 'YY': case 'RR': s += iki(t.yil % 100); break;
      case 'Y': s += String(t.yil % 10); break;
      case 'MM': s += dolgu(t.ay, 2); break;
      case 'MON': s += harfDuzeni(p.ham, AYLAR[t.ay - 1].slice(0, 3)); break;
      case 'MONTH': { const a = harfDuzeni(p.ham, AYLAR[t.ay - 1]); s += fm ? a : a.padEnd(9); break; }
      case 'DD': s += dolgu(t.gun, 2); break;
      case 'DDD': {
        const g = (Date.UTC(t.yil, t.ay - 1, t.gun) - Date.UTC(t.yil, 0, 1)) / 86400000 + 1;
        s += dolgu(g, 3); break;
      }
      case 'D': s += String(gunNo(t) + 1); break;
      case 'DY': s += harfDuzeni(p.ham, GUNLER[gunNo(t)].slice(0, 3)); break;
      case 'DAY': { const a = harfDuzeni(p.ham, GUNLER[gunNo(t)]); s += fm ? a : a.padEnd(9); break; }
      case 'HH24': s += dolgu(t.saat, 2); break;
      case 'HH': case 'HH12': s += dolgu(h12, 2); break;
      case 'MI': s += dolgu(t.dakika, 2); break;
      case 'SS': s += dolgu(t.saniye, 2); break;
      case 'SSSSS': s += String(t.saat * 3600 + t.dakika * 60 + t.saniye).padStart(5, '0'); break;
      case 'FF': s += (t.kesir ?? '').padEnd(6, '0'); break;
      case 'X': s += '.'; break;
      case 'AM': case 'PM': s += harfDuzeni(p.ham, t.saat < 12 ? 'AM' : 'PM'); break;
      case 'A.M.': case 'P.M.': s += harfDuzeni(p.ham, t.saat < 12 ? 'A.M.' : 'P.M.'); break;
      case 'TZH': s += t.tzs ?? '+00'; break;
      case 'TZM': s += t.tzd ?? '00'; break;
      case 'TZR': s += t.tzs ? `${t.tzs}:${t.tzd}` : '+00:00'; break;
      case 'TZD': break;
      case 'Q': s += String(Math.floor((t.ay - 1) / 3) + 1); break;
      default:
        if (o.startsWith('FF')) s += (t.kesir ?? '').padEnd(9, '0').slice(0, Number(o.slice(2)));
    }
  }
  return s;
}

// TO_DATE / TO_TIMESTAMP: reads `metin` by the format model.
export function tarihOku(metin, bicim, { kesirli = false } = {}) {
  const t = { yil: new Date().getUTCFullYear(), ay: new Date().getUTCMonth() + 1, gun: 1, saat: 0, dakika: 0, saniye: 0, kesir: null, tzs: null, tzd: null };
  let i = 0;
  let pm = null;
  const sayiAl = (en) => {
    const m = new RegExp(`^\\s*(\\d{1,${en}})`).exec(metin.slice(i));
    // a letter where digits belong is ORA-01858; anything else out of place ORA-01861
    if (!m) throw oraHatasi(/^\s*\p{L}/u.test(metin.slice(i)) ? 1858 : 1861);
    i += m[0].length;
    return Number(m[1]);
  };
  for (const p of ogeleBol(bicim)) {
    if (i >= metin.length) break;
    if (p.duz !== undefined) {
      if (/[-/,.;: ]/.test(metin[i])) i++;
      else if (metin.slice(i, i + p.duz.length) === p.duz) i += p.duz.length;
      continue;
    }
    switch (p.oge) {
      case 'FM': break;
      case 'YYYY': case 'SYYYY': case 'RRRR': t.yil = sayiAl(4); break;
      case 'YY': case 'RR': { const y = sayiAl(2); t.yil = p.oge === 'RR' ? (y < 50 ? 2000 + y : 1900 + y) : 2000 + y; break; }
      case 'MM': t.ay = sayiAl(2); break;
      case 'MON': case 'MONTH': {
        const kalan = metin.slice(i).toUpperCase();
        const n = AYLAR.findIndex((a) => kalan.startsWith(p.oge === 'MON' ? a.slice(0, 3) : a));
        const k = n >= 0 ? n : AYLAR.findIndex((a) => kalan.startsWith(a.slice(0, 3)));
        if (k < 0) throw oraHatasi(1843);
        t.ay = k + 1;
        i += kalan.startsWith(AYLAR[k]) ? AYLAR[k].length : 3;
        break;
      }
      case 'DD': t.gun = sayiAl(2); break;
      case 'HH24': t.saat = sayiAl(2); break;
      case 'HH': case 'HH12': t.saat = sayiAl(2); break;
      case 'MI': t.dakika = sayiAl(2); break;
      case 'SS': t.saniye = sayiAl(2); break;
      case 'AM': case 'PM': case 'A.M.': case 'P.M.': {
        const kalan = metin.slice(i).toUpperCase();
        pm = kalan.startsWith('P');
        i += kalan.startsWith('A.M.') || kalan.startsWith('P.M.') ? 4 : 2;
        break;
      }
      case 'X': if (metin[i] === '.') i++; break;
      default:
        if (p.oge.startsWith('FF')) {
          const m = /^(\d{1,9})/.exec(metin.slice(i));
          if (!m) throw oraHatasi(1861);
          t.kesir = m[1];
          i += m[1].length;
        } else if (p.oge === 'TZH' || p.oge === 'TZR') {
          const m = /^\s*([+-]\d{1,2})(?::(\d{2}))?/.exec(metin.slice(i));
          if (!m) throw oraHatasi(1861);
          t.tzs = (m[1][0]) + m[1].slice(1).padStart(2, '0');
          if (m[2]) t.tzd = m[2];
          i += m[0].length;
        } else if (p.oge === 'TZM') {
          t.tzd = String(sayiAl(2)).padStart(2, '0');
        } else {
          throw oraHatasi(1821);
        }
    }
  }
  if (metin.slice(i).trim() !== '') throw oraHatasi(1830);
  if (pm !== null) t.saat = (t.saat % 12) + (pm ? 12 : 0);
  if (t.ay < 1 || t.ay > 12) throw oraHatasi(1843);
  if (t.saat > 23) throw oraHatasi(1850);
  if (t.dakika > 59) throw oraHatasi(1851);
  if (t.saniye > 59) throw oraHatasi(1852);
  const sonGun = new Date(Date.UTC(t.yil, t.ay, 0)).getUTCDate();
  if (t.gun < 1 || t.gun > sonGun) throw oraHatasi(1847);
  if (t.tzs !== null && t.tzd === null) t.tzd = '00';
  return tarihMetni(t, kesirli ? 6 : null);
}

// The decimal text Oracle prints for a number: no exponent, no leading zero before the point.
export function sayiMetni(deger) {
  if (typeof deger === 'bigint') return deger.toString();
  if (typeof deger !== 'number') return String(deger);
  if (!Number.isFinite(deger)) return deger > 0 ? '~' : '-~';
  if (Number.isInteger(deger) && Math.abs(deger) < 1e21) return BigInt(deger).toString();
  // a double stands for the decimal it was computed from: fifteen significant digits
  let s = Number(deger.toPrecision(15)).toString();
  if (/e/i.test(s)) {
    const [m, us] = s.split(/e/i);
    const e = Number(us);
    const [tam, kes = ''] = m.replace('-', '').split('.');
    const rakam = tam + kes;
    let nokta = tam.length + e;
    let sonuc;
    if (nokta <= 0) sonuc = '.' + '0'.repeat(-nokta) + rakam;
    else if (nokta >= rakam.length) sonuc = rakam + '0'.repeat(nokta - rakam.length);
    else sonuc = rakam.slice(0, nokta) + '.' + rakam.slice(nokta);
    s = (m.startsWith('-') ? '-' : '') + sonuc.replace(/^0+(?=\d)/, '');
  }
  return s.replace(/^(-?)0\./, '$1.');
}

// A number format model with elements Oracle has but the simulation does not write (S, MI,
// PR, L, EEEE, X, V, B, RN, TM…) is refused; anything else is no model at all.
function sayiModeliHatasi(b) {
  if (/^(S?[90,.DG$LCUXBV]*(EEEE)?(MI|PR|S)?|RN|TM9?|TME)$/.test(b)) return oraHatasi(3001);
  return oraHatasi(1481);
}

// TO_NUMBER(text, model): the text read by a model of 9, 0, group and decimal characters and $.
export function sayiOku(metin, bicim) {
  let b = String(bicim).toUpperCase();
  if (b.startsWith('FM')) b = b.slice(2);
  if (!/^[90,.DG$]+$/.test(b)) throw sayiModeliHatasi(b);
  const nokta = b.replace(/D/g, '.').replace(/G/g, ',').replace('$', '');
  const [tamB, kesB = ''] = nokta.split('.');
  let s = String(metin).trim();
  const eksi = s.startsWith('-');
  if (eksi || s.startsWith('+')) s = s.slice(1);
  if (b.includes('$')) {
    if (!s.startsWith('$')) throw oraHatasi(1722);
    s = s.slice(1);
  }
  if (/[,G]/.test(b)) s = s.replace(/,/g, '');
  const r = /^(\d*)(?:\.(\d*))?$/.exec(s);
  if (!r || (r[1] === '' && (r[2] ?? '') === '')) throw oraHatasi(1722);
  // no more digits than the model has places for
  if (r[1].replace(/^0+(?=\d)/, '').length > tamB.replace(/,/g, '').length || (r[2] ?? '').length > kesB.length) throw oraHatasi(1722);
  return `${eksi ? '-' : ''}${r[1] || '0'}${r[2] ? `.${r[2]}` : ''}`;
}

export function sayiBicimle(deger, bicim) {
  // in decimal: a double would round a NUMBER of more than fifteen digits
  const d = ondalikOku(deger);
  let b = bicim.toUpperCase();
  const fm = b.startsWith('FM');
  if (fm) b = b.slice(2);
  if (!/^[90,.DG$]+$/.test(b)) throw sayiModeliHatasi(b);
  b = b.replace(/D/g, '.').replace(/G/g, ',');
  const [tamB, kesB = ''] = b.replace('$', '').split('.');
  const kesHane = kesB.length;
  const yuvarlak = yuvarla({ m: d.m < 0n ? -d.m : d.m, s: d.s }, kesHane);
  const [tam0, kes0 = ''] = ondalikMetni(yuvarlak).split('.');
  const tam = tam0 === '' ? '0' : tam0;
  const kes = kes0.padEnd(kesHane, '0');
  const negatif = d.m < 0n;
  const tamRakam = tamB.replace(/,/g, '').length;
  if (tam.length > tamRakam && !(tam === '0' && tamRakam >= 0)) return '#'.repeat(b.length + 1);
  const sifirdan = tamB.indexOf('0');
  let tamMetin = tam === '0' && kesHane > 0 && sifirdan < 0 ? '' : tam;
  const gerekli = sifirdan < 0 ? tamMetin.length : Math.max(tamMetin.length, tamB.replace(/,/g, '').length - tamB.replace(/,/g, '').indexOf('0'));
  tamMetin = tamMetin.padStart(gerekli, '0');
  // group separators from the right, where the model has them
  let sonuc = '';
  let r = tamMetin.length - 1;
  for (let k = tamB.length - 1; k >= 0 && r >= 0; k--) {
    if (tamB[k] === ',') { sonuc = ',' + sonuc; continue; }
    sonuc = tamMetin[r--] + sonuc;
  }
  while (r >= 0) sonuc = tamMetin[r--] + sonuc;
  sonuc = sonuc.replace(/^,/, '');
  let metin = (negatif ? '-' : '') + (b.includes('$') ? '$' : '') + sonuc + (kesHane ? '.' + kes : b.endsWith('.') ? '.' : '');
  if (!fm) metin = metin.padStart(b.length + 1);
  return metin;
}
