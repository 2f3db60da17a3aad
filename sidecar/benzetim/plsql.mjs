// Anonymous PL/SQL blocks. The simulated server has no PL/SQL engine: a block is a list of simple
// statements (calls of the supplied packages answered by the handlers below, SQL statements,
// OPEN :cursor FOR, :bind := expression, EXECUTE IMMEDIATE, NULL, COMMIT, ROLLBACK). Control
// structures and declarations are refused with ORA-03001.

import {
  sozcukle, anlamli, kelimeMi, opMu, adi, bolumle,
} from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tarihCoz, tarihBicimle, sayiMetni } from './bicim.mjs';
import { yurut, bekle } from './yurutucu.mjs';
import { katmaniKapat } from './katman.mjs';
import { DBMS_LOB, donenliInsert } from './lob.mjs';
import { zamanlayiciPaketi } from './ek_nesneler.mjs';
import { nesneEkle } from './sunucu.mjs';
import { DBMS_METADATA } from './metadata.mjs';

function satirSutun(metin, indeks) {
  const once = metin.slice(0, indeks);
  const satir = once.split('\n').length;
  const sutun = indeks - once.lastIndexOf('\n');
  return [satir, sutun];
}

function plsHatasi(metin, indeks, pls) {
  const [s, c] = satirSutun(metin, indeks);
  return oraHatasi(6550, { args: [s, c, `${pls}\nORA-06550: line ${s}, column ${c}:\nPL/SQL: Statement ignored`] });
}

// A block whose last statement has no semicolon before END. After a lone NULL Oracle expects
// only the semicolon and names it; after any other statement the symbols it lists depend on
// where that statement could have gone on, which is not worked out here. A syntax error has no
// "Statement ignored" line: nothing of the block was compiled.
function sonNoktaliVirgulDenetle(metin, t) {
  let son = t.length - 1;
  while (son > 0 && !kelimeMi(t[son], 'END')) son--;
  const onceki = t[son - 1];
  if (son <= 1 || opMu(onceki, ';') || kelimeMi(onceki, 'BEGIN')) return;
  if (kelimeMi(onceki, 'NULL') && (opMu(t[son - 2], ';') || kelimeMi(t[son - 2], 'BEGIN', 'THEN'))) {
    const [s, c] = satirSutun(metin, t[son].bas);
    const pls = 'PLS-00103: Encountered the symbol "END" when expecting one of the following:\n\n   ;\nThe symbol ";" was substituted for "END" to continue.';
    throw oraHatasi(6550, { args: [s, c, pls] });
  }
  throw oraHatasi(3001);
}

function metne(o, v) {
  if (v === null || v === undefined) return '';
  if (typeof v === 'bigint' || typeof v === 'number') return sayiMetni(v);
  if (typeof v === 'string' && tarihCoz(v)) {
    const t = tarihCoz(v);
    return tarihBicimle(v, t.tzs !== null ? o.nls.zamanTz : t.kesir !== null ? o.nls.zaman : o.nls.tarih);
  }
  return String(v);
}

