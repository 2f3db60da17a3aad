// Accounts: CREATE USER with its tablespaces, quota, profile and lock; CREATE ROLE with or
// without a password; system privileges and roles granted to users and roles (GRANT … TO …
// without ON), and the dictionary views that show them.
//
// A user's grants stay in USER$.YETKILER, the list the sessions already read their privileges
// from; a role's grants are kept beside the role. A session holds what its roles hold, through
// any depth of roles. Passwords are kept only where a logon needs them (a user's) and never in
// a view; a role's password is not kept at all, only that it has one.

import Database from 'better-sqlite3';
import { kelimeMi, opMu, adi, bolumle } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

export const HESAP_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "USERTS$" (NAME VARCHAR2(128) PRIMARY KEY, DEFAULT_TABLESPACE VARCHAR2(30),
  TEMPORARY_TABLESPACE VARCHAR2(30), PROFILE VARCHAR2(128), LOCK_DATE DATE);
CREATE TABLE IF NOT EXISTS "PAROLA$" (NAME VARCHAR2(128) PRIMARY KEY, PTIME DATE, EXPIRY_DATE DATE);
CREATE TABLE IF NOT EXISTS "TSQ$" (USERNAME VARCHAR2(128), TABLESPACE_NAME VARCHAR2(30), MAX_BYTES NUMBER,
  PRIMARY KEY (USERNAME, TABLESPACE_NAME));
CREATE TABLE IF NOT EXISTS "ROLE$" (ROLE VARCHAR2(128) PRIMARY KEY, PASSWORD_REQUIRED VARCHAR2(8),
  AUTHENTICATION_TYPE VARCHAR2(11), YETKILER VARCHAR2(4000), ORACLE_MAINTAINED VARCHAR2(1));
INSERT OR IGNORE INTO "ROLE$" VALUES ('CONNECT', 'NO', 'NONE', 'CREATE SESSION', 'Y');
INSERT OR IGNORE INTO "ROLE$" VALUES ('RESOURCE', 'NO', 'NONE',
  'CREATE TABLE,CREATE SEQUENCE,CREATE PROCEDURE,CREATE TRIGGER,CREATE TYPE', 'Y');
