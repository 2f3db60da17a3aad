// Oracle SQL to SQLite, only as far as the simulated server needs it. The translation works on
// tokens: identifiers are upper-cased as Oracle folds them, Oracle-only words become functions
// registered on the SQLite connection, row limits become LIMIT, binds get SQLite names.
// What it cannot express faithfully it refuses with ORA-03001 rather than answer differently.

import { metadataSabiti } from './metadata.mjs';
import {
  sozcukle, anlamli, kelimeMi, opMu, adi, derinlikler, kapanisBul, bolumle,
} from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { aralikMetni } from './aralik.mjs';
import { charKarsilastirmalari } from './char_karsilastirma.mjs';
import { diziCagrilari } from './dizi.mjs';
import { ondalikOku, sqliteSayisi } from './ondalik.mjs';
import { listaggCevir } from './listagg.mjs';
import { keepCevir } from './keep.mjs';
import { cikarKirpCevir } from './cikar_kirp.mjs';

const OZEL_KELIMELER = {
  SYSDATE: 'ORA_SYSDATE()',
  CURRENT_DATE: 'ORA_SYSDATE()',
  SYSTIMESTAMP: 'ORA_SYSTIMESTAMP()',
  CURRENT_TIMESTAMP: 'ORA_SYSTIMESTAMP()',
  LOCALTIMESTAMP: 'ORA_LOCALTIMESTAMP()',
  MINUS: 'EXCEPT',
};

// Words that end an expression and so never name a column alias.
const AYRILMIS = new Set([
  'END', 'NULL', 'AND', 'OR', 'NOT', 'FROM', 'WHERE', 'AS', 'IS', 'IN', 'THEN', 'ELSE', 'WHEN',
  'CASE', 'DISTINCT', 'ALL', 'LIKE', 'BETWEEN', 'ASC', 'DESC',
]);

const TIP_IPUCU = [
  [/^(ORA_SYSDATE\(\)|TO_DATE\b|ADD_MONTHS\b|LAST_DAY\b|NEXT_DAY\b)/, 'DATE'],
  // ROUND and TRUNC take a number or a date and give the same type back
  [/^(ROUND|TRUNC)\b/, 'ARITMETIK'],
  [/^ORA_SYSTIMESTAMP\(\)$/, 'TIMESTAMP WITH TIME ZONE'],
  [/^TO_TIMESTAMP_TZ\b/, 'TIMESTAMP WITH TIME ZONE'],
  [/^(TO_DSINTERVAL|NUMTODSINTERVAL)\b/, 'INTERVAL DAY TO SECOND'],
  [/^TO_YMINTERVAL\b/, 'INTERVAL YEAR TO MONTH'],
  [/^(ORA_LOCALTIMESTAMP\(\)|TO_TIMESTAMP\b)/, 'TIMESTAMP'],
  [/^group_concat\b/, 'VARCHAR2'],
  [/^(TO_CHAR|ORA_TRIM|SYS_CONTEXT|ORA_USER|SUBSTR|UPPER|LOWER|INITCAP|LPAD|RPAD|TRIM|LTRIM|RTRIM|REPLACE|CONCAT)\b/, 'VARCHAR2'],
  [/^HEXTORAW\b/, 'RAW'],
  [/^TO_CLOB\b/, 'CLOB'],
  [/^CAST \( .* AS (NUMBER|INTEGER|INT|SMALLINT)( \( [-0-9 ,]+ \))? \)$/, 'NUMBER'],
  [/^CAST \( .* AS DATE \)$/, 'DATE'],
  [/^CAST \( .* AS TIMESTAMP WITH TIME ZONE \)$/, 'TIMESTAMP WITH TIME ZONE'],
  [/^(ORA_EXTRACT|COUNT|SUM|AVG|LENGTH|TO_NUMBER|INSTR|MOD|REMAINDER|ABS|CEIL|FLOOR|POWER|SIGN|BITAND|ROW_NUMBER|MONTHS_BETWEEN)\b/, 'NUMBER'],
];

// Dictionary columns the views compute, so SQLite knows no declared type for them.
const HESAPLI_SOZLUK_KOLONLARI = {
  LAST_CALL_ET: 'NUMBER', INST_ID: 'NUMBER', BLOCKING_SESSION: 'NUMBER', SECONDS_IN_WAIT: 'NUMBER', SESSION_ID: 'NUMBER',
  SADDR: 'RAW', P1RAW: 'RAW', KGLLKUSE: 'RAW', KGLLKHDL: 'RAW',
  // the scheduler's durations
  LAST_RUN_DURATION: 'INTERVAL DAY TO SECOND', RUN_DURATION: 'INTERVAL DAY TO SECOND', CPU_USED: 'INTERVAL DAY TO SECOND',
  // the activity history's and SQL monitoring's times
  SAMPLE_TIME: 'TIMESTAMP(3)', SQL_EXEC_START: 'DATE', ELAPSED_TIME: 'NUMBER',
};

// Words SQLite reserves that are plain names in Oracle (DEFERRABLE is a column of ALL_CONSTRAINTS, LIMIT one of DBA_PROFILES):
// quoted, they name what Oracle would.
const SQLITE_AYRILMIS = new Set(['DEFERRABLE', 'ISNULL', 'NOTNULL', 'NOTHING', 'RAISE', 'TRANSACTION', 'AUTOINCREMENT', 'LIMIT']);

function hata03001() {
  return oraHatasi(3001);
}


// INTERVAL 'n' field as the text an INTERVAL DAY(2) TO SECOND(6) value is kept in.
function aralikLiterali(metin, alan) {
  if (!/^\s*\d+\s*$/.test(metin)) throw oraHatasi(1867, { metin: 'the interval is invalid' });
  const n = Number(metin);
  // the leading field has two digits by default
  if (n > 99) throw oraHatasi(1873, { metin: 'the leading precision of the interval is too small' });
  const sn = n * { DAY: 86400, HOUR: 3600, MINUTE: 60, SECOND: 1 }[alan];
  return `'${aralikMetni(sn * 1e6, 2, 6)}'`;
}

function tarihLiterali(tur, metin) {
  const m = /^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?\s*$/.exec(metin);
  if (!m) throw oraHatasi(1861);
  const iki = (s) => String(Number(s ?? 0)).padStart(2, '0');
  let s = `${m[1]}-${iki(m[2])}-${iki(m[3])} ${iki(m[4])}:${iki(m[5])}:${iki(m[6])}`;
  if (tur === 'TIMESTAMP') s += `.${(m[7] ?? '').padEnd(6, '0')}`;
  return `'${s}'`;
}

