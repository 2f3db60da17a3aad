// LISTAGG(measure [, delimiter]) WITHIN GROUP (ORDER BY …) to SQLite's ordered group_concat.
// Both skip NULL measures and give NULL for a group without values. What SQLite cannot follow
// (DISTINCT, ON OVERFLOW, the analytic OVER form, a missing WITHIN GROUP) is refused.
import { oraHatasi } from './hatalar.mjs';
import { derinlikler, kapanisBul, kelimeMi, opMu } from './sozcuk.mjs';

const ham = (v) => ({ tur: 'ham', v });
const op = (v) => ({ tur: 'op', v });

// Oracle sorts NULL keys last when ascending and first when descending; SQLite the other way.
function nullSirasi(sira) {
  const d = derinlikler(sira);
  const ogeler = [[]];
  sira.forEach((x, k) => {
    if (d[k] === 0 && opMu(x, ',')) ogeler.push([]);
    else ogeler[ogeler.length - 1].push(x);
  });
  const sonuc = [];
  ogeler.forEach((oge, n) => {
    if (oge.length === 0) throw oraHatasi(936);
    if (n > 0) sonuc.push(op(','));
    sonuc.push(...oge);
    if (!oge.some((x) => kelimeMi(x, 'NULLS'))) {
      sonuc.push(ham(kelimeMi(oge[oge.length - 1], 'DESC') ? 'NULLS FIRST' : 'NULLS LAST'));
    }
  });
  return sonuc;
}

export function listaggCevir(t) {
  for (let i = 0; i < t.length; i++) {
    if (!kelimeMi(t[i], 'LISTAGG') || !opMu(t[i + 1], '(')) continue;
    const k = kapanisBul(t, i + 1);
    let arg = t.slice(i + 2, k);
    if (kelimeMi(arg[0], 'DISTINCT')) throw oraHatasi(3001);
    if (kelimeMi(arg[0], 'ALL')) arg = arg.slice(1);
    if (arg.some((x) => kelimeMi(x, 'OVERFLOW'))) throw oraHatasi(3001);
    if (!(kelimeMi(t[k + 1], 'WITHIN') && kelimeMi(t[k + 2], 'GROUP') && opMu(t[k + 3], '('))) throw oraHatasi(3001);
    const m = kapanisBul(t, k + 3);
    if (kelimeMi(t[m + 1], 'OVER')) throw oraHatasi(3001);
    const ic = t.slice(k + 4, m);
    if (!kelimeMi(ic[0], 'ORDER') || !kelimeMi(ic[1], 'BY')) throw oraHatasi(906);
    const d = derinlikler(arg);
    const virgul = arg.findIndex((x, n) => d[n] === 0 && opMu(x, ','));
    const olcu = virgul < 0 ? arg : arg.slice(0, virgul);
    const ayrac = virgul < 0 ? [] : arg.slice(virgul + 1);
    if (olcu.length === 0) throw oraHatasi(938);
    // an empty delimiter is NULL in Oracle: no separator at all
    const ayracCikti = ayrac.length === 0 || (ayrac.length === 1 && ayrac[0].tur === 'metin' && ayrac[0].deger === '') ? [ham("''")] : ayrac;
    const yeni = [ham('group_concat'), op('('), ...olcu, op(','), ...ayracCikti, ham('ORDER BY'), ...nullSirasi(ic.slice(2)), op(')')];
    t.splice(i, m + 1 - i, ...yeni);
    i += yeni.length - 1;
  }
}
