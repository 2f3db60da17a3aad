// Anonymous PL/SQL blocks: parsed into a tree (plsql_agac.mjs) and run by the interpreter
// (plsql_motor.mjs), with the supplied packages answered by the handlers below and the SQL
// statements of a block run by the simple-statement path at the end of this file.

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
import { DBMS_ADVISOR } from './awr.mjs';
import { blokAgaci, plsHatasi as plsHatasiAgac } from './plsql_agac.mjs';
import {
  Yorumlayici, Cerceve, Kapsam, yiginaEkle, birimBul, metinDegeri,
} from './plsql_motor.mjs';
import { DBMS_DEBUG, debugBaslar, debugBiter } from './dbms_debug.mjs';
import { DBMS_SQLTUNE } from './sqltune.mjs';
import { DBMS_HPROF, hprofBlokGir } from './hprof.mjs';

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
  DBMS_ADVISOR,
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
    // the table's row count, blocks and average row length as given, as a load of exported
    // statistics sets them; partitions, a statistics table and the other figures are not kept here
    async SET_TABLE_STATS(o, a) {
      const ADLAR = ['OWNNAME', 'TABNAME', 'PARTNAME', 'STATTAB', 'STATID', 'NUMROWS', 'NUMBLKS', 'AVGRLEN'];
      if (a.fazla(ADLAR) || ['PARTNAME', 'STATTAB', 'STATID'].some((ad) => a.ham(ad, ADLAR.indexOf(ad)))) throw oraHatasi(3001);
      const ad = (v) => {
        const m = String(v ?? '');
        return m.startsWith('"') && m.endsWith('"') && m.length > 1 ? m.slice(1, -1) : m.toUpperCase();
      };
      const sahip = ad((await a.adli('OWNNAME', 0)) ?? o.sema);
      const tablo = ad(await a.adli('TABNAME', 1));
      const kayit = o.ornek.sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sahip, tablo);
      if (!kayit || (sahip !== o.kullanici && !o.yetkiliMi('ANALYZE ANY'))) {
        throw oraHatasi(20000, { metin: `Unable to set values for table ${tablo}: does not exist or insufficient privileges` });
      }
      const sayi = async (adi, n) => {
        const v = await a.adli(adi, n);
        if (v === null || v === undefined) return null;
        const x = Number(v);
        if (!Number.isFinite(x) || x < 0) throw oraHatasi(20001, { metin: `Invalid or inconsistent input values` });
        return Math.round(x);
      };
      const eski = o.ornek.sys.prepare('SELECT * FROM "TABSTAT$" WHERE OWNER = ? AND TABLE_NAME = ?').get(sahip, tablo) ?? {};
      const satir = await sayi('NUMROWS', 5);
      const blok = await sayi('NUMBLKS', 6);
      const ort = await sayi('AVGRLEN', 7);
      o.ornek.sys.prepare(`INSERT OR REPLACE INTO "TABSTAT$" VALUES (?, ?, ?, ?, ?, ?, ?)`)
        .run(sahip, tablo, satir ?? eski.NUM_ROWS ?? null, blok ?? eski.BLOCKS ?? null, ort ?? eski.AVG_ROW_LEN ?? null,
          eski.SAMPLE_SIZE ?? null, o.simdi());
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
  DBMS_DEBUG,
  DBMS_SQLTUNE,
  DBMS_HPROF,
  DBMS_SESSION: {
    // the session's package state goes once the call that asked for it has ended
    RESET_PACKAGE(o) { o.paketSifirla = true; },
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

// The supplied packages of the session's instance: an instance may lack some.
function kurulu(o) {
  const eksik = o.ornek.tanim.eksikPaketler;
  if (!eksik?.length) return PAKETLER;
  return (o.ornek.paketler ??= Object.fromEntries(Object.entries(PAKETLER).filter(([ad]) => !eksik.includes(ad))));
}

async function uyu(o, a, sinyal) {
  const sn = Number(await a.deger(0));
  o.durumYaz('ACTIVE', 'PL/SQL lock timer');
  katmaniKapat(o);
  await bekle(Math.max(0, sn * 1000), sinyal);
}


// A block whose last statement has no semicolon before END is found by the checks above; any
// other text the parser cannot follow is refused (the symbols Oracle would list are not worked
// out here).
export async function blokYurut(o, metin, bindler, sinyal) {
  const t = anlamli(sozcukle(metin));
  let agac;
  if (kelimeMi(t[0], 'CALL')) {
    // CALL name(arguments): the call as a statement of a block
    const son = t.length && opMu(t[t.length - 1], ';') ? t.length - 1 : t.length;
    const ic = metin.slice(t[1]?.bas ?? 0, t[son - 1]?.son ?? 0);
    ({ blok: agac } = blokAgaci(`${' '.repeat(t[1]?.bas ?? 0)}BEGIN ${ic}; END;`));
  } else {
    if (kelimeMi(t[0], 'BEGIN', 'DECLARE')) sonNoktaliVirgulDenetle(metin, t);
    ({ blok: agac } = blokAgaci(metin));
  }
  const cikislar = {};
  const ust = o.plsqlUst ?? null;
  const y = new Yorumlayici(o, { sinyal, bindler: ust ? bindler : bindler, cikislar, paketler: kurulu(o) });
  y.basitCalistir = basitCalistir;
  y.derleme = (pls, tok) => plsHatasiAgac(metin, tok?.bas ?? 0, pls);
  onDenetim(y, agac);
  eksikPaketDenetle(y, t);
  const f = new Cerceve({
    birim: { sahip: null, ad: null, tur: 'ANONYMOUS BLOCK', ns: 1 }, debug: true, kapsam: new Kapsam(null), ust: ust?.cerceve ?? null,
  });
  f.satir = agac.satir;
  const ustDuzey = !ust;
  if (ustDuzey) o.pinler = new Set();
  const profilBitir = ustDuzey ? hprofBlokGir(o) : null;
  try {
    await debugBaslar(o, f, sinyal);
    try {
      await y.blokCalistir(agac, f);
    } catch (e) {
      throw yiginaEkle(e, f);
    } finally {
      await debugBiter(o, f);
    }
  } finally {
    profilBitir?.();
    if (ustDuzey) {
      o.pinler = null;
      o.ornek.pinBirakildi?.();
      if (o.paketSifirla) { o.paketSifirla = false; o.paketDurumlari = new Map(); }
    }
  }
  for (const ad of Object.keys(cikislar)) if (!bindler.has(ad)) delete cikislar[ad];
  return { tur: 'plsql', cikislar };
}

// Before a block runs, the compiler has resolved its calls: a name that is no subprogram is
// PLS-00201 (PLS-00302 for a component a package lacks), reported at the call.
function onDenetim(y, agac) {
  const yerel = new Set();
  const yigin = [agac];
  const cagrilar = [];
  while (yigin.length) {
    const x = yigin.pop();
    if (!x || typeof x !== 'object') continue;
    if (Array.isArray(x)) { for (let i = x.length - 1; i >= 0; i--) yigin.push(x[i]); continue; }
    if (x.tur === 'altprogram') yerel.add(x.ad);
    if (x.tur === 'cagri') cagrilar.push(x);
    for (const k of ['bildirimler', 'govde', 'isleyiciler', 'dallar', 'degilse', 'blok']) if (x[k]) yigin.push(x[k]);
  }
  for (const c of cagrilar) {
    const yol = c.ad;
    if (yol.length === 1 && (yerel.has(yol[0]) || yol[0] === 'RAISE_APPLICATION_ERROR')) continue;
    if (yol.length === 2 && yol[0] === 'DBMS_STANDARD') continue;
    const sysli = yol[0] === 'SYS' && yol.length >= 3 ? yol.slice(1) : yol;
    if (sysli.length === 2 && y.paketler[sysli[0]]) {
      if (birimBul(y, null, sysli[0])) continue;
      if (!y.paketler[sysli[0]][sysli[1]]) throw y.derleme(`PLS-00302: component '${sysli[1]}' must be declared`, c.tok);
      continue;
    }
    const b = birimBul(y, null, yol[0]) ?? (yol.length >= 2 ? birimBul(y, yol[0], yol[1]) : null);
    if (!b) throw y.derleme(`PLS-00201: identifier '${yol.join('.')}' must be declared`, c.tok);
    if (b.durum !== 'VALID') throw y.derleme(`PLS-00905: object ${b.sahip}.${b.ad} is invalid`, c.tok);
  }
}

// A package the instance lacks is an identifier the compiler cannot resolve, wherever the
// block names it.
function eksikPaketDenetle(y, t) {
  const eksik = y.o.ornek.tanim.eksikPaketler;
  if (!eksik?.length) return;
  for (let i = 0; i < t.length; i++) {
    const sys = kelimeMi(t[i], 'SYS') && opMu(t[i + 1], '.') ? 2 : 0;
    const p = t[i + sys];
    if (p?.tur !== 'kelime' || !eksik.includes(p.deger) || !opMu(t[i + sys + 1], '.')) continue;
    const uye = t[i + sys + 2]?.tur === 'kelime' ? `.${t[i + sys + 2].deger}` : '';
    throw y.derleme(`PLS-00201: identifier '${sys ? 'SYS.' : ''}${p.deger}${uye}' must be declared`, t[i]);
  }
}

// The statements of a block that are SQL: `metin` is the statement with the block's variables
// turned into binds (`bindler`, name → { deger }); `yaz` assigns an out-bind or a variable.
async function basitCalistir(o, metin, bindler, { yaz, derleme }, sinyal) {
  const s = anlamli(sozcukle(metin));
  const ilk = s[0];
  const bindlerNesnesi = () => {
    const n = {};
    for (const [ad, b] of bindler) n[ad] = b.deger === undefined ? null : b.deger;
    return n;
  };
  if (kelimeMi(ilk, 'INSERT') && s.some((x) => kelimeMi(x, 'RETURNING'))) {
    await donenliInsert(o, metin, s, bindlerNesnesi, yaz, sinyal);
    return;
  }
  if (kelimeMi(ilk, 'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'INSERT', 'UPDATE', 'DELETE', 'MERGE')) {
    await yurut(o, metin, bindlerNesnesi(), { sinyal, ic: true });
    return;
  }
  if (kelimeMi(ilk, 'SELECT', 'WITH')) {
    const into = s.findIndex((x) => kelimeMi(x, 'INTO'));
    const from = s.findIndex((x) => kelimeMi(x, 'FROM'));
    if (into < 0 || from < into) throw derleme(0, 'PLS-00428: an INTO clause is expected in this SELECT statement');
    const hedefler = s.slice(into + 1, from).filter((x) => !opMu(x, ','));
    if (hedefler.some((x) => x.tur !== 'bind')) throw oraHatasi(3001);
    const sql = metin.slice(ilk.bas, s[into].bas) + metin.slice(s[from].bas);
    const r = await yurut(o, sql, bindlerNesnesi(), { sinyal, ic: true });
    if (r.satirlar.length === 0) throw oraHatasi(1403);
    if (r.satirlar.length > 1) throw oraHatasi(1422);
    hedefler.forEach((h, i) => yaz(h.deger, r.satirlar[0][i] ?? null));
    return;
  }
  if (kelimeMi(ilk, 'OPEN') && s[1]?.tur === 'bind' && kelimeMi(s[2], 'FOR')) {
    const r = await yurut(o, metin.slice(s[3].bas), bindlerNesnesi(), { sinyal, ic: true });
    yaz(s[1].deger, { imlec: r });
    return;
  }
  throw oraHatasi(3001);
}

export { metinDegeri };