// FETCH FIRST / OFFSET ... ROWS to LIMIT ... OFFSET.
function satirSiniri(t) {
  for (let i = 0; i < t.length; i++) {
    let offsetBas = -1;
    let offsetDeger = null;
    let j = i;
    if (kelimeMi(t[i], 'OFFSET')) {
      let k = i + 1;
      const bas = k;
      while (k < t.length && !kelimeMi(t[k], 'ROW', 'ROWS')) k++;
      if (k >= t.length) continue;
      offsetBas = i;
      offsetDeger = t.slice(bas, k);
      j = k + 1;
    }
    if (kelimeMi(t[j], 'FETCH') && kelimeMi(t[j + 1], 'FIRST', 'NEXT')) {
      let k = j + 2;
      const bas = k;
      while (k < t.length && !kelimeMi(t[k], 'ROW', 'ROWS', 'PERCENT')) k++;
      if (kelimeMi(t[k], 'PERCENT')) throw hata03001();
      const sayi = t.slice(bas, k);
      if (!kelimeMi(t[k + 1], 'ONLY')) throw hata03001();
      const ilk = offsetBas >= 0 ? offsetBas : j;
      const yeni = [{ tur: 'ham', v: 'LIMIT' }, ...(sayi.length ? sayi : [{ tur: 'ham', v: '1' }])];
      if (offsetDeger) yeni.push({ tur: 'ham', v: 'OFFSET' }, ...offsetDeger);
      t.splice(ilk, k + 2 - ilk, ...yeni);
      i = ilk + yeni.length - 1;
    } else if (offsetBas >= 0) {
      const yeni = [{ tur: 'ham', v: 'LIMIT -1 OFFSET' }, ...offsetDeger];
      t.splice(offsetBas, j - offsetBas, ...yeni);
      i = offsetBas + yeni.length - 1;
    }
  }
}