const PAKETLER = {
  DBMS_LOB,
  DBMS_SCHEDULER: zamanlayiciPaketi(nesneEkle),
  DBMS_METADATA,
  DBMS_STATS: {
    // statistics as a full compute gathers them: rows, blocks of 8 KB, the average row length
    // (column data plus a length byte per column and three bytes of row header)
    async GATHER_TABLE_STATS(o, a) {
      const sahip = String((await a.adli('OWNNAME', 0)) ?? o.sema).toUpperCase();
      const tablo = String((await a.adli('TABNAME', 1)) ?? '').toUpperCase();
      const kayit = o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sahip, tablo);
      if (!kayit) throw oraHatasi(20000, { metin: `Unable to analyze TABLE "${sahip}"."${tablo}", insufficient privileges or does not exist` });
      const kolonlar = o.db.prepare(`SELECT name FROM pragma_table_info(?, ?)`).all(tablo, sahip).map((r) => r.name);
      const boy = kolonlar.map((k) => `COALESCE(LENGTH(CAST("${k}" AS BLOB)), 0) + 1`).join(' + ') || '0';
      const r = o.db.prepare(`SELECT COUNT(*) AS n, AVG(${boy} + 3) AS ort FROM "${sahip}"."${tablo}"`).get();
      const n = Number(r.n);
      const ort = n ? Math.round(Number(r.ort)) : 0;
      const bloklar = n ? Math.ceil((n * ort) / 7000) : 0;
      o.ornek.sys.prepare(`INSERT OR REPLACE INTO "TABSTAT$" VALUES (?, ?, ?, ?, ?, ?, ?)`)
        .run(sahip, tablo, n, bloklar, ort, n, o.simdi());
    },
  },
  DBMS_MVIEW: {
    // the simulation keeps no materialized views: every name in the list is one that does not exist
    async REFRESH(o, a) {
      const liste = String((await a.adli('LIST', 0)) ?? '');
      const ilk = liste.split(',')[0].trim();
      const [sahip, ad] = ilk.includes('.') ? ilk.split('.', 2) : [o.sema, ilk];
      const buyuk = (x) => (x.startsWith('"') ? x.slice(1, -1) : x.toUpperCase());
      throw oraHatasi(23401, { args: [`"${buyuk(sahip)}"."${buyuk(ad)}"`] });
    },
  },
  DBMS_OUTPUT: {
    ENABLE(o) { o.cikti.acik = true; },
    DISABLE(o) { o.cikti = { acik: false, satirlar: [], yarim: '' }; },
    async PUT_LINE(o, a) {
      if (!o.cikti.acik) return;
      o.cikti.satirlar.push(o.cikti.yarim + metne(o, await a.deger(0)));
      o.cikti.yarim = '';
    },
    async PUT(o, a) { if (o.cikti.acik) o.cikti.yarim += metne(o, await a.deger(0)); },
    NEW_LINE(o) { if (o.cikti.acik) { o.cikti.satirlar.push(o.cikti.yarim); o.cikti.yarim = ''; } },
    GET_LINE(o, a) {
      const var_ = o.cikti.satirlar.length > 0;
      a.yaz(0, var_ ? o.cikti.satirlar.shift() : null);
      a.yaz(1, var_ ? 0 : 1);
    },
    async GET_LINES(o, a) {
      const istenen = Number(await a.deger(1));
      const alinan = o.cikti.satirlar.splice(0, Math.max(0, istenen));
      a.yaz(0, alinan);
      a.yaz(1, alinan.length);
    },
  },
  DBMS_SESSION: {
    async SET_IDENTIFIER(o, a) { o.istemciKimligi = (await a.deger(0)) ?? null; },
    CLEAR_IDENTIFIER(o) { o.istemciKimligi = null; },
    async SLEEP(o, a, s) { await uyu(o, a, s); },
  },
  DBMS_LOCK: {
    async SLEEP(o, a, s) { await uyu(o, a, s); },
  },
  DBMS_APPLICATION_INFO: {
    async SET_MODULE(o, a) { o.modul = (await a.deger(0)) ?? null; o.eylem = (await a.deger(1)) ?? null; },
    async SET_ACTION(o, a) { o.eylem = (await a.deger(0)) ?? null; },
    SET_CLIENT_INFO() {},
  },
};

async function uyu(o, a, sinyal) {
  const sn = Number(await a.deger(0));
  o.durumYaz('ACTIVE', 'PL/SQL lock timer');
  katmaniKapat(o);
  await bekle(Math.max(0, sn * 1000), sinyal);
}

function ustDuzeydeBol(t) {
  return bolumle(t, ';').filter((p) => p.length);
}

// The arguments between the parentheses of a call; of named notation, the value after =>.
function argumanlar(t) {
  return bolumle(t, ',').map((a) => (a.length > 2 && opMu(a[1], '=>') ? a.slice(2) : a));
}

