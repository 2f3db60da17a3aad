// Constraints of a table, read back from its CREATE TABLE text (the Oracle declaration kept
// in the schema's catalogue): primary key, unique, foreign key, check and NOT NULL, with the
// names Oracle gives them (a system name SYS_Cnnnnnnn when none was declared).

import {
  sozcukle, anlamli, kelimeMi, opMu, adi, kapanisBul, bolumle,
} from './sozcuk.mjs';

// The system name of an unnamed constraint, stable for the table and what it constrains. (An
// unnamed unique or primary key on one column uses the same name the constraint-violation
// error reports.)
export function sistemAdi(anahtar) {
  let h = 0;
  for (const c of anahtar) h = (h * 31 + c.charCodeAt(0)) % 1000000;
  return `SYS_C${String(h).padStart(7, '0')}`;
}



function adListesi(t, i) {
  const son = kapanisBul(t, i);
  return { adlar: t.slice(i + 1, son).filter((x) => !opMu(x, ',')).map(adi), son };
}

// Reads the constraint clauses of one column definition or table constraint from token i.
// Each constraint carries `bas` and `son`, the offsets of its clause in `sql` (from CONSTRAINT
// or its keyword to its last token), so that a clause can be taken out of the declaration and
// put back as it was written.
function kisitOku(t, i, sql, kolon, ekleAsil) {
  while (i < t.length) {
    let ad = null;
    const bas = t[i].bas;
    const ekle = (k, sonraki) => { ekleAsil({ ...k, bas, son: t[sonraki - 1].son }); };
    if (kelimeMi(t[i], 'CONSTRAINT')) { ad = adi(t[i + 1]); i += 2; }
    const x = t[i];
    if (kelimeMi(x, 'NOT') && kelimeMi(t[i + 1], 'NULL')) {
      ekle({ ad, tur: 'C', kolonlar: [kolon], arama: `"${kolon}" IS NOT NULL`, bosDegil: true }, i + 2);
      i += 2;
    } else if (kelimeMi(x, 'PRIMARY') && kelimeMi(t[i + 1], 'KEY')) {
      i += 2;
      let kolonlar = [kolon];
      if (opMu(t[i], '(')) { const r = adListesi(t, i); kolonlar = r.adlar; i = r.son + 1; }
      ekle({ ad, tur: 'P', kolonlar }, i);
    } else if (kelimeMi(x, 'UNIQUE')) {
      i++;
      let kolonlar = [kolon];
      if (opMu(t[i], '(')) { const r = adListesi(t, i); kolonlar = r.adlar; i = r.son + 1; }
      ekle({ ad, tur: 'U', kolonlar }, i);
    } else if (kelimeMi(x, 'FOREIGN') && kelimeMi(t[i + 1], 'KEY')) {
      const r = adListesi(t, i + 2);
      i = r.son + 1;
      const ref = referans(t, i);
      i = ref.son;
      ekle({ ad, tur: 'R', kolonlar: r.adlar, ...ref }, i);
    } else if (kelimeMi(x, 'REFERENCES')) {
      const ref = referans(t, i);
      i = ref.son;
      ekle({ ad, tur: 'R', kolonlar: [kolon], ...ref }, i);
    } else if (kelimeMi(x, 'CHECK') && opMu(t[i + 1], '(')) {
      const son = kapanisBul(t, i + 1);
      ekle({ ad, tur: 'C', kolonlar: kolon ? [kolon] : [], arama: sql.slice(t[i + 2].bas, t[son].bas).trim() }, son + 1);
      i = son + 1;
    } else {
      i++;
    }
  }
}

function referans(t, i) {
  let k = i + 1;
  let rSema = null;
  let rTablo = adi(t[k]);
  if (opMu(t[k + 1], '.')) { rSema = rTablo; rTablo = adi(t[k + 2]); k += 2; }
  k++;
  let rKolonlar = null;
  if (opMu(t[k], '(')) { const r = adListesi(t, k); rKolonlar = r.adlar; k = r.son + 1; }
  let silme = 'NO ACTION';
  if (kelimeMi(t[k], 'ON') && kelimeMi(t[k + 1], 'DELETE')) {
    silme = kelimeMi(t[k + 2], 'CASCADE') ? 'CASCADE' : 'SET NULL';
    k += kelimeMi(t[k + 2], 'CASCADE') ? 3 : 4;
  }
  return { rSema, rTablo, rKolonlar, silme, son: k };
}

// The constraints of `tablo`, in declaration order.
export function tabloKisitlari(sql, tablo) {
  const t = anlamli(sozcukle(sql ?? ''));
  const ac = t.findIndex((x) => opMu(x, '('));
  if (ac < 0) return [];
  const govde = t.slice(ac + 1, kapanisBul(t, ac));
  const sonuc = [];
  for (const p of bolumle(govde, ',').filter((x) => x.length)) {
    const tabloDuzeyi = kelimeMi(p[0], 'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK');
    const kolon = tabloDuzeyi ? null : adi(p[0]);
    kisitOku(p, tabloDuzeyi ? 0 : 1, sql, kolon, (k) => {
      const uretilmis = !k.ad;
      const anahtar = (k.tur === 'P' || k.tur === 'U') && k.kolonlar.length === 1
        ? `${tablo}.${k.kolonlar[0]}` : `${tablo}.${k.tur}.${k.kolonlar.join(',')}.${k.arama ?? ''}`;
      // `kolon`: the column whose definition holds the clause (null for a table constraint);
      // `ogeBas`/`ogeSon`: the offsets of that item of the declaration
      sonuc.push({ ...k, ad: k.ad ?? sistemAdi(anahtar), uretilmis, kolon, ogeBas: p[0].bas, ogeSon: p[p.length - 1].son });
    });
  }
  return sonuc;
}
