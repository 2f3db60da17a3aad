// Faults scripted by a test: the JSON file named by TSVDL_BENZETIM_ARIZA holds
//   { "kurallar": [ { "id": "...", "tur": "...", ... }, ... ] }
// and is read again whenever it changes, so a test can add rules while the sidecar runs.
// Rule kinds:
//   kopma    {oturum?, sql?, hata?, an?: "cagri"|"bosta", kez?}  the link of a session breaks:
//            at its next matching call ("cagri", the call fails with `hata`, default ORA-03113) or
//            already while idle ("bosta": the driver's health check sees it). The server keeps
//            the session as it was, transaction and locks included, until it is killed.
//   gecikme  {oturum?, sql?, ms, kez?, tutulur?}  a matching call takes `ms` milliseconds on the
//            server (a break or the call time-out ends it with ORA-01013). With `tutulur` the
//            call is also let go, and then runs, as soon as the rule is taken out of the file: a
//            test holds it there for exactly as long as it needs.
//   iptal    {oturum?, hata?, kez?}  a break of that session does not get through: it fails
//            with `hata` (default ORA-12152) and the call it was meant to end runs on.
//   parola   {kullanici, durum: "suresi-doldu"|"dolmak-uzere"|"kilitli"|"acik", gun?}  the
//            account's password state is changed once, as a DBA would.
//   kimlik   {oturum?, kullanici?, db?}  sessions with that client identifier report another
//            session user or database name.
//   derleme  {nesne: "OWNER.NAME", hatalar: [{satir, sutun, metin}]}  creating that stored unit
//            leaves it INVALID with these errors.
//   hata     {oturum?, sql, hata, kez?}  a matching statement fails with the error text `hata`
//            (all its lines, e.g. the ORA-06512 frames of stored code) without being run; the
//            link and the transaction stay as they were.
//   segment  {nesne: "OWNER.TABLE", bayt}  the table's segment holds `bayt` bytes (DBA_SEGMENTS and
//            USER_SEGMENTS show it), as a table filled with gigabytes of rows would.
//   gorunum  {gorunum: "V$DIAG_ALERT_EXT", satirlar: [{COLUMN: value}]}  the view also lists
//            these rows (at most 10,000 per rule), as a busy instance's alert log would
//            (ORIGINATING_TIMESTAMP, MESSAGE_TYPE, MESSAGE_LEVEL, MESSAGE_TEXT). Also
//            V$RMAN_BACKUP_JOB_DETAILS (SESSION_KEY, START_TIME, END_TIME, INPUT_BYTES,
//            OUTPUT_BYTES, STATUS, INPUT_TYPE, ELAPSED_SECONDS), V$BACKUP_DATAFILE (FILE#,
//            COMPLETION_TIME, BLOCKS, BLOCK_SIZE, INCREMENTAL_LEVEL, MARKED_CORRUPT) and
//            DBA_AUDIT_TRAIL (OS_USERNAME, USERNAME, USERHOST, TERMINAL, TIMESTAMP, OWNER,
//            OBJ_NAME, ACTION_NAME, RETURNCODE) and UNIFIED_AUDIT_TRAIL (OS_USERNAME, DBUSERNAME,
//            USERHOST, TERMINAL, EVENT_TIMESTAMP, OBJECT_SCHEMA, OBJECT_NAME, ACTION_NAME,
//            RETURN_CODE, UNIFIED_AUDIT_POLICIES) and DBA_HIST_SNAPSHOT (SNAP_ID, DBID,
//            INSTANCE_NUMBER, STARTUP_TIME, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME: another
//            database's or instance's snapshots, which the AWR and ADDM reports then accept);
//            dates as "YYYY-MM-DD HH24:MI:SS".
//   debug-zaman {ms}  SYS.DBMS_DEBUG's SYNCHRONIZE and CONTINUE give up after `ms` milliseconds
//            instead of the seconds SET_TIMEOUT set (whose least useful value, 5 s, is too long to
//            wait for in a test).
//   saat     {saniye}  the server's clock (SYSDATE, SYSTIMESTAMP, the times DDL records) runs
//            `saniye` seconds ahead for as long as the rule is in the file, so that two DDL
//            statements get distinct LAST_DDL_TIMEs without a test sleeping between them.
// `oturum` is matched against the client identifier, `sql` is a regular expression (case
// insensitive) on the statement; `kez` is how many times the rule fires (default 1; 0 = always).

import fs from 'node:fs';

let yol = process.env.TSVDL_BENZETIM_ARIZA || '';
let sonDamga = '';
let kurallar = [];
const kullanim = new Map();

function oku() {
  if (!yol) return;
  let damga;
  try {
    const st = fs.statSync(yol);
    damga = `${st.mtimeMs}:${st.size}`;
  } catch {
    kurallar = [];
    sonDamga = '';
    return;
  }
  if (damga === sonDamga) return;
  try {
    const icerik = JSON.parse(fs.readFileSync(yol, 'utf8'));
    kurallar = Array.isArray(icerik?.kurallar) ? icerik.kurallar : [];
    sonDamga = damga;
  } catch {
    // a half-written file: keep the previous rules and look again next time
  }
}

function anahtar(k) {
  return k.id ?? JSON.stringify(k);
}

function uyar(k, { oturum, sql }) {
  if (k.oturum !== undefined && k.oturum !== oturum) return false;
  if (k.sql !== undefined) {
    if (sql === undefined) return false;
    if (!new RegExp(k.sql, 'i').test(sql)) return false;
  }
  const kez = k.kez ?? 1;
  return kez === 0 || (kullanim.get(anahtar(k)) ?? 0) < kez;
}

// The first rule of `tur` that applies, counted as used.
export function ariza(tur, durum, { tuket = true } = {}) {
  oku();
  for (const k of kurallar) {
    if (k.tur !== tur) continue;
    if (!uyar(k, durum)) continue;
    if (tuket) kullanim.set(anahtar(k), (kullanim.get(anahtar(k)) ?? 0) + 1);
    return k;
  }
  return null;
}

// Every rule of `tur`, unconditionally (rules that describe state rather than events).
export function arizalar(tur) {
  oku();
  return kurallar.filter((k) => k.tur === tur);
}

// Whether the rule (by its id) is still in the file.
export function kuralVar(k) {
  oku();
  return kurallar.some((x) => anahtar(x) === anahtar(k));
}

export function kullanildi(k) {
  kullanim.set(anahtar(k), (kullanim.get(anahtar(k)) ?? 0) + 1);
}

export function kullanildiMi(k) {
  return (kullanim.get(anahtar(k)) ?? 0) > 0;
}