// The names of named-notation arguments (name => value), null for positional ones.
function argumanAdlari(t) {
  return bolumle(t, ',').map((a) => (a.length > 2 && opMu(a[1], '=>') ? adi(a[0]).toUpperCase() : null));
}

// Exceptions a handler can name, by the Oracle error they stand for (SQLCODE is its negative,
// except NO_DATA_FOUND's +100).
const ONTANIMLI = {
  NO_DATA_FOUND: 1403, TOO_MANY_ROWS: 1422, ZERO_DIVIDE: 1476, DUP_VAL_ON_INDEX: 1, VALUE_ERROR: 6502,
  INVALID_NUMBER: 1722, INVALID_CURSOR: 1001, CURSOR_ALREADY_OPEN: 6511, LOGIN_DENIED: 1017, TIMEOUT_ON_RESOURCE: 51,
};

const OZEL_IS = 'User-Defined Exception';

// Declarations of a DECLARE section: variables (name type [NOT NULL] [:= | DEFAULT expr]) and
// exceptions (name EXCEPTION). Cursors, types, subprograms and pragmas are refused.
function bildirimler(t) {
  const liste = [];
  for (const p of ustDuzeydeBol(t)) {
    if (kelimeMi(p[0], 'CURSOR', 'TYPE', 'SUBTYPE', 'PROCEDURE', 'FUNCTION', 'PRAGMA')) throw oraHatasi(3001);
    if (!(p[0].tur === 'kelime' || p[0].tur === 'tirnakli')) throw oraHatasi(3001);
    const ad = adi(p[0]);
    if (kelimeMi(p[1], 'EXCEPTION') && p.length === 2) { liste.push({ ad, istisna: true }); continue; }
    const atama = p.findIndex((x) => opMu(x, ':=') || kelimeMi(x, 'DEFAULT'));
    const tip = p.slice(1, atama < 0 ? p.length : atama);
    if (tip.some((x) => opMu(x, '%') || kelimeMi(x, 'TABLE', 'RECORD', 'REF'))) throw oraHatasi(3001);
    liste.push({ ad, ilk: atama < 0 ? null : p.slice(atama + 1) });
  }
  return liste;
}

// The block text with each declared name (and SQLCODE, SQLERRM) turned into a bind of the
// block, so that the statements and expressions below read and assign them as binds.
// With `yerler`, each token's start in the result is recorded beside its start in `metin`
// (plus `taban`), so that an error found in the result can be placed in the text as written.
function adlariBagla(metin, adlar, yerler = null, taban = 0) {
  const t = sozcukle(metin);
  let sonuc = '';
  t.forEach((x, i) => {
    const onceki = anlamli(t.slice(0, i)).pop();
    const sonraki = anlamli(t.slice(i + 1, i + 3))[0];
    yerler?.push([sonuc.length, taban + x.bas, x.v.length]);
    if (x.tur === 'kelime' && adlar.has(x.deger) && !opMu(onceki, '.') && !opMu(sonraki, '=>')) sonuc += `:${adlar.get(x.deger)}`;
    else sonuc += x.v;
  });
  return sonuc;
}

// The place in the written text of an index into the rewritten one (see adlariBagla).
function yazilanYer(yerler, indeks) {
  let a = 0;
  let b = yerler.length - 1;
  if (b < 0) return indeks;
  while (a < b) {
    const o = (a + b + 1) >> 1;
    if (yerler[o][0] <= indeks) a = o;
    else b = o - 1;
  }
  const [yeni, eski, uzunluk] = yerler[a];
  return eski + Math.min(indeks - yeni, uzunluk);
}

