// The query of a view as SQLite keeps it. A view lives in its schema's database file, and
// SQLite lets a view name nothing of another database, not even its own by name: a reference
// qualified with the view's own schema is written unqualified, and one into another schema
// cannot be kept (the file would no longer open), so the view is refused.

import { sozcukle, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

export function gorunumSorgusu(sqlite, sema, semalar) {
  const t = sozcukle(sqlite);
  const anlamliSonraki = (i) => { let k = i + 1; while (t[k] && (t[k].tur === 'bosluk' || t[k].tur === 'yorum')) k++; return k; };
  const anlamliOnceki = (i) => { let k = i - 1; while (k >= 0 && (t[k].tur === 'bosluk' || t[k].tur === 'yorum')) k--; return k; };
  const atla = new Set();
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (x.tur !== 'kelime' && x.tur !== 'tirnakli') continue;
    // the first part of a dotted name only
    const once = anlamliOnceki(i);
    if (once >= 0 && opMu(t[once], '.')) continue;
    const nokta = anlamliSonraki(i);
    if (!opMu(t[nokta], '.')) continue;
    const ad = adi(x);
    if (ad === sema) { for (let k = i; k <= nokta; k++) atla.add(k); continue; }
    if (semalar.includes(ad)) throw oraHatasi(3001);
  }
  return t.filter((_, i) => !atla.has(i)).map((x) => x.v).join('');
}

// The query of a view from its declaration "CREATE VIEW v AS query": from the word after AS,
// without a closing semicolon.
export function gorunumMetni(bildirim) {
  const t = sozcukle(bildirim ?? '');
  const as = t.findIndex((x) => x.tur === 'kelime' && x.deger === 'AS');
  if (as < 0) return null;
  let k = as + 1;
  while (t[k] && (t[k].tur === 'bosluk' || t[k].tur === 'yorum')) k++;
  return t[k] ? bildirim.slice(t[k].bas).replace(/\s*;?\s*$/, '') : null;
}