INSERT OR IGNORE INTO "ROLE$" VALUES ('DBA', 'NO', 'NONE', '', 'Y');
INSERT OR IGNORE INTO "ROLE$" VALUES ('SELECT_CATALOG_ROLE', 'NO', 'NONE', '', 'Y');`;

// The tablespaces of the simulated instance, by kind.
const KALICI = ['SYSTEM', 'SYSAUX', 'USERS'];
const GECICI = ['TEMP'];
const GERI_ALMA = ['UNDOTBS1'];

// System privileges a GRANT may name here; the administrative ones (SYSDBA, SYSOPER) are kept
// in the same list by the logon.
const SISTEM_YETKILERI = new Set([
  'CREATE SESSION', 'ALTER SESSION', 'CREATE TABLE', 'CREATE ANY TABLE', 'CREATE VIEW', 'CREATE ANY VIEW',
  'CREATE PROCEDURE', 'CREATE ANY PROCEDURE', 'CREATE SEQUENCE', 'CREATE ANY SEQUENCE', 'CREATE SYNONYM',
  'CREATE ANY SYNONYM', 'CREATE PUBLIC SYNONYM', 'CREATE TRIGGER', 'CREATE ANY TRIGGER', 'CREATE TYPE', 'CREATE ANY TYPE',
  'CREATE JOB', 'CREATE ANY JOB', 'CREATE DATABASE LINK', 'CREATE PUBLIC DATABASE LINK', 'CREATE MATERIALIZED VIEW',
  'CREATE ANY DIRECTORY', 'CREATE USER', 'ALTER USER', 'DROP USER', 'CREATE ROLE', 'UNLIMITED TABLESPACE',
  'SELECT ANY TABLE', 'READ ANY TABLE', 'INSERT ANY TABLE', 'UPDATE ANY TABLE', 'DELETE ANY TABLE', 'SELECT ANY DICTIONARY', 'ALTER SYSTEM', 'GRANT ANY OBJECT PRIVILEGE', 'GRANT ANY PRIVILEGE',
  'GRANT ANY ROLE', 'ADVISOR', 'DEBUG CONNECT SESSION', 'DEBUG ANY PROCEDURE', 'SYSDBA', 'SYSOPER',
]);
const YONETIM_YETKILERI = new Set(['SYSDBA', 'SYSOPER']);

const liste = (metin) => (metin ?? '').split(',').filter(Boolean);

function rol(sys, ad) {
  return sys.prepare('SELECT * FROM "ROLE$" WHERE ROLE = ?').get(ad) ?? null;
}

// The privileges and roles a list of grants amounts to, roles opened to what they hold.
export function rolleriAc(sys, yetkiler) {
  const sonuc = [...yetkiler];
  const gorulen = new Set();
  for (let i = 0; i < sonuc.length; i++) {
    const r = gorulen.has(sonuc[i]) ? null : rol(sys, sonuc[i]);
    gorulen.add(sonuc[i]);
    if (r) for (const y of liste(r.YETKILER)) if (!sonuc.includes(y)) sonuc.push(y);
  }
  return sonuc;
}

function cakisma(o, ad) {
  if (o.ornek.kullanici(ad) || rol(o.ornek.sys, ad)) {
    throw oraHatasi(1920, { metin: `user name '${ad}' conflicts with another user or role name` });
  }
}

function sifreTokeni(t) {
  if (!t || !(t.tur === 'tirnakli' || t.tur === 'kelime')) throw oraHatasi(988, { metin: 'missing or invalid password(s)' });
  return t.tur === 'tirnakli' ? t.deger : t.v;
}

function tablespace(t, turler, hata) {
  if (!t || !(t.tur === 'kelime' || t.tur === 'tirnakli')) throw oraHatasi(922);
  const ad = adi(t);
  if (!turler.includes(ad)) {
    if ([...KALICI, ...GECICI, ...GERI_ALMA].includes(ad)) throw hata;
    throw oraHatasi(959, { metin: `tablespace '${ad}' does not exist` });
  }
  return ad;
}

const BIRIM = { K: 1n << 10n, M: 1n << 20n, G: 1n << 30n, T: 1n << 40n, P: 1n << 50n, E: 1n << 60n };

// QUOTA n[K|M|G|T|P|E] | UNLIMITED ON tablespace; -1 bytes stands for unlimited.
function kota(t, i) {
  let bayt;
  let k = i;
  if (kelimeMi(t[k], 'UNLIMITED')) {
    bayt = -1n;
    k++;
  } else if (t[k]?.tur === 'sayi' && /^\d+$/.test(t[k].v)) {
    bayt = BigInt(t[k].v);
    k++;
    // 500M is one number followed by a word
    if (t[k]?.tur === 'kelime' && BIRIM[t[k].deger] && t[k].bas === t[k - 1].son) { bayt *= BIRIM[t[k].deger]; k++; }
  } else {
    throw oraHatasi(2187, { metin: 'invalid quota specification' });
  }
  if (!kelimeMi(t[k], 'ON')) throw oraHatasi(905);
  return { bayt, ad: t[k + 1], son: k + 2 };
}

// CREATE USER name IDENTIFIED BY password [DEFAULT TABLESPACE ts] [TEMPORARY TABLESPACE ts]
//   [QUOTA … ON ts]… [PROFILE p] [ACCOUNT LOCK | UNLOCK]
export function kullaniciOlustur(o, t) {
  if (!o.yetkiliMi('CREATE USER')) throw oraHatasi(1031);
  if (!t[2] || !(t[2].tur === 'kelime' || t[2].tur === 'tirnakli')) throw oraHatasi(922);
  const ad = adi(t[2]);
  if (!kelimeMi(t[3], 'IDENTIFIED')) throw oraHatasi(3001); // external, global or no authentication
  if (!kelimeMi(t[4], 'BY')) throw oraHatasi(3001);
  const sifre = sifreTokeni(t[5]);
  const s = { varsayilan: 'USERS', gecici: 'TEMP', profil: 'DEFAULT', kilitli: false, kotalar: [] };
  let i = 6;
  while (i < t.length) {
    if (kelimeMi(t[i], 'DEFAULT') && kelimeMi(t[i + 1], 'TABLESPACE')) {
      s.varsayilan = tablespace(t[i + 2], KALICI, oraHatasi(12910, { metin: 'cannot specify temporary tablespace as default tablespace' }));
      i += 3;
    } else if (kelimeMi(t[i], 'TEMPORARY') && kelimeMi(t[i + 1], 'TABLESPACE')) {
      s.gecici = tablespace(t[i + 2], GECICI, oraHatasi(10615, { metin: `Invalid tablespace type for temporary tablespace` }));
      i += 3;
    } else if (kelimeMi(t[i], 'QUOTA')) {
      const q = kota(t, i + 1);
      s.kotalar.push({ bayt: q.bayt, ad: tablespace(q.ad, KALICI, oraHatasi(30041, { metin: 'Cannot grant quota on the tablespace' })) });
      i = q.son;
    } else if (kelimeMi(t[i], 'PROFILE')) {
      const p = t[i + 1] ? adi(t[i + 1]) : '';
      if (p !== 'DEFAULT') throw oraHatasi(2380, { metin: `profile ${p} does not exist` });
      s.profil = p;
      i += 2;
    } else if (kelimeMi(t[i], 'ACCOUNT') && kelimeMi(t[i + 1], 'LOCK', 'UNLOCK')) {
      s.kilitli = t[i + 1].deger === 'LOCK';
      i += 2;
    } else if (kelimeMi(t[i], 'PASSWORD') && kelimeMi(t[i + 1], 'EXPIRE')) {
      throw oraHatasi(3001);
    } else {
      throw oraHatasi(922);
    }
  }
  cakisma(o, ad);
  const sys = o.ornek.sys;
  const simdi = o.simdi();
  const no = Number(sys.prepare('SELECT MAX("USER#") FROM "USER$"').pluck().get() ?? 100) + 1;
  // the schema's own file, as the instance lays out every schema; sessions opened from now on see it
  const db = new Database(o.ornek.semaDosyasi(ad));
  db.pragma('journal_mode = WAL');
  db.close();
  sys.prepare('INSERT INTO "USER$" VALUES (?, ?, ?, ?, NULL, ?, ?)').run(no, ad, sifre, s.kilitli ? 'LOCKED' : 'OPEN', '', simdi);
  sys.prepare('INSERT OR REPLACE INTO "USERTS$" VALUES (?, ?, ?, ?, ?)').run(ad, s.varsayilan, s.gecici, s.profil, s.kilitli ? simdi : null);
  for (const q of s.kotalar) sys.prepare('INSERT OR REPLACE INTO "TSQ$" VALUES (?, ?, ?)').run(ad, q.ad, q.bayt);
  return { tur: 'ddl' };
}

// CREATE ROLE name [NOT IDENTIFIED | IDENTIFIED BY password]; the creator holds the new role.
export function rolOlustur(o, t) {
  if (!o.yetkiliMi('CREATE ROLE')) throw oraHatasi(1031);
  if (!t[2] || !(t[2].tur === 'kelime' || t[2].tur === 'tirnakli')) throw oraHatasi(922);
  const ad = adi(t[2]);
  let sifreli = false;
  if (kelimeMi(t[3], 'IDENTIFIED')) {
    if (!kelimeMi(t[4], 'BY')) throw oraHatasi(3001); // USING package, EXTERNALLY, GLOBALLY
    sifreTokeni(t[5]);
    sifreli = true;
    if (t[6]) throw oraHatasi(922);
  } else if (kelimeMi(t[3], 'NOT') && kelimeMi(t[4], 'IDENTIFIED')) {
    if (t[5]) throw oraHatasi(922);
  } else if (t[3]) {
    throw oraHatasi(922);
  }
  cakisma(o, ad);
  const sys = o.ornek.sys;
  sys.prepare('INSERT INTO "ROLE$" VALUES (?, ?, ?, ?, ?)').run(ad, sifreli ? 'YES' : 'NO', sifreli ? 'PASSWORD' : 'NONE', '', 'N');
  const k = o.ornek.kullanici(o.kullanici);
  if (k) sys.prepare('UPDATE "USER$" SET YETKILER = ? WHERE NAME = ?').run([...liste(k.YETKILER), ad].join(','), o.kullanici);
  return { tur: 'ddl' };
}

// GRANT privilege-or-role, … TO grantee, … and REVOKE … FROM …, without ON.
export function sistemYetkisi(o, t) {
  const verme = kelimeMi(t[0], 'GRANT');
  const kime = t.findIndex((x) => kelimeMi(x, verme ? 'TO' : 'FROM'));
  if (kime < 0) throw oraHatasi(905);
  const sys = o.ornek.sys;
  const yetkiler = bolumle(t.slice(1, kime), ',').map((p) => {
    if (!p.length) throw oraHatasi(990, { metin: 'missing or invalid privilege' });
    if (p.length === 1 && p[0].tur === 'tirnakli') {
      if (!rol(sys, p[0].deger)) throw oraHatasi(1919, { metin: `role '${p[0].deger}' does not exist` });
      return p[0].deger;
    }
    if (p.some((x) => x.tur !== 'kelime')) throw oraHatasi(990, { metin: 'missing or invalid privilege' });
    const y = p.map((x) => x.deger).join(' ');
    if (SISTEM_YETKILERI.has(y)) return y;
    if (p.length === 1) {
      if (rol(sys, y)) return y;
      throw oraHatasi(1919, { metin: `role '${y}' does not exist` });
    }
    throw oraHatasi(990, { metin: 'missing or invalid privilege' });
  });
  const alicilar = [];
  let k = kime + 1;
  let secenek = false;
  for (; k < t.length; k++) {
    if (kelimeMi(t[k], 'WITH')) {
      if (!verme || !kelimeMi(t[k + 1], 'ADMIN') || !kelimeMi(t[k + 2], 'OPTION') || t[k + 3]) throw oraHatasi(3001);
      secenek = true;
      break;
    }
    if (opMu(t[k], ',')) continue;
    if (!(t[k].tur === 'kelime' || t[k].tur === 'tirnakli')) throw oraHatasi(987, { metin: 'missing or invalid username(s)' });
    alicilar.push(adi(t[k]));
  }
  if (!alicilar.length) throw oraHatasi(987, { metin: 'missing or invalid username(s)' });
  void secenek; // the admin option is not followed: only a DBA grants here
  if (!o.yetkiliMi('GRANT ANY PRIVILEGE')) throw oraHatasi(1031);
  for (const alici of alicilar) {
    if (alici === 'PUBLIC') throw oraHatasi(3001);
    const kullanici = o.ornek.kullanici(alici);
    const r = kullanici ? null : rol(sys, alici);
    if (!kullanici && !r) throw oraHatasi(1917, { metin: `user or role '${alici}' does not exist` });
    if (r && yetkiler.includes(alici)) throw oraHatasi(1934, { metin: 'circular role grant detected' });
    if (r && verme && yetkiler.some((y) => YONETIM_YETKILERI.has(y))) throw oraHatasi(1931, { metin: `cannot grant ${yetkiler.find((y) => YONETIM_YETKILERI.has(y))} to a role` });
    if (r && verme && yetkiler.some((y) => rolleriAc(sys, [y]).includes(alici))) throw oraHatasi(1934, { metin: 'circular role grant detected' });
    const simdiki = new Set(liste((kullanici ?? r).YETKILER));
    for (const y of yetkiler) {
      if (verme) simdiki.add(y);
      else if (!simdiki.delete(y)) {
        throw rol(sys, y) ? oraHatasi(1951, { metin: `ROLE '${y}' not granted to '${alici}'` })
          : oraHatasi(1952, { metin: 'system privileges not granted to ' + `'${alici}'` });
      }
    }
    if (kullanici) sys.prepare('UPDATE "USER$" SET YETKILER = ? WHERE NAME = ?').run([...simdiki].join(','), alici);
    else sys.prepare('UPDATE "ROLE$" SET YETKILER = ? WHERE ROLE = ?').run([...simdiki].join(','), alici);
  }
  return { tur: 'ddl' };
}

// The DEFAULT profile's PASSWORD_LIFE_TIME: a password not changed for that long expires.
export const PAROLA_OMRU_GUN = 180;

// The password's change time and, once it has expired or is in its grace period, when it did or
// does expire (DBA_USERS.EXPIRY_DATE); without one the password expires a lifetime after it was set.
export function parolaZamani(sys, ad, { degisti = null, bitis = null } = {}) {
  sys.prepare(`INSERT INTO "PAROLA$" (NAME, PTIME, EXPIRY_DATE) VALUES (?, ?, ?)
    ON CONFLICT(NAME) DO UPDATE SET PTIME = COALESCE(excluded.PTIME, PTIME), EXPIRY_DATE = excluded.EXPIRY_DATE`).run(ad, degisti, bitis);
}

// DBA_USERS, DBA_ROLES, DBA_SYS_PRIVS, DBA_ROLE_PRIVS, DBA_TS_QUOTAS and the user's own views of
// its grants. Grants are lists in one column; the views split them with a recursive query.
export function hesapGorunumleri(db, o) {
  const g = (ad, sql) => db.exec(`CREATE TEMP VIEW "${ad}" AS ${sql}`);
  // the roles enabled in the session, those granted through other roles too; Oracle's DBA role
  // holds SELECT_CATALOG_ROLE, which the instance keeps as a role of its own
  db.table('ORA_OTURUM_ROLLERI_T', {
    columns: ['ROLE'],
    rows: function* () {
      const roller = new Set(o.yetkiler.filter((y) => rol(o.ornek.sys, y)));
      if (roller.has('DBA')) roller.add('SELECT_CATALOG_ROLE');
      for (const r of roller) yield { ROLE: r };
    },
  });
  g('SESSION_ROLES', 'SELECT ROLE FROM ORA_OTURUM_ROLLERI_T');
  g('DBA_USERS', `SELECT u.NAME AS USERNAME, u."USER#" AS USER_ID, u.ACCOUNT_STATUS,
    COALESCE(x.LOCK_DATE, CASE WHEN u.ACCOUNT_STATUS = 'LOCKED' THEN u.CREATED END) AS LOCK_DATE,
    COALESCE(p.EXPIRY_DATE, strftime('%Y-%m-%d %H:%M:%S', COALESCE(p.PTIME, u.CREATED), '+${PAROLA_OMRU_GUN} days')) AS EXPIRY_DATE,
    COALESCE(x.DEFAULT_TABLESPACE, 'USERS') AS DEFAULT_TABLESPACE, COALESCE(x.TEMPORARY_TABLESPACE, 'TEMP') AS TEMPORARY_TABLESPACE,
    u.CREATED, COALESCE(x.PROFILE, 'DEFAULT') AS PROFILE, 'DEFAULT_CONSUMER_GROUP' AS INITIAL_RSRC_CONSUMER_GROUP,
    'PASSWORD' AS AUTHENTICATION_TYPE FROM SYS."USER$" u LEFT JOIN SYS."USERTS$" x ON x.NAME = u.NAME
    LEFT JOIN SYS."PAROLA$" p ON p.NAME = u.NAME`);
  g('DBA_ROLES', `SELECT ROLE, 0 AS ROLE_ID, PASSWORD_REQUIRED, AUTHENTICATION_TYPE, 'NO' AS COMMON, ORACLE_MAINTAINED,
    'NO' AS INHERITED, 'N' AS IMPLICIT, 'NO' AS EXTERNAL_NAME FROM SYS."ROLE$"`);
  const ayrik = `WITH RECURSIVE b(GRANTEE, PRIVILEGE, KALAN) AS (
      SELECT NAME, NULL, YETKILER || ',' FROM SYS."USER$"
      UNION ALL SELECT ROLE, NULL, YETKILER || ',' FROM SYS."ROLE$"
      UNION ALL SELECT GRANTEE, substr(KALAN, 1, instr(KALAN, ',') - 1), substr(KALAN, instr(KALAN, ',') + 1) FROM b WHERE KALAN <> '')
    SELECT GRANTEE, PRIVILEGE FROM b WHERE PRIVILEGE IS NOT NULL AND PRIVILEGE <> ''`;
  db.exec(`CREATE TEMP VIEW "YETKI_AYRIK$" AS ${ayrik}`);
  const rolMu = 'EXISTS (SELECT 1 FROM SYS."ROLE$" r WHERE r.ROLE = a.PRIVILEGE)';
  g('DBA_SYS_PRIVS', `SELECT a.GRANTEE, a.PRIVILEGE, 'NO' AS ADMIN_OPTION, 'NO' AS COMMON, 'NO' AS INHERITED
    FROM temp."YETKI_AYRIK$" a WHERE NOT ${rolMu} AND a.PRIVILEGE NOT IN ('SYSDBA', 'SYSOPER')`);
  g('DBA_ROLE_PRIVS', `SELECT a.GRANTEE, a.PRIVILEGE AS GRANTED_ROLE, 'NO' AS ADMIN_OPTION, 'NO' AS DELEGATE_OPTION,
    'YES' AS DEFAULT_ROLE, 'NO' AS COMMON, 'NO' AS INHERITED FROM temp."YETKI_AYRIK$" a WHERE ${rolMu}`);
  // what the session holds: its user's privileges and those of its roles, opened; the DBA role
  // holds every system privilege
  const hepsi = [...SISTEM_YETKILERI].filter((y) => !YONETIM_YETKILERI.has(y)).map((y) => `SELECT '${y}' AS PRIVILEGE`).join(' UNION ALL ');
  g('SESSION_PRIVS', `WITH RECURSIVE r(AD) AS (SELECT ORA_USER() UNION SELECT a.PRIVILEGE FROM temp."YETKI_AYRIK$" a JOIN r ON a.GRANTEE = r.AD
      WHERE EXISTS (SELECT 1 FROM SYS."ROLE$" x WHERE x.ROLE = a.PRIVILEGE))
    SELECT DISTINCT a.PRIVILEGE FROM temp."YETKI_AYRIK$" a JOIN r ON a.GRANTEE = r.AD
    WHERE NOT ${rolMu} AND a.PRIVILEGE NOT IN ('SYSDBA', 'SYSOPER')
    UNION SELECT PRIVILEGE FROM (${hepsi}) WHERE EXISTS (SELECT 1 FROM r WHERE AD = 'DBA')`);
  g('USER_SYS_PRIVS', `SELECT GRANTEE AS USERNAME, PRIVILEGE, ADMIN_OPTION, COMMON, INHERITED FROM DBA_SYS_PRIVS WHERE GRANTEE = ORA_USER()`);
  g('USER_ROLE_PRIVS', `SELECT GRANTEE AS USERNAME, GRANTED_ROLE, ADMIN_OPTION, DELEGATE_OPTION, DEFAULT_ROLE, 'NO' AS OS_GRANTED,
    COMMON, INHERITED FROM DBA_ROLE_PRIVS WHERE GRANTEE = ORA_USER()`);
  g('DBA_TS_QUOTAS', `SELECT TABLESPACE_NAME, USERNAME, 0 AS BYTES, MAX_BYTES, 0 AS BLOCKS,
    CASE WHEN MAX_BYTES < 0 THEN -1 ELSE MAX_BYTES / 8192 END AS MAX_BLOCKS, 'NO' AS DROPPED FROM SYS."TSQ$"`);
}

export const HESAP_SOZLUGU = ['USER_SYS_PRIVS', 'USER_ROLE_PRIVS', 'SESSION_PRIVS', 'SESSION_ROLES'];
export const HESAP_YETKILI = ['DBA_ROLES', 'DBA_SYS_PRIVS', 'DBA_ROLE_PRIVS', 'DBA_TS_QUOTAS'];
