// Objects beside tables and code: materialized views built at once and refreshed on demand,
// database links, directories with their grants, and scheduler jobs made by
// DBMS_SCHEDULER.CREATE_JOB, with the dictionary views that list them.
//
// Nothing here reaches another database or runs a job: a link is only its definition (and its
// password is not kept at all, since nothing ever connects through it), a job stays scheduled.

import { ekSatirlar } from './dba_gorunumleri.mjs';
import { JOB_EK_KOLONLARI, CALISMA_EK_KOLONLARI, zamanlayiciIslemleri } from './zamanlayici.mjs';
import { kelimeMi, opMu, adi, kapanisBul, bolumle } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tarihMetni, simdiUtc } from './bicim.mjs';

export const EK_NESNE_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "DIR$" (DIRECTORY_NAME VARCHAR2(128) PRIMARY KEY, DIRECTORY_PATH VARCHAR2(4000));
-- directory grants; a table's grants are kept in TABPRIV$, and the *_TAB_PRIVS views read both
CREATE TABLE IF NOT EXISTS "OBJAUTH$" (GRANTOR VARCHAR2(128), GRANTEE VARCHAR2(128), TABLE_SCHEMA VARCHAR2(128),
  TABLE_NAME VARCHAR2(128), PRIVILEGE VARCHAR2(40), GRANTABLE VARCHAR2(3),
  PRIMARY KEY (GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE));
CREATE TABLE IF NOT EXISTS "SCHEDULER$_JOB" (OWNER VARCHAR2(128), JOB_NAME VARCHAR2(128), JOB_CREATOR VARCHAR2(128),
  JOB_TYPE VARCHAR2(16), JOB_ACTION VARCHAR2(4000), START_DATE TIMESTAMP WITH TIME ZONE, REPEAT_INTERVAL VARCHAR2(4000),
  ENABLED VARCHAR2(5), COMMENTS VARCHAR2(240), PRIMARY KEY (OWNER, JOB_NAME));`;

function nesneAdiOku(t, i, o) {
  if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli')) throw oraHatasi(903, { metin: 'invalid table name' });
  if (opMu(t[i + 1], '.')) return { sema: adi(t[i]), ad: adi(t[i + 2]), son: i + 3 };
  return { sema: o.sema, ad: adi(t[i]), son: i + 1 };
}

// Tables, views, sequences, synonyms, programs, types, materialized views and jobs of a schema
// share one namespace; a package's or a type's body goes with its specification, and indexes,
// triggers and links have namespaces of their own.
const AD_ALANI = ['TABLE', 'VIEW', 'SEQUENCE', 'SYNONYM', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE', 'MATERIALIZED VIEW', 'JOB'];

/** Whether another kind of object of the schema's namespace holds the name. */
export function adAlanindaVarMi(sys, sema, ad, tur) {
  if (!AD_ALANI.includes(tur)) return false;
  const yer = AD_ALANI.map(() => '?').join(', ');
  return Boolean(sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE IN (${yer}) AND OBJECT_TYPE <> ?`)
    .get(sema, ad, ...AD_ALANI, tur));
}