const BLOK_SONU = ['GROUP', 'ORDER', 'HAVING', 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT', 'FETCH', 'OFFSET', 'CONNECT', 'START'];

// WHERE ROWNUM <= n (and the < and = 1 forms) to LIMIT; ROWNUM elsewhere numbers the rows.
function rownum(t) {
  for (;;) {
    const d = derinlikler(t);
    const i = t.findIndex((x) => kelimeMi(x, 'ROWNUM') && !x.islendi);
    if (i < 0) return;
    const dr = d[i];
    const onceki = t[i - 1];
    const op = t[i + 1];
    const kosulda = (kelimeMi(onceki, 'WHERE') || kelimeMi(onceki, 'AND')) && d[i - 1] === dr;
    if (!kosulda || !opMu(op, '<=', '<', '=')) {
      t[i] = { tur: 'ham', v: 'ROW_NUMBER() OVER ()', islendi: true };
      continue;
    }
    let k = i + 2;
    while (k < t.length && !(d[k] === dr && (kelimeMi(t[k], 'AND', 'OR', ...BLOK_SONU))) && d[k] >= dr && !(d[k] === dr - 1 && opMu(t[k], ')'))) k++;
    if (kelimeMi(t[k], 'OR')) throw hata03001();
    const deger = t.slice(i + 2, k);
    if (deger.length === 0) throw oraHatasi(936);
    let sinir;
    if (op.v === '<=') sinir = deger;
    else if (op.v === '<') sinir = [{ tur: 'ham', v: '(' }, ...deger, { tur: 'ham', v: ') - 1' }];
    else if (deger.length === 1 && deger[0].v === '1') sinir = [{ tur: 'ham', v: '1' }];
    else throw hata03001();
    // the end of this query block
    let son = k;
    while (son < t.length && !(d[son] === dr && kelimeMi(t[son], 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT')) && !(d[son] === dr - 1 && opMu(t[son], ')'))) {
      if (d[son] === dr && kelimeMi(t[son], 'ORDER', 'GROUP', 'FETCH')) throw hata03001();
      son++;
    }
    t.splice(son, 0, { tur: 'ham', v: 'LIMIT' }, ...sinir);
    if (kelimeMi(onceki, 'AND')) {
      t.splice(i - 1, k - (i - 1));
    } else if (kelimeMi(t[k], 'AND')) {
      t.splice(i, k + 1 - i);
    } else {
      t.splice(i - 1, k - (i - 1));
    }
  }
}

// The select list of the outermost query: [start, end) token indexes, or null.
function secimListesi(t) {
  const d = derinlikler(t);
  let i = 0;
  if (kelimeMi(t[0], 'WITH')) {
    while (i < t.length && !(d[i] === 0 && kelimeMi(t[i], 'SELECT'))) i++;
  }
  if (!kelimeMi(t[i], 'SELECT') || d[i] !== 0) return null;
  i++;
  if (kelimeMi(t[i], 'DISTINCT', 'UNIQUE', 'ALL')) {
    if (t[i].deger === 'UNIQUE') t[i] = { ...t[i], deger: 'DISTINCT' };
    i++;
  }
  let j = i;
  while (j < t.length && !(d[j] === 0 && (kelimeMi(t[j], 'FROM', 'INTO') || opMu(t[j], ';')))) j++;
  return [i, j, d];
}

function metinOf(x) {
  // a token rewritten for SQLite names the item by what was written
  if (x.gorunen !== undefined) return x.gorunen;
  if (x.tur === 'kelime') return x.deger;
  if (x.bindAdi !== undefined) return `:${x.bindAdi}`;
  if (x.tur === 'metin') return x.v.toUpperCase();
  return x.v;
}

function kolonAdi(oge) {
  const n = oge.length;
  if (n === 0) return null;
  const son = oge[n - 1];
  const onceki = oge[n - 2];
  if (opMu(son, '*')) return null;
  const adMi = son.tur === 'kelime' || son.tur === 'tirnakli';
  if (n >= 2 && adMi) {
    if (kelimeMi(onceki, 'AS')) return { ad: adi(son), takma: true, ifade: oge.slice(0, n - 2) };
    const degerSonu = !opMu(onceki) || opMu(onceki, ')');
    const ayrilmamis = son.tur === 'tirnakli' || !AYRILMIS.has(son.deger);
    if (degerSonu && ayrilmamis) return { ad: adi(son), takma: true, ifade: oge.slice(0, n - 1) };
  }
  // a column reference, possibly qualified
  let duz = n % 2 === 1;
  for (let k = 0; k < n && duz; k++) {
    duz = k % 2 === 0 ? ((oge[k].tur === 'kelime' && !oge[k].cikti) || oge[k].tur === 'tirnakli') : opMu(oge[k], '.');
  }
  if (duz) return { ad: adi(son), kolon: true, ifade: oge };
  return { ad: oge.map(metinOf).join('').slice(0, 128), ifade: oge };
}

function cikti(x) {
  if (x.tur === 'ham') return x.v;
  if (x.tur === 'kelime') {
    if (x.deger.includes('#') || (!x.cikti && SQLITE_AYRILMIS.has(x.deger))) return `"${x.deger}"`;
    return x.cikti ?? x.deger;
  }
  if (x.tur === 'metin') return x.deger === '' ? 'NULL' : `'${x.deger.replace(/'/g, "''")}'`;
  if (x.tur === 'op') {
    if (x.v === '^=') return '!=';
    return x.v;
  }
  if (x.tur === 'sayi') return sayiLiterali(x.v);
  return x.v;
}

// SQLite reads a numeric literal as a double; one a double does not hold exactly goes in as
// its decimal text, which the NUMBER functions read whole.
function sayiLiterali(v) {
  if (v.replace(/\D/g, '').length <= 15 && !/e/i.test(v)) return v;
  const d = sqliteSayisi(ondalikOku(v));
  return typeof d === 'string' ? `'${d}'` : v;
}

function birlestir(t) {
  let s = '';
  let onceki = null;
  for (const x of t) {
    const c = cikti(x);
    const bitisik = onceki && (opMu(onceki, '.') || opMu(x, '.'));
    s += (s && !bitisik ? ' ' : '') + c;
    onceki = x;
  }
  return s;
}

// Translates one SQL statement (query or DML). `baglam.sozluk` is the set of dictionary views
// that exist unqualified; `baglam.yetki(gorunum)` says whether the session may read one.
export function cevir(sql, baglam = {}) {
  const t = anlamli(sozcukle(sql)).map((x) => ({ ...x }));
  while (t.length && opMu(t[t.length - 1], ';')) t.pop();
  if (t.length === 0) throw oraHatasi(900);
  // a locking query is taken apart before it gets here; anywhere else it is not run unlocked
  if (t.some((x, i) => kelimeMi(x, 'FOR') && kelimeMi(t[i + 1], 'UPDATE'))) throw hata03001();
  if (kelimeMi(t[0], 'INSERT') && kelimeMi(t[1], 'ALL', 'FIRST')) throw hata03001();
  if (kelimeMi(t[0], 'DELETE') && !kelimeMi(t[1], 'FROM')) t.splice(1, 0, { tur: 'ham', v: 'FROM' });

  const bindler = [];
  const bindNo = new Map();
  for (let i = 0; i < t.length; i++) {
    const x = t[i];
    if (x.tur === 'bind') {
      if (!bindNo.has(x.deger)) { bindNo.set(x.deger, bindler.length); bindler.push(x.deger); }
      // a bind is a VARCHAR2: compared with a CHAR column, without blank padding
      const ad = `:B${bindNo.get(x.deger)}`;
      const k = karsilastirilanMi(t, i);
      // the bind's own name stays for naming the select item (Oracle names `:x` ":X")
      t[i] = { ...x, tur: 'ham', v: k ? `(${ad} COLLATE BINARY)` : ad, ikili: k, bindAdi: x.deger };
    } else if (x.tur === 'kelime') {
      if (kelimeMi(x, 'PRIOR') || (kelimeMi(x, 'CONNECT') && kelimeMi(t[i + 1], 'BY'))) throw hata03001();
      if (kelimeMi(x, 'RETURNING')) throw hata03001();
      // TABLE(collection): table functions such as DBMS_XPLAN.DISPLAY are not simulated
      if (kelimeMi(x, 'TABLE') && opMu(t[i + 1], '(') && (kelimeMi(t[i - 1], 'FROM', 'JOIN') || opMu(t[i - 1], ','))) throw hata03001();
      // a day-to-second interval of one field (INTERVAL '10' MINUTE); the other forms are not kept
      if (kelimeMi(x, 'INTERVAL') && t[i + 1]?.tur === 'metin') {
        const alan = t[i + 2];
        if (!kelimeMi(alan, 'DAY', 'HOUR', 'MINUTE', 'SECOND') || opMu(t[i + 3], '(') || kelimeMi(t[i + 3], 'TO')) throw hata03001();
        t[i] = { tur: 'ham', v: aralikLiterali(t[i + 1].deger, alan.deger), tip: 'INTERVAL DAY TO SECOND' };
        t.splice(i + 1, 2);
        continue;
      }
      if ((x.deger === 'DATE' || x.deger === 'TIMESTAMP') && t[i + 1]?.tur === 'metin') {
        // a DATE literal names its select item as written (DATE'2024-02-29'), not by its translation
        const gorunen = x.deger === 'DATE' ? `DATE${metinOf(t[i + 1])}` : undefined;
        t[i] = { tur: 'ham', v: tarihLiterali(x.deger, t[i + 1].deger), tip: x.deger, gorunen };
        t.splice(i + 1, 1);
        continue;
      }
      const sabit = metadataSabiti(t, i);
      if (sabit !== null) {
        t.splice(i, 3, { ...x, tur: 'ham', v: sabit });
        continue;
      }
      const oncekiNokta = opMu(t[i - 1], '.');
      if (!oncekiNokta && OZEL_KELIMELER[x.deger] && !opMu(t[i + 1], '.')) {
        x.cikti = OZEL_KELIMELER[x.deger];
      } else if (!oncekiNokta && x.deger === 'USER' && !opMu(t[i + 1], '.', '(')) {
        x.cikti = 'ORA_USER()';
      } else if (x.deger === 'SYS' && opMu(t[i + 1], '.') && baglam.sozluk?.has(t[i + 2]?.deger)) {
        t.splice(i, 2);
        i--;
        continue;
      }
      if (!oncekiNokta && baglam.sozluk?.has(x.deger) && !opMu(t[i + 1], '.') && baglam.yetki && !baglam.yetki(x.deger)) {
        throw oraHatasi(942, { offset: x.bas });
      }
    } else if (opMu(x, '(') && opMu(t[i + 1], '+') && opMu(t[i + 2], ')')) {
      throw hata03001();
    }
  }
  zamanDilimleri(t);
  cikarKirpCevir(t, tumKaynaklar, baglam.kolonlar);
  listaggCevir(t);
  keepCevir(t);
  karakterKarsilastirmalari(t);
  if (baglam.kolonlar) charKarsilastirmalari(t, tumKaynaklar(t), baglam.kolonlar);
  satirSiniri(t);
  rownum(t);
  if (opMu(t[0], '(')) parantezliBaslangic(t);

  let kolonlar = null;
  const liste = secimListesi(t);
  if (liste) {
    const [bas, son, d] = liste;
    kolonlar = [];
    const parcalar = [];
    let k = bas;
    let ogeBas = bas;
    for (; k <= son; k++) {
      if (k === son || (d[k] === 0 && opMu(t[k], ','))) {
        parcalar.push(t.slice(ogeBas, k));
        ogeBas = k + 1;
      }
    }
    const yeniListe = [];
    parcalar.forEach((oge, n) => {
      if (n > 0) yeniListe.push({ tur: 'op', v: ',' });
      const bilgi = kolonAdi(oge);
      yeniListe.push(...oge);
      if (!bilgi) { kolonlar.push(null); return; }
      if (!bilgi.takma) yeniListe.push({ tur: 'ham', v: `AS "${bilgi.ad.replace(/"/g, '""')}"` });
      const ifadeT = bilgi.ifade;
      const ifade = birlestir(ifadeT);
      const tekli = ifadeT.length === 1 ? ifadeT[0] : null;
      const duzKolon = ifadeT.length % 2 === 1 && ifadeT.every((x, k) => (k % 2 ? opMu(x, '.') : (x.tur === 'tirnakli' || (x.tur === 'kelime' && !x.cikti))));
      let ipucu = null;
      if (kelimeMi(ifadeT[ifadeT.length - 1], 'ROWID') && duzKolon) ipucu = 'ROWID';
      else if (duzKolon && HESAPLI_SOZLUK_KOLONLARI[adi(ifadeT[ifadeT.length - 1])]) ipucu = HESAPLI_SOZLUK_KOLONLARI[adi(ifadeT[ifadeT.length - 1])];
      else if (tekli?.tur === 'sayi') ipucu = 'NUMBER';
      // N'…' is a literal in the national character set
      // (of the literal's length: 'ab' is a CHAR(2))
      else if (tekli?.tur === 'metin') {
        const boy = /^n'/i.test(tekli.v) ? tekli.deger.length : Buffer.byteLength(tekli.deger, 'utf8');
        ipucu = `${/^n'/i.test(tekli.v) ? 'NCHAR' : 'CHAR'}${boy ? `(${boy})` : ''}`;
      }
      else if (tekli?.tip) ipucu = tekli.tip;
      // what DBMS_METADATA gave (metadata.mjs) is a CLOB
      else if (/^META\$\d+$/.test(tekli?.bindAdi ?? '')) ipucu = 'CLOB';
      // the AWR report functions' collections of lines (awr.mjs)
      else if (/^AWR(HTML|TEXT)\$\d+$/.test(tekli?.bindAdi ?? '')) ipucu = `SYS.AWRRPT_${tekli.bindAdi.slice(3, 7)}_TYPE_TABLE`;
      else if (!duzKolon) {
        // the operator at the top of the expression decides: date ± days is a DATE, date − date
        // and every other arithmetic a NUMBER, || a VARCHAR2
        const ud = derinlikler(ifadeT);
        // the operators inside CASE ... END belong to its conditions and branches
        let icinde = 0;
        const caseDerinligi = ifadeT.map((x) => {
          if (kelimeMi(x, 'CASE')) icinde++;
          else if (kelimeMi(x, 'END') && icinde > 0) return icinde--;
          return icinde;
        });
        const ust = ifadeT.filter((x, k) => ud[k] === 0 && caseDerinligi[k] === 0 && ikiliMi(ifadeT, k));
        if (ust.some((x) => x.v === '||')) ipucu = 'VARCHAR2';
        else if (ust.length) ipucu = 'ARITMETIK';
        else if (opMu(ifadeT[0], '-', '+')) ipucu = 'NUMBER';
        else for (const [re, tip] of TIP_IPUCU) if (re.test(ifade)) { ipucu = tip; break; }
      }
      kolonlar.push({ ad: bilgi.ad, ipucu, kaynak: ipucu ? null : ilkArgumanKolonu(ifadeT) });
    });
    t.splice(bas, son - bas, ...yeniListe);
  }
  rowidler(t);
  diziCagrilari(t);
  sayiyaCevirmeler(t);
  islemler(t);
  tekliEksiler(t);
  bindListeleri(t);
  sayiKarsilastirmalari(t);
  sayiSiralari(t, kolonlar);
  // the tables of the top query block, where a select item's column is looked up
  const ust = derinlikler(t);
  return { sqlite: birlestir(t), bindler, kolonlar, tablolar: kolonlar?.some((k) => k?.kaynak) ? kaynaklar(t, ust, 0, 0, t.length) : [] };
}

// The functions whose value has the type of their first argument, and that argument when it is
// a plain column (`takma` its qualifier): MAX(hire_date) is a DATE however many rows there are.
const ILK_ARGUMAN_TIPLI = ['MAX', 'MIN', 'NVL', 'COALESCE', 'LAG', 'LEAD', 'FIRST_VALUE', 'LAST_VALUE'];
function ilkArgumanKolonu(ifadeT) {
  if (!kelimeMi(ifadeT[0], ...ILK_ARGUMAN_TIPLI) || !opMu(ifadeT[1], '(')) return null;
  const kapa = kapanisBul(ifadeT, 1);
  // the call is the whole item (an analytic one may go on with OVER (…))
  if (kapa < 0 || !(kapa === ifadeT.length - 1 || kelimeMi(ifadeT[kapa + 1], 'OVER'))) return null;
  let son = 2;
  while (son < kapa && !opMu(ifadeT[son], ',')) son++;
  const arg = ifadeT.slice(2, son);
  const ad = (x) => x.tur === 'tirnakli' || (x.tur === 'kelime' && !x.cikti);
  if (arg.length === 1 && ad(arg[0])) return { takma: null, kolon: adi(arg[0]) };
  if (arg.length === 3 && ad(arg[0]) && opMu(arg[1], '.') && ad(arg[2])) return { takma: adi(arg[0]), kolon: adi(arg[2]) };
  return null;
}

// The tables of every query block of a statement.
function tumKaynaklar(t) {
  const d = derinlikler(t);
  const sonuc = [];
  for (const dr of new Set(d)) sonuc.push(...kaynaklar(t, d, dr, 0, t.length));
  return sonuc;
}

// Is the token at i an operand of a comparison (or an item of an IN list)?
function karsilastirilanMi(t, i) {
  const op = (x) => opMu(x, '=', '<>', '!=', '^=', '<', '>', '<=', '>=');
  if (op(t[i - 1]) || op(t[i + 1]) || kelimeMi(t[i - 1], 'BETWEEN') || (kelimeMi(t[i - 1], 'AND') && kelimeMi(t[i - 3], 'BETWEEN'))) return true;
  let k = i - 1;
  while (k >= 0 && (opMu(t[k], ',') || t[k].tur === 'bind' || t[k].tur === 'ham' || t[k].tur === 'sayi' || t[k].tur === 'metin')) k--;
  return opMu(t[k], '(') && kelimeMi(t[k - 1], 'IN');
}

// x [NOT] IN (…, :bind, …): SQLite compares an IN list by the collation of x alone, so a list
// with a bind becomes the comparisons it stands for, each with its own collation.
function bindListeleri(t) {
  for (let i = t.length - 1; i > 0; i--) {
    if (!kelimeMi(t[i], 'IN') || !opMu(t[i + 1], '(')) continue;
    const son = kapanisBul(t, i + 1) + 1;
    const parcalar = bolumle(t.slice(i + 2, son - 1), ',');
    if (!parcalar.some((p) => p.length === 1 && p[0].ikili) || kelimeMi(t[i + 2], 'SELECT', 'WITH')) continue;
    const degil = kelimeMi(t[i - 1], 'NOT');
    const solSon = degil ? i - 1 : i;
    let bas;
    try { bas = geriBirim(t, solSon - 1); } catch { continue; }
    const sol = t.slice(bas, solSon);
    if (opMu(sol[0], '(') && opMu(sol[sol.length - 1], ')') && sol.some((x) => opMu(x, ','))) continue;
    const kosul = [ACIK()];
    parcalar.forEach((p, n) => {
      if (n > 0) kosul.push({ tur: 'kelime', deger: degil ? 'AND' : 'OR', v: degil ? 'AND' : 'OR' });
      kosul.push(...sol, { tur: 'op', v: degil ? '<>' : '=' }, ...p);
    });
    kosul.push(KAPALI());
    t.splice(bas, son - bas, ...kosul);
    i = bas;
  }
}

// Two text literals are CHAR values: compared for (in)equality they are blank-padded, so
// 'a' = 'a  '. (Against a column or a bind, a VARCHAR2, no padding: SQLite's comparison.)
function karakterKarsilastirmalari(t) {
  const dolu = (x) => x?.tur === 'metin' && x.deger !== '';
  for (let i = 0; i + 2 < t.length; i++) {
    if (!(dolu(t[i]) && opMu(t[i + 1], '=', '<>', '!=', '^=') && dolu(t[i + 2]))) continue;
    if (opMu(t[i - 1], '||', '+', '-', '*', '/') || opMu(t[i + 3], '||', '+', '-', '*', '/')) continue;
    for (const k of [i, i + 2]) t[k] = { tur: 'ham', v: `'${t[k].deger.replace(/ +$/, '').replace(/'/g, "''")}'`, tip: 'CHAR' };
  }
}

// ---------------------------------------------------------------------------------------------
// ROWID: the row's extended ROWID, built from the table and SQLite's own rowid, which is stable
// for the life of the row. The table is the FROM item the pseudocolumn belongs to.

const KAYNAK_SONU = new Set(['WHERE', 'GROUP', 'ORDER', 'HAVING', 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT', 'CONNECT', 'START',
  'FETCH', 'OFFSET', 'LIMIT', 'FOR', 'SET', 'JOIN', 'INNER', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'ON', 'USING', 'NATURAL', 'OUTER', 'VALUES', 'RETURNING']);

// The tables named at depth `dr` between [a, b): {sema, ad, takma}; subqueries as null.
export function kaynaklar(t, d, dr, a, b) {
  const sonuc = [];
  for (let i = a; i < b; i++) {
    if (d[i] !== dr || !(kelimeMi(t[i], 'FROM', 'UPDATE', 'JOIN', 'INTO') || (opMu(t[i], ',') && sonuc.aktif))) continue;
    if (kelimeMi(t[i], 'FROM', 'UPDATE', 'JOIN', 'INTO')) sonuc.aktif = true;
    let k = i + 1;
    if (opMu(t[k], '(')) {
      k = kapanisBul(t, k) + 1;
      const takma = t[k] && !opMu(t[k]) && !KAYNAK_SONU.has(t[k].deger) ? adi(t[k]) : null;
      sonuc.push({ alt: true, takma });
      continue;
    }
    if (!t[k] || !(t[k].tur === 'kelime' || t[k].tur === 'tirnakli')) continue;
    let sema = null;
    let ad = adi(t[k]);
    if (opMu(t[k + 1], '.')) { sema = ad; ad = adi(t[k + 2]); k += 2; }
    k++;
    if (kelimeMi(t[k], 'AS')) k++;
    const takma = t[k] && (t[k].tur === 'tirnakli' || (t[k].tur === 'kelime' && !KAYNAK_SONU.has(t[k].deger))) ? adi(t[k]) : null;
    sonuc.push({ sema, ad, takma });
  }
  return sonuc;
}

function rowidler(t) {
  for (;;) {
    const i = t.findIndex((x) => kelimeMi(x, 'ROWID') && !x.islendi);
    if (i < 0) return;
    const d = derinlikler(t);
    // the query block the pseudocolumn stands in: the nearest enclosing level with a FROM
    let liste = [];
    for (let dr = d[i]; dr >= 0 && liste.length === 0; dr--) {
      let a = i;
      while (a > 0 && d[a - 1] >= dr) a--;
      let b = i;
      while (b < t.length && d[b] >= dr) b++;
      liste = kaynaklar(t, d, dr, a, b);
    }
    const nitelikli = opMu(t[i - 1], '.') && t[i - 2];
    let kaynak;
    if (nitelikli) {
      const q = adi(t[i - 2]);
      kaynak = liste.find((x) => x.takma === q) ?? liste.find((x) => !x.takma && x.ad === q);
      if (!kaynak) throw oraHatasi(904, { args: [`"${q}"."ROWID"`], offset: t[i - 2].bas });
    } else {
      if (liste.length > 1) throw oraHatasi(918, { offset: t[i].bas });
      kaynak = liste[0];
    }
    // the ROWID of a view or an inline view is not a row of one table here
    if (!kaynak || kaynak.alt) throw hata03001();
    const nit = nitelikli ? `"${adi(t[i - 2]).replace(/"/g, '""')}".rowid` : kaynak.takma ? `"${kaynak.takma}".rowid` : `"${kaynak.ad}".rowid`;
    const sema = kaynak.sema ? `'${kaynak.sema.replace(/'/g, "''")}'` : 'NULL';
    const ham = { tur: 'ham', v: `ORA_ROWID(${sema}, '${kaynak.ad.replace(/'/g, "''")}', ${nit})`, islendi: true, tip: 'ROWID' };
    if (nitelikli) t.splice(i - 2, 3, ham); else t.splice(i, 1, ham);
  }
}

// ---------------------------------------------------------------------------------------------
// Operators. SQLite's || gives NULL for any NULL operand and binds tighter than + and -, its
// arithmetic is binary floating point; Oracle's || skips NULLs and shares the level of + and -,
// and its NUMBER arithmetic is decimal. Every chain of + - * / || becomes calls of functions
// that compute as Oracle does, nested by Oracle's precedence.

const ISLEVLER = { '+': 'ORA_TOPLA', '-': 'ORA_CIKAR', '*': 'ORA_CARP', '/': 'ORA_BOL', '||': 'ORA_BIRLESTIR' };

// Words after which an operator cannot be binary (they end no operand).
const IFADE_DISI = new Set([
  'SELECT', 'FROM', 'WHERE', 'AND', 'OR', 'NOT', 'BY', 'THEN', 'ELSE', 'WHEN', 'CASE', 'IN', 'IS',
  'LIKE', 'BETWEEN', 'ON', 'AS', 'SET', 'VALUES', 'RETURN', 'DISTINCT', 'ALL', 'UNION', 'HAVING',
  'PRIOR', 'INTERSECT', 'MINUS', 'EXCEPT', 'ESCAPE', 'USING', 'INTO', 'LIMIT', 'OFFSET', 'EXISTS', 'ANY', 'SOME',
]);

function operandSonuMu(x) {
  if (!x) return false;
  if (x.tur === 'sayi' || x.tur === 'metin' || x.tur === 'tirnakli' || x.tur === 'ham') return true;
  if (x.tur === 'kelime') return !IFADE_DISI.has(x.deger) || x.deger === 'END' || Boolean(x.cikti);
  return opMu(x, ')');
}

function ikiliMi(t, i) {
  return opMu(t[i], '+', '-', '*', '/', '||') && operandSonuMu(t[i - 1]) && !kelimeMi(t[i - 1], 'CASE');
}

// The index of the token that pairs with the one at i, walking by `adim` (±1): a "(" or ")",
// a CASE or END.
function esiniBul(t, i, ayni, es, adim, hata) {
  let d = 0;
  for (let k = i; k >= 0 && k < t.length; k += adim) {
    if (ayni(t[k])) d++;
    else if (es(t[k]) && --d === 0) return k;
  }
  throw oraHatasi(hata);
}

const acilisBul = (t, i) => esiniBul(t, i, (x) => opMu(x, ')'), (x) => opMu(x, '('), -1, 907);
const caseBasi = (t, i) => esiniBul(t, i, (x) => kelimeMi(x, 'END'), (x) => kelimeMi(x, 'CASE'), -1, 905);
const caseSonu = (t, i) => esiniBul(t, i, (x) => kelimeMi(x, 'CASE'), (x) => kelimeMi(x, 'END'), 1, 905);

// The first token of the primary that ends at i.
function geriBirim(t, i) {
  let k = i;
  if (opMu(t[k], ')')) {
    k = acilisBul(t, k);
    if (t[k - 1] && (t[k - 1].tur === 'kelime' || t[k - 1].tur === 'tirnakli') && !IFADE_DISI.has(t[k - 1].deger)) k--;
  } else if (kelimeMi(t[k], 'END')) {
    k = caseBasi(t, k);
  }
  while (opMu(t[k - 1], '.') && t[k - 2] && (t[k - 2].tur === 'kelime' || t[k - 2].tur === 'tirnakli')) k -= 2;
  // unary signs in front of it
  while (opMu(t[k - 1], '+', '-') && !operandSonuMu(t[k - 2])) k--;
  return k;
}

// The index after the primary that starts at i.
function ileriBirim(t, i) {
  let k = i;
  while (opMu(t[k], '+', '-')) k++;
  const x = t[k];
  if (!x) throw oraHatasi(936);
  if (opMu(x, '(')) return kapanisBul(t, k) + 1;
  if (kelimeMi(x, 'CASE')) return caseSonu(t, k) + 1;
  if (!operandSonuMu(x) || opMu(x, ')')) throw oraHatasi(936);
  k++;
  while (opMu(t[k], '.') && t[k + 1] && (t[k + 1].tur === 'kelime' || t[k + 1].tur === 'tirnakli' || opMu(t[k + 1], '*'))) k += 2;
  if (opMu(t[k], '(') && (x.tur === 'kelime' || x.tur === 'tirnakli')) k = kapanisBul(t, k) + 1;
  return k;
}

// x AT TIME ZONE z: a function of the two primaries around it (AT LOCAL needs the session's
// zone, which is not simulated).
function zamanDilimleri(t) {
  for (let i = 1; i < t.length; i++) {
    if (!kelimeMi(t[i], 'AT')) continue;
    if (kelimeMi(t[i + 1], 'LOCAL')) throw hata03001();
    if (!kelimeMi(t[i + 1], 'TIME') || !kelimeMi(t[i + 2], 'ZONE')) continue;
    const bas = geriBirim(t, i - 1);
    const son = ileriBirim(t, i + 3);
    const ad = 'ORA_ZAMAN_DILIMI';
    const yeni = [{ tur: 'kelime', deger: ad, v: ad, cikti: ad }, ACIK(), ...t.slice(bas, i), VIRGUL(), ...t.slice(i + 3, son), KAPALI()];
    t.splice(bas, son - bas, ...yeni);
    i = bas + yeni.length - 1;
  }
}

const ACIK = () => ({ tur: 'op', v: '(' });
const KAPALI = () => ({ tur: 'op', v: ')' });
const VIRGUL = () => ({ tur: 'op', v: ',' });

function agac(parcalar, oplar) {
  // * and / first, then + - || from the left
  const terimler = [parcalar[0]];
  const kalanOp = [];
  for (let n = 0; n < oplar.length; n++) {
    if (oplar[n] === '*' || oplar[n] === '/') {
      const sol = terimler.pop();
      terimler.push([{ tur: 'kelime', deger: ISLEVLER[oplar[n]], v: ISLEVLER[oplar[n]], cikti: ISLEVLER[oplar[n]] }, ACIK(), ...sol, VIRGUL(), ...parcalar[n + 1], KAPALI()]);
    } else {
      kalanOp.push(oplar[n]);
      terimler.push(parcalar[n + 1]);
    }
  }
  let sonuc = terimler[0];
  kalanOp.forEach((op, n) => {
    const ad = ISLEVLER[op];
    sonuc = [{ tur: 'kelime', deger: ad, v: ad, cikti: ad }, ACIK(), ...sonuc, VIRGUL(), ...terimler[n + 1], KAPALI()];
  });
  return sonuc;
}

export function islemler(t) {
  for (;;) {
    const i = t.findIndex((x, k) => ikiliMi(t, k));
    if (i < 0) return;
    const bas = geriBirim(t, i - 1);
    const parcalar = [t.slice(bas, i)];
    const oplar = [];
    let k = i;
    while (ikiliMi(t, k)) {
      oplar.push(t[k].v);
      const son = ileriBirim(t, k + 1);
      parcalar.push(t.slice(k + 1, son));
      k = son;
    }
    t.splice(bas, k - bas, ...agac(parcalar, oplar));
  }
}

// CAST(x AS NUMBER[(p[, s])]) and CAST(x AS INTEGER): SQLite's CAST reads text into a double
// (fifteen digits) and truncates to an integer, where Oracle keeps every digit, rounds to the
// scale half away from zero and fails past the precision. Done in decimal by ORA_SAYIYA(x, p, s).
const TAMSAYI_TURLERI = ['INTEGER', 'INT', 'SMALLINT'];
function sayiyaCevirmeler(t) {
  for (let i = t.length - 2; i >= 0; i--) {
    if (!kelimeMi(t[i], 'CAST') || !opMu(t[i + 1], '(')) continue;
    const son = kapanisBul(t, i + 1);
    const d = derinlikler(t.slice(i + 2, son));
    const as = d.findIndex((x, k) => x === 0 && kelimeMi(t[i + 2 + k], 'AS'));
    if (as < 0) continue;
    const a = i + 2 + as;
    const tip = t.slice(a + 1, son);
    let p = 'NULL';
    let o = 'NULL';
    if (tip.length === 1 && kelimeMi(tip[0], ...TAMSAYI_TURLERI)) { p = '38'; o = '0'; }
    else if (tip.length === 1 && kelimeMi(tip[0], 'DATE')) {
      // a timestamp made a DATE: its fraction and zone go (SQLite's CAST would read a number)
      t.splice(i, son - i + 1, { tur: 'kelime', deger: 'ORA_TARIHE', v: 'ORA_TARIHE', cikti: 'ORA_TARIHE' }, ACIK(), ...t.slice(i + 2, a), KAPALI());
      continue;
    }
    else if (tip.length === 4 && kelimeMi(tip[0], 'TIMESTAMP') && kelimeMi(tip[1], 'WITH') && kelimeMi(tip[2], 'TIME') && kelimeMi(tip[3], 'ZONE')) {
      // a timestamp given the session's time zone (SQLite's CAST would read a number)
      t.splice(i, son - i + 1, { tur: 'kelime', deger: 'ORA_DILIMLE', v: 'ORA_DILIMLE', cikti: 'ORA_DILIMLE' }, ACIK(), ...t.slice(i + 2, a), KAPALI());
      continue;
    }
    else if (!kelimeMi(tip[0], 'NUMBER')) continue;
    else if (tip.length > 1) {
      const metin = tip.slice(2, -1).map((x) => x.v).join('');
      const r = /^(\d+)(?:,(-?\d+))?$/.exec(metin);
      if (!opMu(tip[1], '(') || !opMu(tip[tip.length - 1], ')') || !r) throw hata03001();
      p = r[1];
      o = r[2] ?? '0';
    }
    t.splice(i, son - i + 1, { tur: 'kelime', deger: 'ORA_SAYIYA', v: 'ORA_SAYIYA', cikti: 'ORA_SAYIYA' }, ACIK(), ...t.slice(i + 2, a),
      VIRGUL(), { tur: 'ham', v: p }, VIRGUL(), { tur: 'ham', v: o }, KAPALI());
  }
}

// A unary minus left after the binary operators: SQLite would negate in binary floating
// point, so it becomes a decimal subtraction from zero (innermost first).
function tekliEksiler(t) {
  for (let i = t.length - 1; i >= 0; i--) {
    if (!opMu(t[i], '-') || operandSonuMu(t[i - 1])) continue;
    const son = ileriBirim(t, i + 1);
    t.splice(i, son - i, { tur: 'kelime', deger: 'ORA_CIKAR', v: 'ORA_CIKAR', cikti: 'ORA_CIKAR' }, ACIK(), { tur: 'sayi', v: '0' }, VIRGUL(), ...t.slice(i + 1, son), KAPALI());
  }
}

// Functions and operators whose NUMBER result may be a decimal that a double does not hold,
// which reaches SQLite as text: a comparison with such an operand is made in decimal.
const ONDALIK_KAYNAKLARI = new Set([
  'ORA_TOPLA', 'ORA_CIKAR', 'ORA_CARP', 'ORA_BOL', 'TO_NUMBER', 'ORA_SAYIYA', 'SUM', 'AVG', 'ROUND', 'TRUNC', 'ABS',
  'MOD', 'REMAINDER', 'CEIL', 'FLOOR', 'POWER', 'MONTHS_BETWEEN',
]);

function ondalikKaynagi(parca) {
  return parca.some((x, k) => (x.tur === 'kelime' && ONDALIK_KAYNAKLARI.has(x.cikti ?? x.deger) && opMu(parca[k + 1], '('))
    || (x.tur === 'sayi' && sayiLiterali(x.v) !== x.v));
}

const KARSILASTIRMA = ['=', '<>', '!=', '^=', '<', '>', '<=', '>='];

const karsilastirmaCagrisi = (sol, sag, op) => [
  { tur: 'kelime', deger: 'ORA_KARSILASTIR', v: 'ORA_KARSILASTIR', cikti: 'ORA_KARSILASTIR' }, ACIK(), ...sol, VIRGUL(), ...sag, KAPALI(),
  { tur: 'op', v: op }, { tur: 'sayi', v: '0' },
];

// x [NOT] BETWEEN a AND b and x [NOT] IN (a, b, …) with such an operand, as the comparisons
// they stand for.
function aralikVeListeler(t) {
  for (let i = t.length - 1; i > 0; i--) {
    if (!kelimeMi(t[i], 'BETWEEN', 'IN')) continue;
    const degil = kelimeMi(t[i - 1], 'NOT');
    const solSon = degil ? i - 1 : i;
    let bas;
    try { bas = geriBirim(t, solSon - 1); } catch { continue; }
    const sol = t.slice(bas, solSon);
    let parcalar;
    let son;
    if (kelimeMi(t[i], 'BETWEEN')) {
      try {
        const a = ileriBirim(t, i + 1);
        if (!kelimeMi(t[a], 'AND')) continue;
        son = ileriBirim(t, a + 1);
        parcalar = [t.slice(i + 1, a), t.slice(a + 1, son)];
      } catch { continue; }
      if (!ondalikKaynagi(sol) && !parcalar.some(ondalikKaynagi)) continue;
      const kosul = [ACIK(), ...karsilastirmaCagrisi(sol, parcalar[0], '>='), { tur: 'kelime', deger: 'AND', v: 'AND' }, ...karsilastirmaCagrisi(sol, parcalar[1], '<='), KAPALI()];
      t.splice(bas, son - bas, ...(degil ? [{ tur: 'kelime', deger: 'NOT', v: 'NOT' }] : []), ...kosul);
    } else {
      if (!opMu(t[i + 1], '(')) continue;
      son = kapanisBul(t, i + 1) + 1;
      const ic = t.slice(i + 2, son - 1);
      if (!ondalikKaynagi(sol) && !ondalikKaynagi(ic)) continue;
      const altSorgu = kelimeMi(ic[0], 'SELECT', 'WITH');
      parcalar = altSorgu ? [] : bolumle(ic, ',');
      // a list of a subquery's rows is not followed here
      if (altSorgu || !parcalar.length || opMu(sol[0], '(')) throw hata03001();
      const kosul = [ACIK()];
      parcalar.forEach((p, n) => {
        if (n > 0) kosul.push({ tur: 'kelime', deger: 'OR', v: 'OR' });
        kosul.push(...karsilastirmaCagrisi(sol, p, '='));
      });
      kosul.push(KAPALI());
      t.splice(bas, son - bas, ...(degil ? [{ tur: 'kelime', deger: 'NOT', v: 'NOT' }] : []), ...kosul);
    }
    i = bas;
  }
}

function sayiKarsilastirmalari(t) {
  aralikVeListeler(t);
  if (!t.some((x) => opMu(x, ...KARSILASTIRMA))) return;
  // the assignments of an UPDATE's SET list are no comparisons
  const d = derinlikler(t);
  const set = t.findIndex((x, k) => d[k] === 0 && kelimeMi(x, 'SET'));
  const setSonu = set < 0 ? -1 : t.findIndex((x, k) => k > set && d[k] === 0 && kelimeMi(x, 'WHERE', 'FROM'));
  const atamaMi = (i) => set >= 0 && i > set && (setSonu < 0 || i < setSonu) && derinlikler(t)[i] === 0;
  for (let i = t.length - 1; i > 0; i--) {
    if (!opMu(t[i], ...KARSILASTIRMA) || atamaMi(i)) continue;
    if (kelimeMi(t[i + 1], 'ANY', 'SOME', 'ALL')) {
      if (ondalikKaynagi(t.slice(geriBirim(t, i - 1), i))) throw hata03001();
      continue;
    }
    let bas;
    let son;
    try {
      bas = geriBirim(t, i - 1);
      son = ileriBirim(t, i + 1);
    } catch {
      continue;
    }
    const sol = t.slice(bas, i);
    const sag = t.slice(i + 1, son);
    if (!ondalikKaynagi(sol) && !ondalikKaynagi(sag)) continue;
    t.splice(bas, son - bas, ...karsilastirmaCagrisi(sol, sag, opMu(t[i], '^=') ? '!=' : t[i].v));
    i = bas;
  }
}

// A query that begins with "(": each parenthesised member of a compound query becomes a query
// of its own, which SQLite accepts.
// ORDER BY keys and MIN/MAX arguments that may be decimals held as text are ordered as numbers
// (sira.mjs); a key naming a select item by position or alias follows that item's type.
const SIRA_SONU = ['FETCH', 'OFFSET', 'LIMIT', 'FOR', 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT'];
// (a row limit has become LIMIT by now)
const siraSonuMu = (x) => kelimeMi(x, ...SIRA_SONU) || (x?.tur === 'ham' && /^LIMIT\b/.test(x.v));

// An item that is as a whole a NUMBER value that may be a decimal held as text: a call of such
// a function, or a long literal, possibly signed.
function tumuOndalik(oge) {
  const bas = opMu(oge[0], '-', '+') ? 1 : 0;
  const x = oge[bas];
  if (!x) return false;
  if (oge.length === bas + 1) return x.tur === 'sayi' && sayiLiterali(x.v) !== x.v;
  if (!(x.tur === 'kelime' && ONDALIK_KAYNAKLARI.has(x.cikti ?? x.deger) && opMu(oge[bas + 1], '('))) return false;
  try { return ileriBirim(oge, bas) === oge.length; } catch { return false; }
}

function sayiSiralari(t, kolonlar) {
  const sayisalOge = (parca, d0) => {
    if (!kolonlar || d0 !== 0 || parca.length !== 1) return false;
    const x = parca[0];
    const k = x.tur === 'sayi' ? kolonlar[Number(x.v) - 1]
      : (x.tur === 'kelime' || x.tur === 'tirnakli') ? kolonlar.find((c) => c?.ad === adi(x)) : null;
    return k && (k.ipucu === 'ARITMETIK' || k.ipucu === 'NUMBER') ? k : null;
  };
  for (let i = t.length - 1; i >= 0; i--) {
    const x = t[i];
    if (x.tur === 'kelime' && (x.deger === 'MIN' || x.deger === 'MAX') && !x.cikti && opMu(t[i + 1], '(') && !opMu(t[i - 1], '.')) {
      const son = ileriBirim(t, i);
      if (kelimeMi(t[son], 'OVER') || kelimeMi(t[i + 2], 'DISTINCT')) continue;
      if (ondalikKaynagi(t.slice(i + 2, son - 1))) {
        const ad = x.deger === 'MIN' ? 'ORA_SAYI_MIN' : 'ORA_SAYI_MAX';
        t[i] = { ...x, v: ad, cikti: ad };
      }
    }
  }
  const d = derinlikler(t);
  for (let i = t.length - 2; i >= 0; i--) {
    if (!(kelimeMi(t[i], 'ORDER') && kelimeMi(t[i + 1], 'BY'))) continue;
    const dr = d[i];
    // the keys of a compound query must name its result columns as they are: one that ranks
    // decimals goes on a query around it
    if (t.some((x, k) => d[k] === dr && kelimeMi(x, 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT'))) {
      if (dr === 0) bilesikSirasi(t, i, d, kolonlar);
      continue;
    }
    let son = i + 2;
    while (son < t.length && d[son] >= dr && !(d[son] === dr && (opMu(t[son], ')') || siraSonuMu(t[son])))) son++;
    // the keys, from the last so that the positions before stay valid
    const anahtarlar = [];
    let bas = i + 2;
    for (let k = i + 2; k <= son; k++) {
      if (k === son || (d[k] === dr && opMu(t[k], ','))) { anahtarlar.push([bas, k]); bas = k + 1; }
    }
    for (const [a, b] of anahtarlar.reverse()) {
      let e = b;
      while (e > a && (kelimeMi(t[e - 1], 'ASC', 'DESC', 'FIRST', 'LAST', 'NULLS'))) e--;
      let parca = t.slice(a, e);
      const oge = sayisalOge(parca, dr);
      // a position names the select item by its alias inside the call
      if (oge) parca = [{ tur: 'ham', v: `"${oge.ad.replace(/"/g, '""')}"` }];
      else if (!parca.length || !ondalikKaynagi(parca)) continue;
      t.splice(a, e - a, { tur: 'kelime', deger: 'ORA_SAYI_SIRA', v: 'ORA_SAYI_SIRA', cikti: 'ORA_SAYI_SIRA' }, ACIK(), ...parca, KAPALI());
    }
  }
}

// The select items of each member of the compound query t[0, son), by position.
function bilesikOgeleri(t, son, d) {
  const uyeler = [];
  let bas = 0;
  for (let k = 0; k <= son; k++) {
    if (k < son && !(d[k] === 0 && kelimeMi(t[k], 'UNION', 'INTERSECT', 'MINUS', 'EXCEPT'))) continue;
    const uye = t.slice(bas, k);
    bas = k + 1;
    if (kelimeMi(t[bas], 'ALL')) bas++;
    const liste = secimListesi(uye);
    if (!liste) return null;
    const [a, b, du] = liste;
    const ogeler = [];
    let o = a;
    for (let j = a; j <= b; j++) {
      if (j === b || (du[j] === 0 && opMu(uye[j], ','))) { ogeler.push(uye.slice(o, j)); o = j + 1; }
    }
    uyeler.push(ogeler);
  }
  return uyeler;
}

// ORDER BY of a compound query whose key is a column that holds NUMBER values: SQLite orders a
// compound only by its result columns as they are, so the compound becomes a query of its own
// and the key ranks through ORA_SAYI_SIRA. A column is NUMBER when the first member's item is
// (its hint) or any member's item is a decimal that may be held as text.
function bilesikSirasi(t, i, d, kolonlar) {
  if (!kolonlar || kolonlar.includes(null)) return;
  const uyeler = bilesikOgeleri(t, i, d);
  if (!uyeler) return;
  const sayisal = (p) => p >= 0 && p < kolonlar.length
    && (kolonlar[p].ipucu === 'ARITMETIK' || kolonlar[p].ipucu === 'NUMBER' || uyeler.some((u) => u[p] && tumuOndalik(u[p])));
  let son = i + 2;
  while (son < t.length && !(d[son] === 0 && siraSonuMu(t[son]))) son++;
  const anahtarlar = [];
  let bas = i + 2;
  for (let k = i + 2; k <= son; k++) {
    if (k === son || (d[k] === 0 && opMu(t[k], ','))) { anahtarlar.push([bas, k]); bas = k + 1; }
  }
  const yeni = [];
  let degisti = false;
  anahtarlar.forEach(([a, b], n) => {
    if (n > 0) yeni.push(VIRGUL());
    let e = b;
    while (e > a && (kelimeMi(t[e - 1], 'ASC', 'DESC', 'FIRST', 'LAST', 'NULLS'))) e--;
    const parca = t.slice(a, e);
    const x = parca.length === 1 ? parca[0] : null;
    const p = x?.tur === 'sayi' ? Number(x.v) - 1
      : (x?.tur === 'kelime' || x?.tur === 'tirnakli') ? kolonlar.findIndex((c) => c.ad === adi(x)) : -1;
    if (sayisal(p)) {
      degisti = true;
      yeni.push({ tur: 'kelime', deger: 'ORA_SAYI_SIRA', v: 'ORA_SAYI_SIRA', cikti: 'ORA_SAYI_SIRA' }, ACIK(),
        { tur: 'ham', v: `"${kolonlar[p].ad.replace(/"/g, '""')}"` }, KAPALI());
    } else {
      yeni.push(...parca);
    }
    yeni.push(...t.slice(e, b));
  });
  if (!degisti) return;
  t.splice(0, son, { tur: 'ham', v: 'SELECT * FROM' }, ACIK(), ...t.slice(0, i), KAPALI(), t[i], t[i + 1], ...yeni);
}

function parantezliBaslangic(t) {
  const d = derinlikler(t);
  const sonuc = [];
  for (let i = 0; i < t.length; i++) {
    if (d[i] === 0 && opMu(t[i], '(') && (i === 0 || kelimeMi(t[i - 1], 'UNION', 'ALL', 'INTERSECT', 'MINUS', 'EXCEPT'))) {
      const k = kapanisBul(t, i);
      sonuc.push({ tur: 'ham', v: 'SELECT * FROM' }, ...t.slice(i, k + 1));
      i = k;
    } else {
      sonuc.push(t[i]);
    }
  }
  t.splice(0, t.length, ...sonuc);
}

// The place in the original text of the first token naming `ad` (used to position errors that
// SQLite reports by name only).
export function adinYeri(sql, ad) {
  const aranan = ad.toUpperCase();
  for (const x of anlamli(sozcukle(sql))) {
    if ((x.tur === 'kelime' || x.tur === 'tirnakli') && adi(x).toUpperCase() === aranan) return x.bas;
  }
  return 0;
}
