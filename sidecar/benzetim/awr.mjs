// The workload repository and the advisor: the snapshots of DBA_HIST_SNAPSHOT, the AWR report
// functions of DBMS_WORKLOAD_REPOSITORY (a collection of report lines selected from dual), the
// ADDM tasks of DBMS_ADVISOR and their report (a CLOB), and the container a session works in.
//
// An instance keeps hourly snapshots when its definition says how many (`awr`); a container
// database (`konteyner`: the name of its pluggable database, which its service opens) keeps
// them in CDB$ROOT only: a session in the pluggable database sees an empty repository until it
// switches to the root with ALTER SESSION SET CONTAINER. A test adds snapshots of other
// databases or instances (imported with awrload, or a cluster's other nodes) through the fault
// rule `gorunum` on DBA_HIST_SNAPSHOT; the reports and ADDM accept those as their own.
//
// The reports are outlines, not Oracle's reports: they carry what the program reads or shows
// of them (the database, its id, the instance and its number, the snapshot range and its
// elapsed time, the anchors of the HTML form) and a fixed body in place of the statistics
// Oracle computes ("DB CPU 100 %", "no findings"). A test may rely on the first, never on the
// second.

import { anlamli, kelimeMi, opMu, sozcukle, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { ekSatirlar } from './dba_gorunumleri.mjs';

export const AWR_GORUNUMLERI = ['DBA_HIST_SNAPSHOT'];
export const KOK = 'CDB$ROOT';
const ILK_SNAP = 101;

export const AWR_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "ADDMTASK$" (OWNER VARCHAR2(128), TASK_NAME VARCHAR2(128), TASK_ID NUMBER, ADVISOR_NAME VARCHAR2(128),
  DESCRIPTION VARCHAR2(256), START_SNAPSHOT NUMBER, END_SNAPSHOT NUMBER, STATUS VARCHAR2(11), RAPOR CLOB, DBID NUMBER,
  INSTANCE_NUMBER NUMBER, PRIMARY KEY (OWNER, TASK_NAME));
`;

// An instance laid out before the task kept its instance number gets the column.
export function awrTablolariniGuncelle(sys) {
  const kolonlar = sys.prepare('SELECT name FROM pragma_table_info(\'ADDMTASK$\')').all().map((r) => r.name);
  if (!kolonlar.includes('INSTANCE_NUMBER')) sys.exec('ALTER TABLE "ADDMTASK$" ADD COLUMN INSTANCE_NUMBER NUMBER');
}

// The container a new session starts in: its pluggable database, or none outside a container
// database.
export const ilkKonteyner = (tanim) => tanim.konteyner ?? null;

const iki = (n) => String(n).padStart(2, '0');
function zamanMetni(ms) {
  const d = new Date(ms);
  return `${d.getUTCFullYear()}-${iki(d.getUTCMonth() + 1)}-${iki(d.getUTCDate())} ${iki(d.getUTCHours())}:${iki(d.getUTCMinutes())}:${iki(d.getUTCSeconds())}.000`;
}

const SNAP_KOLONLARI = ['SNAP_ID', 'DBID', 'INSTANCE_NUMBER', 'STARTUP_TIME', 'BEGIN_INTERVAL_TIME', 'END_INTERVAL_TIME'];

// The snapshots the session's container holds: those a test added, then its own, oldest first,
// one an hour, the last ending at the start of the current hour. A repository's rows come in no
// order a reader may count on; the added ones are read first, as a later import's blocks may be.
export function snapshotlar(o) {
  const t = o.ornek.tanim;
  if (t.konteyner && o.konteyner !== KOK) return [];
  const sonuc = [];
  for (const [id, dbid, inst, acilisi, bas, bit] of ekSatirlar('DBA_HIST_SNAPSHOT', SNAP_KOLONLARI)) {
    sonuc.push({ id: Number(id), dbid: Number(dbid), inst: Number(inst), acilis: String(acilisi ?? bas), bas: String(bas), bit: String(bit) });
  }
  const n = Number(t.awr ?? 0);
  const saat = 3600 * 1000;
  const son = Math.floor(Date.now() / saat) * saat;
  const acilis = son - n * saat;
  for (let k = 0; k < n; k++) {
    const bas = acilis + k * saat;
    sonuc.push({
      id: ILK_SNAP + k, dbid: t.dbid, inst: 1, acilis: zamanMetni(acilis), bas: zamanMetni(bas), bit: zamanMetni(bas + saat),
    });
  }
  return sonuc;
}

// The snapshots of one database and instance, as the report functions look them up.
const orneginSnapshotlari = (o, dbid, inst) => snapshotlar(o).filter((s) => String(s.dbid) === String(dbid) && String(s.inst) === String(inst));

export function awrTablolari(db, o) {
  db.table('ORA_AWR_SNAP_T', {
    columns: SNAP_KOLONLARI,
    rows: function* () {
      for (const s of snapshotlar(o)) yield [s.id, s.dbid, s.inst, s.acilis, s.bas, s.bit];
    },
  });
}

export function awrGorunumleri(g) {
  g('DBA_HIST_SNAPSHOT', `SELECT CAST(SNAP_ID AS NUMBER) AS SNAP_ID, CAST(DBID AS NUMBER) AS DBID, CAST(INSTANCE_NUMBER AS NUMBER) AS INSTANCE_NUMBER,
    STARTUP_TIME, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME, '+00000 00:00:00.4' AS FLUSH_ELAPSED, 1 AS SNAP_LEVEL, 0 AS ERROR_COUNT,
    0 AS SNAP_FLAG, '+0 00:00:00' AS SNAP_TIMEZONE, BEGIN_INTERVAL_TIME || ' +00:00' AS BEGIN_INTERVAL_TIME_TZ,
    END_INTERVAL_TIME || ' +00:00' AS END_INTERVAL_TIME_TZ, 0 AS CON_ID FROM ORA_AWR_SNAP_T`);
}

// ALTER SESSION SET CONTAINER = name.
export function konteynerDegistir(o, ad) {
  const t = o.ornek.tanim;
  if (!t.konteyner) throw oraHatasi(65090);
  if (!o.yetkiliMi('SET CONTAINER')) throw oraHatasi(1031);
  if (ad !== KOK && ad !== t.konteyner) throw oraHatasi(65011, { args: [ad] });
  o.konteyner = ad;
}

const esc = (m) => String(m).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The lines of an AWR report between two snapshots, or Oracle's refusal of the pair.
function awrRaporu(o, html, dbid, inst, b, e) {
  const t = o.ornek.tanim;
  const yazi = (v) => (v === null || v === undefined ? '' : String(v));
  const liste = orneginSnapshotlari(o, yazi(dbid), yazi(inst));
  if (yazi(dbid) === '' || yazi(inst) === '' || !liste.length) {
    throw oraHatasi(20200, { metin: `Database/Instance ${yazi(dbid)}/${yazi(inst)} does not exist in DBA_HIST_DATABASE_INSTANCE` });
  }
  // another database's snapshots carry its id; their names are not kept, as the import keeps them
  const kendi = String(dbid) === String(t.dbid);
  const dbAdi = kendi ? t.db : `DB${String(dbid).slice(-6)}`;
  const ornekAdi = kendi && String(inst) === '1' ? t.ornekAdi : `${dbAdi.toLowerCase()}_${inst}`;
  const bas = liste.find((s) => String(s.id) === yazi(b));
  const bit = liste.find((s) => String(s.id) === yazi(e));
  if (!bas) throw oraHatasi(20200, { metin: `Begin Snapshot Id ${yazi(b)} does not exist for this database/instance` });
  if (!bit) throw oraHatasi(20200, { metin: `End Snapshot Id ${yazi(e)} does not exist for this database/instance` });
  if (bit.id <= bas.id) throw oraHatasi(20200, { metin: `End Snapshot Id ${bit.id} must be greater than Begin Snapshot Id ${bas.id}` });
  const dakika = ((bit.id - bas.id) * 60).toFixed(2);
  if (!html) {
    return [
      'WORKLOAD REPOSITORY report for',
      '',
      'DB Name         DB Id    Unique Name DB Role          Edition Release    RAC CDB',
      `------------ ----------- ----------- ---------------- ------- ---------- --- ---`,
      `${dbAdi.padEnd(12)} ${String(dbid).padStart(11)} ${dbAdi.padEnd(11)} PRIMARY          EE      ${t.surum.padEnd(10)} NO  ${t.konteyner ? 'YES' : 'NO'}`,
      '',
      'Instance     Inst Num Startup Time',
      '------------ -------- ---------------',
      `${ornekAdi.padEnd(12)} ${String(inst).padStart(8)} ${bas.acilis.slice(0, 16)}`,
      '',
      '              Snap Id      Snap Time      Sessions',
      '            --------- ------------------- --------',
      `Begin Snap:${String(bas.id).padStart(10)} ${bas.bit.slice(0, 19)}        1`,
      `  End Snap:${String(bit.id).padStart(10)} ${bit.bit.slice(0, 19)}        1`,
      `   Elapsed:               ${dakika} (mins)`,
      '',
      'Top 10 Foreground Events by Total Wait Time',
      '~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~',
      'Event                            Waits Time(sec)  % DB time Wait Class',
      '------------------------------ ------- ---------- --------- ----------',
      'DB CPU                                        0.0     100.0',
      '',
      'End of Report',
    ];
  }
  return [
    '<html lang="en"><head><title>AWR Report for DB: ' + esc(dbAdi) + `, Inst: ${esc(ornekAdi)}, Snaps: ${bas.id}-${bit.id}</title></head><body>`,
    '<h1 class="awr">WORKLOAD REPOSITORY report for</h1>',
    `<table border="0" summary="database"><tr><th>DB Name</th><th>DB Id</th><th>Release</th><th>CDB</th></tr><tr><td>${esc(dbAdi)}</td><td>${esc(dbid)}</td><td>${esc(t.surum)}</td><td>${t.konteyner ? 'YES' : 'NO'}</td></tr></table>`,
    `<table border="0" summary="instance"><tr><th>Instance</th><th>Inst Num</th><th>Startup Time</th></tr><tr><td>${esc(ornekAdi)}</td><td>${esc(inst)}</td><td>${bas.acilis.slice(0, 16)}</td></tr></table>`,
    '<ul><li><a href="#summary">Report Summary</a></li><li><a href="#events">Wait Events Statistics</a></li><li><a href="https://docs.oracle.com/">Documentation</a></li></ul>',
    '<a name="top"></a>',
    '<h2 id="summary" class="awr">Report Summary</h2>',
    `<table border="0" summary="snapshots"><tr><th></th><th>Snap Id</th><th>Snap Time</th></tr><tr><td>Begin Snap:</td><td>${bas.id}</td><td>${bas.bit.slice(0, 19)}</td></tr><tr><td>End Snap:</td><td>${bit.id}</td><td>${bit.bit.slice(0, 19)}</td></tr><tr><td>Elapsed:</td><td></td><td>${dakika} (mins)</td></tr></table>`,
    '<h2 id="events" class="awr">Wait Events Statistics</h2>',
    '<table border="0" summary="events"><tr><th>Event</th><th>Waits</th><th>Time(s)</th><th>% DB time</th></tr><tr><td>DB CPU</td><td></td><td>0</td><td>100.0</td></tr></table>',
    '<p><a href="#top">Back to Top</a></p>',
    '<p>End of Report</p>',
    '</body></html>',
  ];
}

// The report of an ADDM task that has run: an outline (see the head of this file).
function addmRaporu(o, g) {
  const t = o.ornek.tanim;
  const dbid = g.DBID ?? t.dbid;
  const inst = g.INSTANCE_NUMBER ?? 1;
  const kendi = String(dbid) === String(t.dbid);
  const dbAdi = kendi ? t.db : `DB${String(dbid).slice(-6)}`;
  const ornekAdi = kendi && String(inst) === '1' ? t.ornekAdi : `${dbAdi.toLowerCase()}_${inst}`;
  return [
    `          ADDM Report for Task '${g.TASK_NAME}'`,
    `          ${'-'.repeat(g.TASK_NAME.length + 22)}`,
    '',
    'Analysis Period',
    '---------------',
    `AWR snapshot range from ${g.START_SNAPSHOT} to ${g.END_SNAPSHOT}.`,
    '',
    'Analysis Target',
    '---------------',
    `Database '${dbAdi}' with DB ID ${dbid}.`,
    `Database version ${t.surum}.`,
    `ADDM performed an analysis of instance ${ornekAdi}, numbered ${inst} and hosted at ${t.sunucu}.`,
    '',
    'Activity During the Analysis Period',
    '-----------------------------------',
    'Total database time was 0 seconds.',
    'The average number of active sessions was 0.',
    '',
    'There are no findings to report.',
  ].join('\n');
}

function gorevAl(o, ad) {
  return o.ornek.sys.prepare('SELECT * FROM "ADDMTASK$" WHERE OWNER = ? AND TASK_NAME = ?').get(o.kullanici, ad) ?? null;
}

function danismanYetkisi(o) {
  if (!o.yetkiliMi('ADVISOR')) throw oraHatasi(13616, { args: [o.kullanici] });
}

// The handlers of the package, called from the PL/SQL interpreter. A task is the user's own and
// kept in the dictionary, as the package commits its own work.
export const DBMS_ADVISOR = {
  async CREATE_TASK(o, a) {
    danismanYetkisi(o);
    const danisman = String((await a.adli('ADVISOR_NAME', 0)) ?? '').toUpperCase();
    const ad = (await a.adli('TASK_NAME', 2)) ?? null;
    const aciklama = (await a.adli('TASK_DESC', 3)) ?? null;
    if (danisman !== 'ADDM') throw oraHatasi(3001);
    if (typeof ad !== 'string' || !ad) throw oraHatasi(3001);
    if (gorevAl(o, ad)) throw oraHatasi(13607, { args: [ad] });
    const sys = o.ornek.sys;
    sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1').run('ADVTASK');
    const no = Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').get('ADVTASK').DEGER) + 1000;
    sys.prepare(`INSERT INTO "ADDMTASK$" (OWNER, TASK_NAME, TASK_ID, ADVISOR_NAME, DESCRIPTION, STATUS) VALUES (?, ?, ?, 'ADDM', ?, 'INITIAL')`)
      .run(o.kullanici, ad, no, aciklama);
    const k = a.adliKonum('TASK_ID', 1);
    if (k >= 0) await a.yaz(k, no);
  },
  async SET_TASK_PARAMETER(o, a) {
    danismanYetkisi(o);
    const ad = await a.adli('TASK_NAME', 0);
    const parametre = String((await a.adli('PARAMETER', 1)) ?? '').toUpperCase();
    const deger = await a.adli('VALUE', 2);
    const g = gorevAl(o, ad);
    if (!g) throw oraHatasi(13605, { args: [ad] });
    const kolon = { START_SNAPSHOT: 'START_SNAPSHOT', END_SNAPSHOT: 'END_SNAPSHOT', DB_ID: 'DBID', INSTANCE: 'INSTANCE_NUMBER' }[parametre];
    if (!kolon) throw oraHatasi(3001);
    o.ornek.sys.prepare(`UPDATE "ADDMTASK$" SET ${kolon} = ? WHERE OWNER = ? AND TASK_NAME = ?`)
      .run(deger === null ? null : String(deger), o.kullanici, ad);
  },
  async EXECUTE_TASK(o, a) {
    danismanYetkisi(o);
    const ad = await a.adli('TASK_NAME', 0);
    const g = gorevAl(o, ad);
    if (!g) throw oraHatasi(13605, { args: [ad] });
    const t = o.ornek.tanim;
    // unset, the database and instance are those of the session
    const dbid = g.DBID ?? t.dbid;
    const inst = g.INSTANCE_NUMBER ?? 1;
    const liste = orneginSnapshotlari(o, dbid, inst);
    const bas = liste.find((s) => String(s.id) === String(g.START_SNAPSHOT));
    const bit = liste.find((s) => String(s.id) === String(g.END_SNAPSHOT));
    if (!bas || !bit || bit.id <= bas.id) {
      o.ornek.sys.prepare(`UPDATE "ADDMTASK$" SET STATUS = 'ERROR' WHERE OWNER = ? AND TASK_NAME = ?`).run(o.kullanici, ad);
      throw oraHatasi(13703, { args: [g.START_SNAPSHOT ?? '', g.END_SNAPSHOT ?? '', dbid, inst] });
    }
    o.ornek.sys.prepare(`UPDATE "ADDMTASK$" SET STATUS = 'COMPLETED', RAPOR = ? WHERE OWNER = ? AND TASK_NAME = ?`)
      .run(addmRaporu(o, g), o.kullanici, ad);
  },
  async DELETE_TASK(o, a) {
    danismanYetkisi(o);
    const ad = await a.adli('TASK_NAME', 0);
    if (!gorevAl(o, ad)) throw oraHatasi(13605, { args: [ad] });
    o.ornek.sys.prepare('DELETE FROM "ADDMTASK$" WHERE OWNER = ? AND TASK_NAME = ?').run(o.kullanici, ad);
  },
};

// DBMS_ADVISOR.GET_TASK_REPORT(task_name): the report of a task that has run.
function gorevRaporu(o, ad) {
  danismanYetkisi(o);
  const g = gorevAl(o, ad);
  if (!g) throw oraHatasi(13605, { args: [ad ?? ''] });
  return g.RAPOR ?? '';
}

const ISLEVLER = {
  DBMS_WORKLOAD_REPOSITORY: {
    AWR_REPORT_HTML: { tur: 'AWRHTML', islev: (o, ...x) => JSON.stringify(awrRaporu(o, true, ...x)) },
    AWR_REPORT_TEXT: { tur: 'AWRTEXT', islev: (o, ...x) => JSON.stringify(awrRaporu(o, false, ...x)) },
  },
  DBMS_ADVISOR: {
    GET_TASK_REPORT: { tur: 'META', islev: (o, ad) => gorevRaporu(o, ad) },
  },
};

// The query with every call of the functions above replaced by a bind that holds its result (as
// metadata.mjs does for DBMS_METADATA); null when it has none.
export function awrHazirla(o, sql, bindler) {
  if (!/DBMS_WORKLOAD_REPOSITORY|DBMS_ADVISOR/i.test(sql)) return null;
  const t = anlamli(sozcukle(sql));
  const cagrilar = [];
  for (let i = 0; i + 3 < t.length; i++) {
    const paket = t[i].tur === 'kelime' ? ISLEVLER[t[i].deger] : undefined;
    if (!paket || !opMu(t[i + 1], '.')) continue;
    const islev = paket[adi(t[i + 2])];
    if (!islev) {
      if (kelimeMi(t[i], 'DBMS_WORKLOAD_REPOSITORY') && !o.yetkiliMi('DBA')) {
        throw oraHatasi(904, { args: [`"DBMS_WORKLOAD_REPOSITORY"."${adi(t[i + 2])}"`], offset: t[i].bas });
      }
      throw oraHatasi(3001);
    }
    if (kelimeMi(t[i], 'DBMS_WORKLOAD_REPOSITORY') && !o.yetkiliMi('DBA')) {
      throw oraHatasi(904, { args: [`"DBMS_WORKLOAD_REPOSITORY"."${adi(t[i + 2])}"`], offset: t[i].bas });
    }
    if (!opMu(t[i + 3], '(')) throw oraHatasi(3001);
    const args = [];
    const kullanilan = [];
    let k = i + 4;
    for (;;) {
      const x = t[k];
      if (x?.tur === 'bind') {
        if (!bindler.has(x.deger)) throw oraHatasi(1008);
        args.push(bindler.get(x.deger).deger);
        kullanilan.push(x.deger);
      } else if (x?.tur === 'metin') args.push(x.deger);
      else if (x?.tur === 'sayi') args.push(x.deger);
      else if (kelimeMi(x, 'NULL')) args.push(null);
      else throw oraHatasi(3001);
      k++;
      if (opMu(t[k], ',')) { k++; continue; }
      if (opMu(t[k], ')')) break;
      throw oraHatasi(3001);
    }
    cagrilar.push({ bas: t[i].bas, son: t[k].son, islev, args, kullanilan });
    i = k;
  }
  if (!cagrilar.length) return null;
  const yeni = new Map(bindler);
  let metin = '';
  let konum = 0;
  cagrilar.forEach((c, n) => {
    const ad = `${c.islev.tur}$${101 + n}`;
    const deger = c.islev.islev(o, ...c.args.map((a) => (a === null || a === undefined ? null : typeof a === 'bigint' ? a.toString() : a)));
    yeni.set(ad, { deger, giris: true, cikis: false });
    metin += `${sql.slice(konum, c.bas)}:${ad}`;
    konum = c.son;
  });
  metin += sql.slice(konum);
  // binds used only inside the calls are not the statement's any more
  const kalan = new Set(anlamli(sozcukle(metin)).filter((x) => x.tur === 'bind').map((x) => x.deger));
  for (const c of cagrilar) for (const b of c.kullanilan) if (!kalan.has(b)) yeni.delete(b);
  return { sql: metin, bindler: yeni };
}

// The collection types of the report functions and their one attribute.
export const KOLEKSIYON_TIPLERI = {
  'SYS.AWRRPT_HTML_TYPE_TABLE': 'SYS.AWRRPT_HTML_TYPE',
  'SYS.AWRRPT_TEXT_TYPE_TABLE': 'SYS.AWRRPT_TEXT_TYPE',
};
export const KOLEKSIYON_IPUCU = { AWRHTML: 'SYS.AWRRPT_HTML_TYPE_TABLE', AWRTEXT: 'SYS.AWRRPT_TEXT_TYPE_TABLE' };

// A collection value as the driver hands it over: an object whose elements are objects with the
// attribute OUTPUT.
class DbNesnesi {
  constructor(tip, ozellikler) {
    Object.defineProperty(this, '_tip', { value: tip });
    Object.assign(this, ozellikler);
  }
  get isCollection() { return false; }
  toJSON() { return { ...this }; }
}

class DbKoleksiyonu {
  constructor(tip, ogeler) {
    Object.defineProperty(this, '_tip', { value: tip });
    Object.defineProperty(this, '_ogeler', { value: ogeler });
  }
  get isCollection() { return true; }
  get length() { return this._ogeler.length; }
  getValues() { return [...this._ogeler]; }
  toJSON() { return this._ogeler.map((x) => x.toJSON()); }
}

export function koleksiyonDegeri(tipAdi, metin) {
  const satirlar = JSON.parse(String(metin));
  const oge = KOLEKSIYON_TIPLERI[tipAdi];
  return new DbKoleksiyonu(tipAdi, satirlar.map((s) => new DbNesnesi(oge, { OUTPUT: s })));
}

export { kelimeMi };