function adAlinmis(sys, sema, ad) {
  return sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE NOT IN ('PACKAGE BODY', 'TYPE BODY', 'INDEX')`).get(sema, ad);
}

// ---------------------------------------------------------------------------------------------
// CREATE MATERIALIZED VIEW name [BUILD IMMEDIATE] [REFRESH FORCE|COMPLETE ON DEMAND] AS query
//
// The rows are copied at once into a table of the same name, as Oracle keeps them in its
// container table. A fast refresh needs materialized view logs and a refresh on commit needs the
// query's restrictions checked: the simulation has neither, so both are refused.
export async function mviewOlustur(o, sql, t, i, { kendiSemasiMi, ortukCommit, tabloyuSorgudanYap }) {
  const { sema, ad, son } = nesneAdiOku(t, i, o);
  kendiSemasiMi(o, sema);
  let j = son;
  let yontem = 'FORCE';
  let zaman = 'DEMAND';
  while (j < t.length && !kelimeMi(t[j], 'AS')) {
    if (kelimeMi(t[j], 'BUILD')) {
      if (!kelimeMi(t[j + 1], 'IMMEDIATE')) throw oraHatasi(3001); // DEFERRED: an empty, unusable container
      j += 2;
    } else if (kelimeMi(t[j], 'REFRESH')) {
      j++;
      if (kelimeMi(t[j], 'FORCE', 'COMPLETE', 'FAST')) yontem = t[j++].deger;
      if (kelimeMi(t[j], 'ON')) {
        if (!kelimeMi(t[j + 1], 'DEMAND', 'COMMIT', 'STATEMENT')) throw oraHatasi(905);
        zaman = t[j + 1].deger;
        j += 2;
      }
    } else {
      throw oraHatasi(3001);
    }
  }
  if (!kelimeMi(t[j], 'AS') || !t[j + 1]) throw oraHatasi(905);
  if (yontem === 'FAST' || zaman !== 'DEMAND') throw oraHatasi(3001);
  const sys = o.ornek.sys;
  await ortukCommit(o);
  if (adAlinmis(sys, sema, ad)) throw oraHatasi(955);
  const sorgu = sql.slice(t[j + 1].bas).replace(/[\s;]+$/, '');
  await tabloyuSorgudanYap(sema, ad, sorgu);
  // ALL_MVIEWS reads MVIEW$: refresh mode and method, built at once, refreshed completely now
  sys.prepare('INSERT INTO "MVIEW$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)').run(sema, ad, sorgu, zaman, yontem, 'IMMEDIATE', 'COMPLETE', o.simdi(), 'FRESH');
  return { sema, ad };
}

// ---------------------------------------------------------------------------------------------
// CREATE [PUBLIC] DATABASE LINK name [CONNECT TO CURRENT_USER | CONNECT TO user IDENTIFIED BY pw]
//   [USING 'connect string']
export function dbLinkOlustur(o, t, i, { nesneEkle }) {
  let genel = false;
  if (kelimeMi(t[i], 'SHARED')) throw oraHatasi(3001); // a shared link needs its AUTHENTICATED BY clause
  if (kelimeMi(t[i], 'PUBLIC')) { genel = true; i++; }
  if (!kelimeMi(t[i], 'DATABASE') || !kelimeMi(t[i + 1], 'LINK')) throw oraHatasi(900);
  i += 2;
  if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli')) throw oraHatasi(900);
  // a link's name may hold dots (a global name): the parts together are the name
  let ad = adi(t[i++]);
  while (opMu(t[i], '.') && t[i + 1]) { ad += `.${adi(t[i + 1])}`; i += 2; }
  let kullanici = null;
  if (kelimeMi(t[i], 'CONNECT')) {
    if (!kelimeMi(t[i + 1], 'TO')) throw oraHatasi(905);
    if (kelimeMi(t[i + 2], 'CURRENT_USER')) {
      i += 3;
    } else {
      if (!t[i + 2] || !(t[i + 2].tur === 'kelime' || t[i + 2].tur === 'tirnakli')) throw oraHatasi(987, { metin: 'missing or invalid username(s)' });
      kullanici = adi(t[i + 2]);
      if (!kelimeMi(t[i + 3], 'IDENTIFIED') || !kelimeMi(t[i + 4], 'BY')) throw oraHatasi(905);
      if (!t[i + 5] || !(t[i + 5].tur === 'kelime' || t[i + 5].tur === 'tirnakli')) throw oraHatasi(988, { metin: 'missing or invalid password(s)' });
      i += 6;
    }
  }
  let dize = null;
  if (kelimeMi(t[i], 'USING')) {
    if (t[i + 1]?.tur !== 'metin') throw oraHatasi(2010, { metin: 'missing host connect string' });
    dize = t[i + 1].deger;
    i += 2;
  }
  if (t[i]) throw oraHatasi(933);
  const sahip = genel ? 'PUBLIC' : o.kullanici;
  if (genel ? !o.yetkiliMi('CREATE PUBLIC DATABASE LINK') : false) throw oraHatasi(1031);
  const sys = o.ornek.sys;
  if (sys.prepare('SELECT 1 FROM "DBLINK$" WHERE OWNER = ? AND DB_LINK = ?').get(sahip, ad)) {
    throw oraHatasi(2011, { metin: 'duplicate database link name' });
  }
  // ALL_DB_LINKS reads DBLINK$
  sys.prepare('INSERT INTO "DBLINK$" VALUES (?, ?, ?, ?, ?)').run(sahip, ad, kullanici, dize, o.simdi());
  nesneEkle(sys, { sahip, ad, tur: 'DATABASE LINK' });
  return { tur: 'ddl' };
}

// ---------------------------------------------------------------------------------------------
// CREATE [OR REPLACE] DIRECTORY name AS 'path'; directories belong to SYS, and their creator
// may read, write and execute through them and pass that on.
export function dizinOlustur(o, t, i, yenile, { nesneEkle }) {
  if (!o.yetkiliMi('CREATE ANY DIRECTORY')) throw oraHatasi(1031);
  if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli')) throw oraHatasi(22929, { metin: 'invalid or missing directory name' });
  const ad = adi(t[i]);
  if (!kelimeMi(t[i + 1], 'AS')) throw oraHatasi(905);
  if (t[i + 2]?.tur !== 'metin') throw oraHatasi(22929, { metin: 'invalid or missing directory name' });
  if (t[i + 3]) throw oraHatasi(933);
  const yol = t[i + 2].deger;
  const sys = o.ornek.sys;
  const var_ = sys.prepare('SELECT 1 FROM "DIR$" WHERE DIRECTORY_NAME = ?').get(ad);
  if (var_ && !yenile) throw oraHatasi(955);
  sys.prepare('INSERT OR REPLACE INTO "DIR$" VALUES (?, ?)').run(ad, yol);
  nesneEkle(sys, { sahip: 'SYS', ad, tur: 'DIRECTORY' });
  if (!var_) {
    for (const y of ['READ', 'WRITE', 'EXECUTE']) {
      sys.prepare(`INSERT OR REPLACE INTO "OBJAUTH$" VALUES ('SYS', ?, 'SYS', ?, ?, 'YES')`).run(o.kullanici, ad, y);
    }
  }
  return { tur: 'ddl' };
}

// GRANT READ, WRITE, EXECUTE ON DIRECTORY name TO grantee, … [WITH GRANT OPTION]; and REVOKE.
export function dizinYetkisi(o, t) {
  const verme = kelimeMi(t[0], 'GRANT');
  const on = t.findIndex((x) => kelimeMi(x, 'ON'));
  const kime = t.findIndex((x) => kelimeMi(x, verme ? 'TO' : 'FROM'));
  if (kime < on + 3) throw oraHatasi(905);
  const yetkiler = bolumle(t.slice(1, on), ',').map((p) => {
    if (p.length === 1 && kelimeMi(p[0], 'READ', 'WRITE', 'EXECUTE')) return p[0].deger;
    throw oraHatasi(22928, { metin: 'invalid privilege on directories' });
  });
  const ad = adi(t[on + 2]);
  if (on + 3 !== kime) throw oraHatasi(933);
  const sys = o.ornek.sys;
  if (!sys.prepare('SELECT 1 FROM "DIR$" WHERE DIRECTORY_NAME = ?').get(ad)) throw oraHatasi(942);
  const alicilar = [];
  let k = kime + 1;
  let secenek = false;
  for (; k < t.length; k++) {
    if (kelimeMi(t[k], 'WITH')) {
      if (!verme || !kelimeMi(t[k + 1], 'GRANT') || !kelimeMi(t[k + 2], 'OPTION') || t[k + 3]) throw oraHatasi(3001);
      secenek = true;
      break;
    }
    if (!opMu(t[k], ',')) alicilar.push(adi(t[k]));
  }
  const veren = o.kullanici;
  for (const y of yetkiler) {
    const devredebilir = sys.prepare(`SELECT 1 FROM "OBJAUTH$" WHERE GRANTEE = ? AND TABLE_SCHEMA = 'SYS' AND TABLE_NAME = ? AND PRIVILEGE = ? AND GRANTABLE = 'YES'`)
      .get(veren, ad, y);
    if (!devredebilir && !o.yetkiliMi('GRANT ANY OBJECT PRIVILEGE')) throw oraHatasi(1031);
  }
  for (const alici of alicilar) {
    if (alici === veren) throw oraHatasi(1749, { metin: 'you may not GRANT/REVOKE privileges to/from yourself' });
    const var_ = alici === 'PUBLIC' || o.ornek.kullanici(alici) || sys.prepare('SELECT 1 FROM "ROLE$" WHERE ROLE = ?').get(alici);
    if (!var_) throw oraHatasi(1917, { metin: `user or role '${alici}' does not exist` });
  }
  for (const alici of alicilar) {
    for (const y of yetkiler) {
      if (verme) {
        sys.prepare(`INSERT INTO "OBJAUTH$" VALUES (?, ?, 'SYS', ?, ?, ?) ON CONFLICT DO UPDATE SET GRANTABLE = CASE WHEN excluded.GRANTABLE = 'YES' THEN 'YES' ELSE GRANTABLE END`)
          .run(veren, alici, ad, y, secenek ? 'YES' : 'NO');
      } else {
        const r = sys.prepare(`DELETE FROM "OBJAUTH$" WHERE GRANTOR = ? AND GRANTEE = ? AND TABLE_SCHEMA = 'SYS' AND TABLE_NAME = ? AND PRIVILEGE = ?`)
          .run(veren, alici, ad, y);
        if (r.changes === 0) throw oraHatasi(1927, { metin: 'cannot REVOKE privileges you did not grant' });
      }
    }
  }
  return { tur: 'ddl' };
}

// ---------------------------------------------------------------------------------------------
// DBMS_SCHEDULER.CREATE_JOB

const IKI = (n) => String(n).padStart(2, '0');

// The offset of a time-zone region at a wall-clock time, from the tz data of the runtime.
function bolgeFarki(bolge, t) {
  if (/^[+-]\d{1,2}:\d{2}$/.test(bolge)) {
    const [s, d] = bolge.slice(1).split(':');
    return { tzs: `${bolge[0]}${IKI(Number(s))}`, tzd: d };
  }
  let bicim;
  try {
    bicim = new Intl.DateTimeFormat('en-US', { timeZone: bolge, timeZoneName: 'longOffset' });
  } catch {
    throw oraHatasi(1882, { metin: 'timezone region not found' });
  }
  const fark = (ms) => {
    const m = /GMT([+-])(\d{2}):(\d{2})/.exec(bicim.format(new Date(ms)));
    return m ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) * 60 + Number(m[3])) : 0;
  };
  const duvar = Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye);
  // the offset in force at that local time: try the one at the same instant in UTC, then again
  let dk = fark(duvar);
  dk = fark(duvar - dk * 60000);
  const isaret = dk < 0 ? '-' : '+';
  const mutlak = Math.abs(dk);
  return { tzs: `${isaret}${IKI(Math.floor(mutlak / 60))}`, tzd: IKI(mutlak % 60) };
}

// TO_TIMESTAMP_TZ('YYYY-MM-DD HH24:MI:SS region', 'YYYY-MM-DD HH24:MI:SS TZR'), the one format
// the simulation reads; SYSTIMESTAMP; NULL.
function baslangic(t) {
  if (t.length === 1 && kelimeMi(t[0], 'SYSTIMESTAMP')) return tarihMetni({ ...simdiUtc(), tzs: '+00', tzd: '00' }, 6);
  if (t.length === 1 && kelimeMi(t[0], 'NULL')) return null;
  if (!kelimeMi(t[0], 'TO_TIMESTAMP_TZ') || !opMu(t[1], '(')) throw oraHatasi(3001);
  const k = kapanisBul(t, 1);
  if (k !== t.length - 1) throw oraHatasi(3001);
  const a = bolumle(t.slice(2, k), ',');
  if (a.length !== 2 || a[0].length !== 1 || a[0][0].tur !== 'metin' || a[1].length !== 1 || a[1][0].tur !== 'metin') throw oraHatasi(3001);
  if (a[1][0].deger.toUpperCase() !== 'YYYY-MM-DD HH24:MI:SS TZR') throw oraHatasi(3001);
  const m = /^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s+(\d{1,2}):(\d{1,2}):(\d{1,2})\s+(\S+)\s*$/.exec(a[0][0].deger);
  if (!m) throw oraHatasi(1861);
  const z = { yil: +m[1], ay: +m[2], gun: +m[3], saat: +m[4], dakika: +m[5], saniye: +m[6], kesir: null };
  if (z.ay < 1 || z.ay > 12) throw oraHatasi(1843);
  if (z.gun < 1 || z.gun > new Date(Date.UTC(z.yil, z.ay, 0)).getUTCDate()) throw oraHatasi(1847);
  if (z.saat > 23) throw oraHatasi(1850);
  if (z.dakika > 59) throw oraHatasi(1851);
  if (z.saniye > 59) throw oraHatasi(1852);
  return tarihMetni({ ...z, ...bolgeFarki(m[7], z) }, 6);
}

function isAdiCoz(o, metin) {
  const parcalar = [];
  const re = /\s*("([^"]*)"|([A-Za-z][A-Za-z0-9_$#]*))\s*(\.|$)/y;
  let m;
  let son = 0;
  while (son < metin.length && (m = re.exec(metin))) {
    parcalar.push(m[2] ?? m[3].toUpperCase());
    son = re.lastIndex;
    if (!m[4]) break;
  }
  if (!parcalar.length || son < metin.length || parcalar.length > 2) {
    throw oraHatasi(27452, { metin: `"${metin}" is an invalid name for a database object.` });
  }
  return parcalar.length === 2 ? { sema: parcalar[0], ad: parcalar[1] } : { sema: o.sema, ad: parcalar[0] };
}

const IS_ARGUMANLARI = ['JOB_NAME', 'JOB_TYPE', 'JOB_ACTION', 'NUMBER_OF_ARGUMENTS', 'START_DATE', 'REPEAT_INTERVAL', 'END_DATE',
  'JOB_CLASS', 'ENABLED', 'AUTO_DROP', 'COMMENTS'];

export function zamanlayiciPaketi(nesneEkle) {
  return {
    ...zamanlayiciIslemleri,
    async CREATE_JOB(o, a) {
      const ham = (ad) => a.ham(ad, IS_ARGUMANLARI.indexOf(ad));
      for (const ad of ['NUMBER_OF_ARGUMENTS', 'END_DATE', 'JOB_CLASS', 'AUTO_DROP']) if (ham(ad)) throw oraHatasi(3001);
      if (a.fazla(IS_ARGUMANLARI)) throw oraHatasi(3001); // programs, schedules, credentials
      const metin = async (ad) => {
        const t = ham(ad);
        return t ? a.adli(ad, IS_ARGUMANLARI.indexOf(ad)) : null;
      };
      const adMetni = await metin('JOB_NAME');
      if (adMetni === null) throw oraHatasi(6550, { metin: "PLS-00306: wrong number or types of arguments in call to 'CREATE_JOB'" });
      const { sema, ad } = isAdiCoz(o, String(adMetni));
      const tur = String((await metin('JOB_TYPE')) ?? '').toUpperCase();
      if (!['PLSQL_BLOCK', 'STORED_PROCEDURE'].includes(tur)) throw oraHatasi(3001);
      const eylem = await metin('JOB_ACTION');
      if (eylem === null) throw oraHatasi(27465, { metin: 'invalid value NULL for attribute JOB_ACTION' });
      const bas = ham('START_DATE');
      const basTarih = bas ? baslangic(bas) : null;
      const tekrar = await metin('REPEAT_INTERVAL');
      const etkin = ham('ENABLED');
      let acik = false;
      if (etkin) {
        if (etkin.length !== 1 || !kelimeMi(etkin[0], 'TRUE', 'FALSE')) throw oraHatasi(3001);
        acik = etkin[0].deger === 'TRUE';
      }
      const aciklama = await metin('COMMENTS');
      if (sema !== o.sema && sema !== o.kullanici && !o.yetkiliMi('CREATE ANY JOB')) throw oraHatasi(27486, { metin: 'insufficient privileges' });
      const sys = o.ornek.sys;
      if (!o.ornek.kullanici(sema)) throw oraHatasi(1435);
      if (adAlinmis(sys, sema, ad)) throw oraHatasi(27477, { metin: `"${sema}"."${ad}" already exists` });
      sys.prepare('INSERT INTO "SCHEDULER$_JOB" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)')
        .run(sema, ad, o.kullanici, tur, String(eylem), basTarih, tekrar === null ? null : String(tekrar), acik ? 'TRUE' : 'FALSE',
          aciklama === null ? null : String(aciklama));
      nesneEkle(sys, { sahip: sema, ad, tur: 'JOB' });
    },
  };
}

// ---------------------------------------------------------------------------------------------
// the dictionary views

export function ekNesneGorunumleri(db, o) {
  const g = (ad, sql) => db.exec(`CREATE TEMP VIEW "${ad}" AS ${sql}`);
  db.function('ORA_DBA_MI', () => (o.yetkiliMi('DBA') ? 1 : 0));
  db.table('ORA_JOB_EK_T', { columns: JOB_EK_KOLONLARI, rows: function* () { yield* ekSatirlar('DBA_SCHEDULER_JOBS', JOB_EK_KOLONLARI); } });
  db.table('ORA_CALISMA_EK_T', { columns: CALISMA_EK_KOLONLARI, rows: function* () { yield* ekSatirlar('DBA_SCHEDULER_JOB_RUN_DETAILS', CALISMA_EK_KOLONLARI); } });
  const dizin = `SELECT 'SYS' AS OWNER, DIRECTORY_NAME, DIRECTORY_PATH, 0 AS ORIGIN_CON_ID FROM SYS."DIR$"`;
  g('DBA_DIRECTORIES', dizin);
  // a directory is listed to those who may use it
  g('ALL_DIRECTORIES', `SELECT * FROM (${dizin}) d WHERE ORA_DBA_MI() = 1 OR EXISTS (SELECT 1 FROM SYS."OBJAUTH$" y
    WHERE y.TABLE_SCHEMA = 'SYS' AND y.TABLE_NAME = d.DIRECTORY_NAME AND y.GRANTEE IN (ORA_USER(), 'PUBLIC'))`);
  // the state and the runs are the scheduler's (zamanlayici.mjs); a job it keeps nothing of is
  // scheduled at its start date while enabled, and has never run
  const is = `SELECT j.OWNER, j.JOB_NAME, NULL AS JOB_SUBNAME, 'REGULAR' AS JOB_STYLE, JOB_CREATOR, NULL AS CLIENT_ID,
    NULL AS GLOBAL_UID, NULL AS PROGRAM_OWNER, NULL AS PROGRAM_NAME, JOB_TYPE, JOB_ACTION, 0 AS NUMBER_OF_ARGUMENTS,
    NULL AS SCHEDULE_OWNER, NULL AS SCHEDULE_NAME,
    CASE WHEN REPEAT_INTERVAL IS NOT NULL THEN 'CALENDAR' WHEN START_DATE IS NULL THEN 'IMMEDIATE' ELSE 'ONCE' END AS SCHEDULE_TYPE,
    START_DATE, REPEAT_INTERVAL, NULL AS END_DATE, 'DEFAULT_JOB_CLASS' AS JOB_CLASS, ENABLED, 'TRUE' AS AUTO_DROP,
    COALESCE(d.STATE, CASE WHEN ENABLED = 'TRUE' THEN 'SCHEDULED' ELSE 'DISABLED' END) AS STATE, 3 AS JOB_PRIORITY,
    COALESCE(d.RUN_COUNT, 0) AS RUN_COUNT, COALESCE(d.FAILURE_COUNT, 0) AS FAILURE_COUNT, d.LAST_START_DATE, d.LAST_RUN_DURATION,
    CASE WHEN d.OWNER IS NOT NULL THEN d.NEXT_RUN_DATE WHEN ENABLED = 'TRUE' THEN START_DATE END AS NEXT_RUN_DATE, COMMENTS
    FROM SYS."SCHEDULER$_JOB" j LEFT JOIN SYS."JOBDURUM$" d ON d.OWNER = j.OWNER AND d.JOB_NAME = j.JOB_NAME
    UNION ALL SELECT OWNER, JOB_NAME, NULL, 'REGULAR', OWNER, NULL, NULL, NULL, NULL, 'PLSQL_BLOCK', NULL, 0, NULL, NULL,
      CASE WHEN REPEAT_INTERVAL IS NOT NULL THEN 'CALENDAR' ELSE 'ONCE' END, NULL, REPEAT_INTERVAL, NULL, 'DEFAULT_JOB_CLASS', ENABLED,
      'TRUE', STATE, 3, 0, FAILURE_COUNT, LAST_START_DATE, LAST_RUN_DURATION, NEXT_RUN_DATE, NULL
    FROM ORA_JOB_EK_T`;
  g('DBA_SCHEDULER_JOBS', is);
  g('ALL_SCHEDULER_JOBS', `SELECT * FROM (${is}) WHERE OWNER = ORA_USER() OR ORA_DBA_MI() = 1`);
  g('USER_SCHEDULER_JOBS', `SELECT * FROM (${is}) WHERE OWNER = ORA_USER()`);
  const kosu = `SELECT LOG_ID, LOG_DATE, OWNER, JOB_NAME, NULL AS JOB_SUBNAME, STATUS, "ERROR#", REQ_START_DATE, ACTUAL_START_DATE,
    RUN_DURATION, 1 AS INSTANCE_ID, SESSION_ID, NULL AS SLAVE_PID, CPU_USED, NULL AS CREDENTIAL_OWNER, NULL AS CREDENTIAL_NAME,
    NULL AS DESTINATION_OWNER, NULL AS DESTINATION, ADDITIONAL_INFO FROM SYS."JOBCALISMA$"
    UNION ALL SELECT 900000 + rowid, LOG_DATE, OWNER, JOB_NAME, NULL, STATUS, "ERROR#", LOG_DATE, LOG_DATE, RUN_DURATION, 1, NULL,
      NULL, NULL, NULL, NULL, NULL, NULL, ADDITIONAL_INFO FROM ORA_CALISMA_EK_T`;
  g('DBA_SCHEDULER_JOB_RUN_DETAILS', kosu);
  g('ALL_SCHEDULER_JOB_RUN_DETAILS', `SELECT * FROM (${kosu}) WHERE OWNER = ORA_USER() OR ORA_DBA_MI() = 1`);
  g('USER_SCHEDULER_JOB_RUN_DETAILS', `SELECT LOG_ID, LOG_DATE, JOB_NAME, JOB_SUBNAME, STATUS, "ERROR#", REQ_START_DATE, ACTUAL_START_DATE,
    RUN_DURATION, INSTANCE_ID, SESSION_ID, SLAVE_PID, CPU_USED, CREDENTIAL_OWNER, CREDENTIAL_NAME, DESTINATION_OWNER, DESTINATION,
    ADDITIONAL_INFO FROM (${kosu}) WHERE OWNER = ORA_USER()`);
}

export const EK_NESNE_SOZLUGU = ['ALL_DIRECTORIES',
  'ALL_SCHEDULER_JOBS', 'USER_SCHEDULER_JOBS', 'ALL_SCHEDULER_JOB_RUN_DETAILS', 'USER_SCHEDULER_JOB_RUN_DETAILS'];
export const EK_NESNE_YETKILI = ['DBA_DIRECTORIES', 'DBA_SCHEDULER_JOBS', 'DBA_SCHEDULER_JOB_RUN_DETAILS'];