// WHEN a [OR b] THEN statements … of an EXCEPTION section.
function isleyicileriBol(t, istisnalar) {
  const sonuc = [];
  let i = 0;
  while (i < t.length) {
    if (!kelimeMi(t[i], 'WHEN')) throw oraHatasi(3001);
    const then = t.findIndex((x, k) => k > i && kelimeMi(x, 'THEN'));
    if (then < 0) throw oraHatasi(3001);
    const adlar = t.slice(i + 1, then).filter((x) => !kelimeMi(x, 'OR')).map((x) => adi(x));
    for (const ad of adlar) if (ad !== 'OTHERS' && ONTANIMLI[ad] === undefined && !istisnalar.has(ad)) throw oraHatasi(3001);
    let son = then + 1;
    while (son < t.length && !(kelimeMi(t[son], 'WHEN') && opMu(t[son - 1], ';'))) son++;
    sonuc.push({ adlar, govde: ustDuzeydeBol(t.slice(then + 1, son)) });
    i = son;
  }
  return sonuc;
}

// The error as a block raises it: its first line, then where in the block it was raised.
function satirli(hata, metin, indeks, satirFarki = 0) {
  const [satir0] = satirSutun(metin, indeks);
  const satir = satir0 + satirFarki;
  const [ilk, ...kalan] = hata.message.split('\n');
  hata.message = [ilk, `ORA-06512: at line ${satir}`, ...kalan].join('\n');
  return hata;
}

// An error of a statement of the block that leaves it: Oracle names the block's line under it.
// Compile errors, breaks, lost links and the simulation's own refusals stay as they are.
function satirIsaretli(e, metin, indeks, satirFarki) {
  if (e?.errorNum === undefined || [6550, 1013, 3001].includes(e.errorNum) || e.code === 'NJS-500') return e;
  if (/\nORA-06512: /.test(e.message)) return e;
  return satirli(e, metin, indeks, satirFarki);
}

export async function blokYurut(o, metinIlk, bindler, sinyal) {
  let metin = metinIlk;
  let t = anlamli(sozcukle(metin));
  // Errors are found in the text with its declarations cut off and its names rewritten, and
  // placed in the text as the user wrote it.
  const yerler = [];
  const plsHatasiYazilanda = (indeks, pls) => plsHatasi(metinIlk, yazilanYer(yerler, indeks), pls);
  const cikislar = {};
  const istisnalar = new Set();
  let govde;
  let isleyiciler = [];
  // lines before BEGIN, which the statements below no longer see: the line numbers of errors
  // count them
  let satirFarki = 0;
  if (kelimeMi(t[0], 'CALL')) {
    govde = [t.slice(1).filter((x) => !opMu(x, ';'))];
  } else {
    if (kelimeMi(t[0], 'BEGIN', 'DECLARE')) sonNoktaliVirgulDenetle(metin, t);
    if (kelimeMi(t[0], 'DECLARE')) {
      const b = t.findIndex((x) => kelimeMi(x, 'BEGIN'));
      if (b < 0) throw oraHatasi(3001);
      const liste = bildirimler(t.slice(1, b));
      const adlar = new Map([['SQLCODE', 'SQLCODE$'], ['SQLERRM', 'SQLERRM$']]);
      for (const d of liste) {
        if (d.istisna) { istisnalar.add(d.ad); continue; }
        adlar.set(d.ad, `V$${d.ad}`);
        bindler.set(`V$${d.ad}`, { deger: null, cikis: false, giris: true, yerel: true });
      }
      // initial values, in order, each seeing the ones before it
      const bildirimMetni = metin.slice(0, t[b].bas);
      satirFarki = (bildirimMetni.match(/\n/g) ?? []).length;
      metin = adlariBagla(metin.slice(t[b].bas), adlar, yerler, t[b].bas);
      const ilkler = liste.filter((d) => d.ilk);
      t = anlamli(sozcukle(metin));
      for (const d of ilkler) {
        const ifade = d.ilk.map((x) => x.v).join(' ');
        const r = await yurut(o, `SELECT ${adlariBagla(ifade, adlar)} AS "DEGER$" FROM DUAL`, bindlerNesnesi(), { sinyal, ic: true });
        bindler.get(`V$${d.ad}`).deger = r.satirlar[0]?.[0] ?? null;
      }
    } else {
      metin = adlariBagla(metin, new Map([['SQLCODE', 'SQLCODE$'], ['SQLERRM', 'SQLERRM$']]), yerler);
      t = anlamli(sozcukle(metin));
    }
    if (!kelimeMi(t[0], 'BEGIN')) throw oraHatasi(900);
    let son = t.length - 1;
    while (son > 0 && !kelimeMi(t[son], 'END')) son--;
    // A block without its END: Oracle's PLS-00103 lists every symbol that could have come next
    // there, a list that depends on the statement before and is not worked out here.
    if (son <= 0) throw oraHatasi(3001);
    let ic = t.slice(1, son);
    if (ic.some((x) => kelimeMi(x, 'BEGIN', 'DECLARE'))) throw oraHatasi(3001);
    const ist = ic.findIndex((x) => kelimeMi(x, 'EXCEPTION'));
    if (ist >= 0) {
      isleyiciler = isleyicileriBol(ic.slice(ist + 1), istisnalar);
      ic = ic.slice(0, ist);
    }
    govde = ustDuzeydeBol(ic);
  }
  if (!bindler.has('SQLCODE$')) bindler.set('SQLCODE$', { deger: 0n, yerel: true });
  if (!bindler.has('SQLERRM$')) bindler.set('SQLERRM$', { deger: 'ORA-0000: normal, successful completion', yerel: true });

  const ortam = {
    async deger(ifade) {
      if (ifade.length === 1 && ifade[0].tur === 'bind') {
        const b = bindler.get(ifade[0].deger);
        if (!b) throw oraHatasi(1008);
        return b.deger ?? null;
      }
      const sql = `SELECT ${metin.slice(ifade[0].bas, ifade[ifade.length - 1].son)} AS V FROM DUAL`;
      const r = await yurut(o, sql, bindlerNesnesi(), { sinyal, ic: true });
      return r.satirlar[0]?.[0] ?? null;
    },
    yaz(bind, deger) {
      if (!bindler.has(bind)) throw oraHatasi(1008);
      cikislar[bind] = deger;
      bindler.get(bind).deger = deger;
    },
  };
  function bindlerNesnesi() {
    const n = {};
    for (const [ad, b] of bindler) n[ad] = b.deger === undefined ? null : b.deger;
    return n;
  }

  async function calistir(liste, yakalanan) {
  for (const s of liste) {
    const ilk = s[0];
    try {
      if (kelimeMi(ilk, 'RAISE_APPLICATION_ERROR') || (kelimeMi(ilk, 'DBMS_STANDARD') && kelimeMi(s[2], 'RAISE_APPLICATION_ERROR'))) {
        const ac = s.findIndex((x) => opMu(x, '('));
        const args = argumanlar(s.slice(ac + 1, s.length - 1));
        const no = Number(await ortam.deger(args[0]));
        const mesaj = args[1] ? await ortam.deger(args[1]) : '';
        if (!Number.isInteger(no) || no > -20000 || no < -20999) {
          throw oraHatasi(21000, { metin: `error number argument to raise_application_error of ${no} is out of range` });
        }
        throw satirli(oraHatasi(-no, { metin: metne(o, mesaj) }), metin, ilk.bas, satirFarki);
      }
      if (kelimeMi(ilk, 'RAISE')) {
        if (s.length === 1) {
          if (!yakalanan) throw plsHatasiYazilanda(ilk.bas, 'PLS-00367: a RAISE statement with no exception name must be inside an exception handler');
          // raised again, the error is placed at the RAISE (where it first came from is lost)
          yakalanan.message = yakalanan.message.replace(/\nORA-06512: at line \d+/, '');
          throw satirli(yakalanan, metin, ilk.bas, satirFarki);
        }
        const ad = adi(s[1]);
        if (istisnalar.has(ad)) throw satirli(Object.assign(oraHatasi(6510, { metin: 'PL/SQL: unhandled user-defined exception' }), { istisna: ad }), metin, ilk.bas, satirFarki);
        if (ONTANIMLI[ad] !== undefined) throw satirli(oraHatasi(ONTANIMLI[ad]), metin, ilk.bas, satirFarki);
        throw plsHatasiYazilanda(s[1].bas, `PLS-00201: identifier '${ad}' must be declared`);
      }
      const metinParcasi = metin.slice(ilk.bas, s[s.length - 1].son);
      if (kelimeMi(ilk, 'IF', 'LOOP', 'FOR', 'WHILE', 'CASE', 'GOTO', 'RAISE', 'RETURN', 'EXIT', 'FORALL', 'PIPE')) throw oraHatasi(3001);
      if (kelimeMi(ilk, 'NULL') && s.length === 1) continue;
      if (kelimeMi(ilk, 'INSERT') && s.some((x) => kelimeMi(x, 'RETURNING'))) {
        await donenliInsert(o, metin, s, bindlerNesnesi, ortam.yaz, sinyal);
        continue;
      }
      if (kelimeMi(ilk, 'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'INSERT', 'UPDATE', 'DELETE', 'MERGE')) {
        await yurut(o, metinParcasi, bindlerNesnesi(), { sinyal, ic: true });
        continue;
      }
      if (kelimeMi(ilk, 'SELECT')) {
        const into = s.findIndex((x) => kelimeMi(x, 'INTO'));
        const from = s.findIndex((x) => kelimeMi(x, 'FROM'));
        if (into < 0 || from < into) throw plsHatasiYazilanda(ilk.bas, 'PLS-00428: an INTO clause is expected in this SELECT statement');
        const hedefler = s.slice(into + 1, from).filter((x) => !opMu(x, ','));
        if (hedefler.some((x) => x.tur !== 'bind')) throw oraHatasi(3001);
        const sql = metin.slice(ilk.bas, s[into].bas) + metin.slice(s[from].bas, s[s.length - 1].son);
        const r = await yurut(o, sql, bindlerNesnesi(), { sinyal, ic: true });
        if (r.satirlar.length === 0) throw oraHatasi(1403);
        if (r.satirlar.length > 1) throw oraHatasi(1422);
        hedefler.forEach((h, i) => ortam.yaz(h.deger, r.satirlar[0][i] ?? null));
        continue;
      }
      if (kelimeMi(ilk, 'OPEN') && s[1]?.tur === 'bind' && kelimeMi(s[2], 'FOR')) {
        const sql = metin.slice(s[3].bas, s[s.length - 1].son);
        const r = await yurut(o, sql, bindlerNesnesi(), { sinyal, ic: true });
        ortam.yaz(s[1].deger, { imlec: r });
        continue;
      }
      if (kelimeMi(ilk, 'EXECUTE') && kelimeMi(s[1], 'IMMEDIATE')) {
        if (s.some((x) => kelimeMi(x, 'USING', 'INTO'))) throw oraHatasi(3001);
        const sql = await ortam.deger(s.slice(2));
        await yurut(o, String(sql ?? ''), {}, { sinyal, ic: true });
        continue;
      }
      if (ilk.tur === 'bind' && opMu(s[1], ':=')) {
        ortam.yaz(ilk.deger, await ortam.deger(s.slice(2)));
        continue;
      }
      // a procedure call: [SYS.]PACKAGE.PROCEDURE[(arguments)]
      let i = 0;
      const ad = [];
      while (i < s.length && (s[i].tur === 'kelime' || s[i].tur === 'tirnakli')) {
        ad.push(adi(s[i]));
        i++;
        if (opMu(s[i], '.')) i++; else break;
      }
      // a statement that starts with no name: a syntax error whose list of expected symbols is
      // not worked out here
      if (ad.length === 0) throw oraHatasi(3001);
      let arg = [];
      let adlar = [];
      if (opMu(s[i], '(')) {
        let d = 0;
        let k = i;
        for (; k < s.length; k++) {
          if (opMu(s[k], '(')) d++;
          if (opMu(s[k], ')') && --d === 0) break;
        }
        adlar = argumanAdlari(s.slice(i + 1, k));
        arg = argumanlar(s.slice(i + 1, k));
        i = k + 1;
      }
      if (i < s.length) throw oraHatasi(3001);
      if (ad[0] === 'SYS' && ad.length > 2) ad.shift();
      const islev = ad.length === 2 ? PAKETLER[ad[0]]?.[ad[1]] : undefined;
      if (!islev) {
        const sahip = ad.length > 1 ? ad[0] : o.sema;
        const nesne = ad.length > 1 ? ad[1] : ad[0];
        const kayitli = o.ornek.sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ?').get(sahip, nesne)
          ?? o.ornek.sys.prepare('SELECT 1 FROM "NESNE$" WHERE OBJECT_NAME = ?').get(ad[0]);
        if (kayitli) throw oraHatasi(3001);
        const bilesen = ad.length > 1 && PAKETLER[ad[0]] ? ad[1] : ad[0];
        throw plsHatasiYazilanda(ilk.bas, ad.length > 1 && PAKETLER[ad[0]]
          ? `PLS-00302: component '${bilesen}' must be declared`
          : `PLS-00201: identifier '${ad.join('.')}' must be declared`);
      }
      await islev(o, {
        deger: (n) => (arg[n] ? ortam.deger(arg[n]) : Promise.resolve(null)),
        // the argument as written, for the BOOLEAN literals SQL cannot evaluate
        metin: (n) => (arg[n] ? metin.slice(arg[n][0].bas, arg[n][arg[n].length - 1].son) : null),
        adli: (ad, n) => {
          const adliArg = adlar.findIndex((x) => x === ad);
          if (adliArg >= 0) return ortam.deger(arg[adliArg]);
          return !adlar[n] && arg[n] ? ortam.deger(arg[n]) : Promise.resolve(null);
        },
        // the tokens of an argument, for values SQL cannot evaluate (TRUE, FALSE)
        ham: (ad, n) => {
          const adliArg = adlar.findIndex((x) => x === ad);
          if (adliArg >= 0) return arg[adliArg];
          return !adlar[n] && arg[n] ? arg[n] : null;
        },
        fazla: (bilinen) => arg.length > bilinen.length || adlar.some((x) => x !== null && !bilinen.includes(x)),
        yaz: (n, v) => {
          const a = arg[n];
          if (!a || a.length !== 1 || a[0].tur !== 'bind') throw plsHatasiYazilanda(ilk.bas, 'PLS-00363: expression cannot be used as an assignment target');
          ortam.yaz(a[0].deger, v);
        },
      }, sinyal);
    } catch (e) {
      throw satirIsaretli(e, metin, ilk.bas, satirFarki);
    }
  }
  }

  try {
    await calistir(govde, null);
  } catch (e) {
    if (e.errorNum === undefined || e.code === 'NJS-500' || e.errorNum === 1013 || sinyal?.aborted) throw e;
    const h = isleyiciler.find((x) => x.adlar.some((ad) => ad === 'OTHERS' || ad === e.istisna
      || (ONTANIMLI[ad] !== undefined && ONTANIMLI[ad] === e.errorNum && !e.istisna)));
    if (!h) throw e;
    bindler.get('SQLCODE$').deger = BigInt(e.istisna ? 1 : e.errorNum === 1403 ? 100 : -e.errorNum);
    bindler.get('SQLERRM$').deger = e.istisna ? OZEL_IS : e.message.split('\n')[0];
    await calistir(h.govde, e);
  }
  for (const ad of Object.keys(cikislar)) if (bindler.get(ad)?.yerel) delete cikislar[ad];
  return { tur: 'plsql', cikislar };
}
