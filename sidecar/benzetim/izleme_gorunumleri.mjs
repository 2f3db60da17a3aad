// The instance's memory, wait-class and activity views, as a monitor reads them:
//   - V$SGA, V$SGA_DYNAMIC_COMPONENTS and V$PGASTAT: the memory areas in bytes, sized from the
//     instance's sga_target and pga_aggregate_target (V$PARAMETER), the PGA in use from the
//     processes the instance has now;
//   - V$SYSTEM_WAIT_CLASS (totals since the instance started) and V$WAITCLASSMETRIC (the last
//     complete 60-second interval), in hundredths of a second, from the waits the sessions went
//     through (a wait counts when it ends, in the class of its event);
//   - V$ACTIVE_SESSION_HISTORY: one sample a second of every active session (on the CPU, or
//     waiting on an event outside the Idle class), kept for an hour;
//   - V$SQL_MONITOR: the executions that carried the MONITOR hint or used 5 seconds of CPU,
//     times in microseconds, kept after their end; only with control_management_pack_access
//     DIAGNOSTIC+TUNING, as SQL monitoring is a Tuning Pack feature.
// The sessions' states change only at the moments the simulation writes them (SunucuOturumu.
// durumYaz), so the history is taken then: before a state changes, every whole second since
// the last sample is sampled with the states as they stood, which is what a sampler running
// each second would have seen. What this process's sessions did is what these views show:
// sessions of another process sharing the instance's files are not sampled.

import { tarihMetni, sunucuSaatiMs } from './bicim.mjs';

export const IZLEME_GORUNUMLERI = ['V$SGA', 'V$SGA_DYNAMIC_COMPONENTS', 'V$PGASTAT', 'V$SYSTEM_WAIT_CLASS', 'V$WAITCLASSMETRIC',
  'V$ACTIVE_SESSION_HISTORY', 'V$SQL_MONITOR'];

// The wait classes as V$EVENT_NAME numbers them, and the class of each event the simulation's
// sessions wait on; any other event is of the class Other.
const SINIFLAR = [
  ['Other', 0, 1893977003], ['Application', 1, 4217450380], ['Configuration', 2, 3290255840], ['Administrative', 3, 4166625743],
  ['Concurrency', 4, 3875070507], ['Commit', 5, 3386400367], ['Idle', 6, 2723168908], ['Network', 7, 2000153315],
  ['User I/O', 8, 1740759767], ['System I/O', 9, 4108307767], ['Scheduler', 10, 2396326234], ['Cluster', 11, 3871361733],
  ['Queueing', 12, 644977587],
];
const SINIF_NO = new Map(SINIFLAR.map(([ad, no, kimlik]) => [ad, { no, kimlik }]));
export const BEKLEME_SINIFLARI = {
  'SQL*Net message from client': 'Idle', 'PL/SQL lock timer': 'Idle', 'pipe get': 'Idle',
  'enq: TX - row lock contention': 'Application', 'enq: TX - contention': 'Other',
  'library cache pin': 'Concurrency', 'library cache lock': 'Concurrency',
};
export const beklemeSinifi = (olay) => (olay === null || olay === undefined ? null : BEKLEME_SINIFLARI[olay] ?? 'Other');

const SANIYE = 1000;

// Times here are of the server's clock (the machine's, moved by the fault rules `saat`), as
// SYSDATE is; a session's state carries the machine's time its wait started.
const saat = () => sunucuSaatiMs();
const beklemeBasi = (g, simdi) => (g.BEKLEME_BAS_MS === null || g.BEKLEME_BAS_MS === undefined ? simdi : g.BEKLEME_BAS_MS + (simdi - Date.now()));
const ASH_SURESI_MS = 3600 * SANIYE;
const ASH_SINIR = 100_000;
const BEKLEME_SINIR = 20_000;
const IZLENEN_SINIR = 200;
// CPU time of one execution from which SQL monitoring follows it without the hint
const IZLEME_ESIGI_MS = 5 * SANIYE;
const IPUCU_IZLE = /\/\*\+[^*]*\bMONITOR\b/i;
const IPUCU_IZLEME = /\/\*\+[^*]*\bNO_MONITOR\b/i;

function durum(ornek) {
  ornek.izleme ??= { ashSon: null, ash: [], ornekNo: 0, beklemeler: [], toplam: new Map(), izlenen: [], anahtar: 0 };
  return ornek.izleme;
}

// Active for the history: in a call, and either on the CPU or waiting outside the Idle class.
function etkin(g) {
  if (!g || g.STATUS !== 'ACTIVE') return false;
  return !(g.STATE === 'WAITING' && beklemeSinifi(g.EVENT) === 'Idle');
}

// Samples every whole second from the last sample up to `simdi` (at most the last hour of them),
// with the states the live sessions have now.
function ornekle(ornek, simdi) {
  const d = durum(ornek);
  const son = Math.floor(simdi / SANIYE) * SANIYE;
  if (d.ashSon === null) {
    d.ashSon = son;
    return;
  }
  let t = Math.max(d.ashSon + SANIYE, son - ASH_SURESI_MS);
  if (t > son) return;
  const etkinler = [];
  for (const o of ornek.canli?.values() ?? []) {
    if (o.bitti !== null || !etkin(o.gorunen)) continue;
    const g = o.gorunen;
    const bekliyor = g.STATE === 'WAITING';
    etkinler.push({
      sid: o.sid, serial: o.serial, kullanici: o.kullanici, sqlId: g.SQL_ID ?? null, cocuk: g.SQL_CHILD_NUMBER ?? null,
      komut: o.simdikiImlec?.komut ?? 0, olay: bekliyor ? g.EVENT : null, sinif: bekliyor ? beklemeSinifi(g.EVENT) : null,
      tutan: bekliyor ? g.BLOCKING_SESSION ?? null : null, bekBas: bekliyor ? beklemeBasi(g, simdi) : null, program: o.program ?? null, modul: g.MODULE ?? null,
      eylem: g.ACTION ?? null, istemci: g.CLIENT_IDENTIFIER ?? null, yurutBas: o.simdikiImlec ? o.yurutmeBas ?? null : null,
    });
  }
  for (; t <= son; t += SANIYE) {
    d.ornekNo++;
    for (const e of etkinler) d.ash.push({ ...e, no: d.ornekNo, zaman: t });
  }
  d.ashSon = son;
  const esik = son - ASH_SURESI_MS;
  let at = 0;
  while (at < d.ash.length && (d.ash[at].zaman <= esik || d.ash.length - at > ASH_SINIR)) at++;
  if (at) d.ash.splice(0, at);
}

// Called before session `o` takes a new state: the seconds up to now are sampled with the old
// states, and a wait that ends here is counted in its class.
export function durumDegisecek(o, yeniDurum, yeniOlay) {
  const ornek = o.ornek;
  if (!ornek) return;
  const simdi = saat();
  ornekle(ornek, simdi);
  const g = o.gorunen;
  if (!g || g.STATE !== 'WAITING' || g.STATUS !== 'ACTIVE') return;
  // the same wait goes on while the event and the state stay
  if (g.EVENT === yeniOlay && yeniDurum === 'ACTIVE') return;
  const sinif = beklemeSinifi(g.EVENT);
  const bas = beklemeBasi(g, simdi);
  const ms = Math.max(0, simdi - bas);
  o.beklenenMs = (o.beklenenMs ?? 0) + ms;
  const d = durum(ornek);
  const t = d.toplam.get(sinif) ?? { adet: 0, ms: 0 };
  t.adet++;
  t.ms += ms;
  d.toplam.set(sinif, t);
  d.beklemeler.push({ sinif, bas, bit: simdi });
  if (d.beklemeler.length > BEKLEME_SINIR) d.beklemeler.splice(0, d.beklemeler.length - BEKLEME_SINIR);
}

// ---------------------------------------------------------------------------------------------
// SQL monitoring

// The instance's parameter as V$PARAMETER shows it (the statement kept, as it is read at every
// statement's start).
const parametreOkuyucu = new WeakMap();
function parametreMetni(ornek, ad) {
  let st = parametreOkuyucu.get(ornek.sys);
  if (!st) {
    st = ornek.sys.prepare('SELECT VALUE FROM "PARAMETER$" WHERE NAME = ?');
    parametreOkuyucu.set(ornek.sys, st);
  }
  return st.get(ad)?.VALUE ?? null;
}

// SQL monitoring is a Tuning Pack feature: on only while both packs are enabled.
const izlemeAcik = (ornek) => String(parametreMetni(ornek, 'control_management_pack_access') ?? '').toUpperCase() === 'DIAGNOSTIC+TUNING';

// The CPU time of the execution session `o` runs now: its time so far less its waits.
function yurutmeCpuMs(o, simdi) {
  if (o.yurutmeBas === undefined || o.yurutmeBas === null) return 0;
  let bekleme = (o.beklenenMs ?? 0) - (o.yurutmeBekleme ?? 0);
  const g = o.gorunen;
  if (g && g.STATUS === 'ACTIVE' && g.STATE === 'WAITING' && beklemeSinifi(g.EVENT) !== 'Idle') bekleme += Math.max(0, simdi - beklemeBasi(g, simdi));
  return Math.max(0, simdi - o.yurutmeBas - bekleme);
}

function izlemeKaydiAc(o, x, simdi) {
  const d = durum(o.ornek);
  const kayit = {
    anahtar: ++d.anahtar, yurutmeNo: 16777216 + d.anahtar, durum: 'EXECUTING', kullanici: o.kullanici, sid: o.sid, serial: o.serial,
    modul: o.gorunen?.MODULE ?? o.modul ?? null, eylem: o.gorunen?.ACTION ?? o.eylem ?? null, istemci: o.istemciKimligi ?? null,
    program: o.program ?? null, sqlId: x.sqlId, metin: x.metin, bas: o.yurutmeBas, ilkYenileme: simdi, sonYenileme: simdi,
    yenileme: 1, bitis: null, cpuMs: 0, hata: null,
  };
  d.izlenen.push(kayit);
  if (d.izlenen.length > IZLENEN_SINIR) d.izlenen.splice(0, d.izlenen.length - IZLENEN_SINIR);
  o.izlenen = kayit;
  return kayit;
}

// An execution starts in session `o` on cursor `x`: hinted, it is monitored from its start.
export function yurutmeBasladi(o, x) {
  o.yurutmeBas = saat();
  o.yurutmeBekleme = o.beklenenMs ?? 0;
  o.izlenen = null;
  if (!izlemeAcik(o.ornek) || IPUCU_IZLEME.test(x.metin)) return;
  if (IPUCU_IZLE.test(x.metin)) izlemeKaydiAc(o, x, o.yurutmeBas);
}

function kaydiKapat(k, durum, hata = null) {
  const simdi = saat();
  k.bitis = simdi;
  k.sonYenileme = simdi;
  k.yenileme++;
  k.durum = durum;
  k.hata = hata;
}

// The call of the execution ended. A query whose rows the client still fetches executes until
// its cursor ends: DONE (ALL ROWS) when every row was read, DONE (FIRST N ROWS) when the client
// closed it before, DONE (ERROR) on an error; any other statement is DONE. (A result small
// enough to be read whole when the query runs, see yurutucu.mjs, counts as read to its end.)
// One that used its 5 seconds of CPU is kept even when nobody read the view while it ran.
export function yurutmeBitti(o, x, { sonuc = null, hata = null } = {}) {
  if (o.yurutmeBas === undefined || o.yurutmeBas === null) return;
  const simdi = saat();
  const cpu = yurutmeCpuMs(o, simdi);
  let k = o.izlenen;
  if (!k && x && izlemeAcik(o.ornek) && !IPUCU_IZLEME.test(x.metin) && cpu >= IZLEME_ESIGI_MS) k = izlemeKaydiAc(o, x, simdi);
  o.izlenen = null;
  o.yurutmeBas = null;
  if (!k) return;
  k.cpuMs = cpu;
  if (hata) kaydiKapat(k, 'DONE (ERROR)', hata);
  else if (sonuc?.tur === 'sorgu' && sonuc.akis && (sonuc.akis.it || sonuc.akis.tampon.length)) {
    k.sonYenileme = simdi;
    sonuc.akis.bittiginde = (nasil, h) => {
      if (nasil === 'hata') kaydiKapat(k, 'DONE (ERROR)', h);
      else kaydiKapat(k, nasil === 'tum' ? 'DONE (ALL ROWS)' : 'DONE (FIRST N ROWS)');
    };
  } else if (sonuc?.tur === 'sorgu') kaydiKapat(k, 'DONE (ALL ROWS)');
  else kaydiKapat(k, 'DONE');
}

// Executions running now that passed their 5 seconds of CPU since they were last looked at.
function izlenenleriYenile(ornek, simdi) {
  if (!izlemeAcik(ornek)) return;
  for (const o of ornek.canli?.values() ?? []) {
    if (o.bitti !== null || !o.simdikiImlec || o.yurutmeBas === null || o.yurutmeBas === undefined) continue;
    const cpu = yurutmeCpuMs(o, simdi);
    if (!o.izlenen && !IPUCU_IZLEME.test(o.simdikiImlec.metin) && cpu >= IZLEME_ESIGI_MS) izlemeKaydiAc(o, o.simdikiImlec, simdi);
    if (o.izlenen) {
      o.izlenen.cpuMs = cpu;
      o.izlenen.sonYenileme = simdi;
      o.izlenen.yenileme++;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// the views

const MB = 1048576;
const PARCA = 16 * MB;

function parametre(ornek, ad, varsayilan) {
  const n = Number(parametreMetni(ornek, ad));
  return Number.isFinite(n) && n > 0 ? n : varsayilan;
}

const parcaya = (n) => Math.floor(n / PARCA) * PARCA;

// The SGA's areas from its target: the fixed and redo parts, a shared pool of about a fifth,
// the large and java pools a granule each, the buffer cache the rest of the granules.
function sgaBolumleri(ornek) {
  const hedef = parametre(ornek, 'sga_target', 1536 * MB);
  const sabit = 8_904_704;
  const redo = 7_868_416;
  const paylasilan = parcaya(hedef * 0.22);
  const buyuk = PARCA;
  const java = PARCA;
  const tampon = parcaya(hedef - sabit - redo - paylasilan - buyuk - java);
  const degisken = hedef - sabit - redo - tampon;
  return { hedef, sabit, redo, paylasilan, buyuk, java, tampon, degisken };
}

const BOS_BILESENLER = ['streams pool', 'unified pga pool', 'memoptimize buffer cache', 'KEEP buffer cache', 'RECYCLE buffer cache',
  'DEFAULT 2K buffer cache', 'DEFAULT 4K buffer cache', 'DEFAULT 8K buffer cache', 'DEFAULT 16K buffer cache', 'DEFAULT 32K buffer cache',
  'Shared IO Pool', 'Data Transfer Cache', 'In-Memory Area', 'In Memory RW Extension Area', 'In Memory RO Extension Area', 'ASM Buffer Cache'];

// Each process: about 2.5 MB of PGA in use, a fifth more allocated.
const SUREC_PGA = 2_621_440;
const ARKA_SUREC = 8;

function pgaSatirlari(ornek) {
  const hedef = parametre(ornek, 'pga_aggregate_target', 512 * MB);
  const d = durum(ornek);
  let canli = 0;
  for (const o of ornek.canli?.values() ?? []) if (o.bitti === null) canli++;
  const surec = ARKA_SUREC + canli;
  const kullanilan = surec * SUREC_PGA;
  const ayrilan = Math.round(kullanilan * 1.2);
  d.enCokPga = Math.max(d.enCokPga ?? 0, ayrilan);
  d.enCokSurec = Math.max(d.enCokSurec ?? 0, surec);
  const b = 'bytes';
  return [
    ['aggregate PGA target parameter', hedef, b], ['aggregate PGA auto target', Math.max(0, hedef - ayrilan), b],
    ['global memory bound', Math.min(1024 * MB, Math.max(MB, Math.floor(hedef / 5))), b], ['total PGA inuse', kullanilan, b],
    ['total PGA allocated', ayrilan, b], ['maximum PGA allocated', d.enCokPga, b], ['total freeable PGA memory', 0, b],
    ['MGA allocated (under PGA)', 0, b], ['maximum MGA allocated', 0, b], ['process count', surec, null],
    ['max processes count', d.enCokSurec, null], ['PGA memory freed back to OS', 0, b], ['total PGA used for auto workareas', 0, b],
    ['maximum PGA used for auto workareas', 0, b], ['total PGA used for manual workareas', 0, b],
    ['maximum PGA used for manual workareas', 0, b], ['over allocation count', 0, null], ['bytes processed', 0, b],
    ['extra bytes read/written', 0, b], ['cache hit percentage', 100, 'percent'], ['recompute count (total)', 0, null],
  ];
}

const zamanMetni = (ms, kesir = null) => {
  if (ms === null || ms === undefined) return null;
  const d = new Date(ms);
  const t = {
    yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(),
    saniye: d.getUTCSeconds(), kesir: String(d.getUTCMilliseconds()).padStart(3, '0'), tzs: null, tzd: null,
  };
  return tarihMetni(t, kesir);
};

// Time in each class within [bas, bit): the waits that ended, and those going on now.
function aralikBeklemeleri(ornek, bas, bit) {
  const d = durum(ornek);
  const sonuc = new Map();
  const ekle = (sinif, b, e) => {
    const ms = Math.min(e, bit) - Math.max(b, bas);
    if (ms <= 0) return;
    const x = sonuc.get(sinif) ?? { ms: 0, adet: 0 };
    x.ms += ms;
    if (e <= bit) x.adet++;
    sonuc.set(sinif, x);
  };
  for (const w of d.beklemeler) ekle(w.sinif, w.bas, w.bit);
  const simdi = saat();
  for (const o of ornek.canli?.values() ?? []) {
    const g = o.gorunen;
    if (o.bitti !== null || !g || g.STATUS !== 'ACTIVE' || g.STATE !== 'WAITING') continue;
    ekle(beklemeSinifi(g.EVENT), beklemeBasi(g, simdi), simdi + 1);
  }
  return sonuc;
}

const ASH_KOLONLARI = [
  'SAMPLE_ID', 'SAMPLE_TIME', 'SAMPLE_TIME_UTC', 'USECS_PER_ROW', 'IS_AWR_SAMPLE', 'SESSION_ID', 'SESSION_SERIAL#', 'SESSION_TYPE',
  'FLAGS', 'USER_ID', 'SQL_ID', 'IS_SQLID_CURRENT', 'SQL_CHILD_NUMBER', 'SQL_OPCODE', 'SQL_OPNAME', 'FORCE_MATCHING_SIGNATURE',
  'TOP_LEVEL_SQL_ID', 'TOP_LEVEL_SQL_OPCODE', 'SQL_ADAPTIVE_PLAN_RESOLVED', 'SQL_FULL_PLAN_HASH_VALUE', 'SQL_PLAN_HASH_VALUE',
  'SQL_PLAN_LINE_ID', 'SQL_PLAN_OPERATION', 'SQL_PLAN_OPTIONS', 'SQL_EXEC_ID', 'SQL_EXEC_START', 'PLSQL_ENTRY_OBJECT_ID',
  'PLSQL_ENTRY_SUBPROGRAM_ID', 'PLSQL_OBJECT_ID', 'PLSQL_SUBPROGRAM_ID', 'QC_INSTANCE_ID', 'QC_SESSION_ID', 'QC_SESSION_SERIAL#',
  'PX_FLAGS', 'EVENT', 'EVENT_ID', 'EVENT#', 'SEQ#', 'P1TEXT', 'P1', 'P2TEXT', 'P2', 'P3TEXT', 'P3', 'WAIT_CLASS', 'WAIT_CLASS_ID',
  'WAIT_TIME', 'SESSION_STATE', 'TIME_WAITED', 'BLOCKING_SESSION_STATUS', 'BLOCKING_SESSION', 'BLOCKING_SESSION_SERIAL#',
  'BLOCKING_INST_ID', 'BLOCKING_HANGCHAIN_INFO', 'CURRENT_OBJ#', 'CURRENT_FILE#', 'CURRENT_BLOCK#', 'CURRENT_ROW#', 'TOP_LEVEL_CALL#',
  'TOP_LEVEL_CALL_NAME', 'CONSUMER_GROUP_ID', 'XID', 'REMOTE_INSTANCE#', 'TIME_MODEL', 'IN_CONNECTION_MGMT', 'IN_PARSE',
  'IN_HARD_PARSE', 'IN_SQL_EXECUTION', 'IN_PLSQL_EXECUTION', 'IN_PLSQL_RPC', 'IN_PLSQL_COMPILATION', 'IN_JAVA_EXECUTION', 'IN_BIND',
  'IN_CURSOR_CLOSE', 'IN_SEQUENCE_LOAD', 'IN_INMEMORY_QUERY', 'IN_INMEMORY_POPULATE', 'IN_INMEMORY_PREPOPULATE',
  'IN_INMEMORY_REPOPULATE', 'IN_INMEMORY_TREPOPULATE', 'IN_TABLESPACE_ENCRYPTION', 'CAPTURE_OVERHEAD', 'REPLAY_OVERHEAD',
  'IS_CAPTURED', 'IS_REPLAYED', 'IS_REPLAY_SYNC_TOKEN_HOLDER', 'SERVICE_HASH', 'PROGRAM', 'MODULE', 'ACTION', 'CLIENT_ID', 'MACHINE',
  'PORT', 'ECID', 'DBREPLAY_FILE_ID', 'DBREPLAY_CALL_COUNTER', 'TM_DELTA_TIME', 'TM_DELTA_CPU_TIME', 'TM_DELTA_DB_TIME', 'DELTA_TIME',
  'DELTA_READ_IO_REQUESTS', 'DELTA_WRITE_IO_REQUESTS', 'DELTA_READ_IO_BYTES', 'DELTA_WRITE_IO_BYTES', 'DELTA_INTERCONNECT_IO_BYTES',
  'DELTA_READ_MEM_BYTES', 'PGA_ALLOCATED', 'TEMP_SPACE_ALLOCATED', 'CON_DBID', 'CON_ID', 'DBOP_NAME', 'DBOP_EXEC_ID',
];
const ASH_METIN = new Set(['SAMPLE_TIME', 'SAMPLE_TIME_UTC', 'IS_AWR_SAMPLE', 'SESSION_TYPE', 'SQL_ID', 'IS_SQLID_CURRENT', 'SQL_OPNAME',
  'TOP_LEVEL_SQL_ID', 'SQL_PLAN_OPERATION', 'SQL_PLAN_OPTIONS', 'SQL_EXEC_START', 'EVENT', 'P1TEXT', 'P2TEXT', 'P3TEXT', 'WAIT_CLASS',
  'SESSION_STATE', 'BLOCKING_SESSION_STATUS', 'BLOCKING_HANGCHAIN_INFO', 'TOP_LEVEL_CALL_NAME', 'XID', 'PROGRAM', 'MODULE', 'ACTION',
  'CLIENT_ID', 'MACHINE', 'ECID', 'DBOP_NAME']);
const ASH_BAYRAK = (k) => k.startsWith('IN_') || k.startsWith('IS_') || k === 'CAPTURE_OVERHEAD' || k === 'REPLAY_OVERHEAD';
const OPAD = { 2: 'INSERT', 3: 'SELECT', 6: 'UPDATE', 7: 'DELETE', 47: 'PL/SQL EXECUTE', 189: 'UPSERT' };

const SQLMON_KOLONLARI = [
  'KEY', 'REPORT_ID', 'STATUS', 'USER#', 'USERNAME', 'MODULE', 'ACTION', 'SERVICE_NAME', 'CLIENT_IDENTIFIER', 'CLIENT_INFO', 'PROGRAM',
  'PLSQL_ENTRY_OBJECT_ID', 'PLSQL_ENTRY_SUBPROGRAM_ID', 'PLSQL_OBJECT_ID', 'PLSQL_SUBPROGRAM_ID', 'FIRST_REFRESH_TIME',
  'LAST_REFRESH_TIME', 'REFRESH_COUNT', 'SID', 'PROCESS_NAME', 'SQL_ID', 'SQL_TEXT', 'IS_FULL_SQLTEXT', 'SQL_EXEC_START', 'SQL_EXEC_ID',
  'DBOP_NAME', 'DBOP_EXEC_ID', 'SQL_PLAN_HASH_VALUE', 'SQL_FULL_PLAN_HASH_VALUE', 'EXACT_MATCHING_SIGNATURE', 'FORCE_MATCHING_SIGNATURE',
  'SQL_CHILD_ADDRESS', 'SESSION_SERIAL#', 'PX_IS_CROSS_INSTANCE', 'PX_MAXDOP', 'PX_MAXDOP_INSTANCES', 'PX_SERVERS_REQUESTED',
  'PX_SERVERS_ALLOCATED', 'PX_SERVER#', 'PX_SERVER_GROUP', 'PX_SERVER_SET', 'PX_QCINST_ID', 'PX_QCSID', 'ERROR_NUMBER',
  'ERROR_FACILITY', 'ERROR_MESSAGE', 'BINDS_XML', 'OTHER_XML', 'ELAPSED_TIME', 'QUEUING_TIME', 'CPU_TIME', 'FETCHES', 'BUFFER_GETS',
  'DISK_READS', 'DIRECT_WRITES', 'IO_INTERCONNECT_BYTES', 'PHYSICAL_READ_REQUESTS', 'PHYSICAL_READ_BYTES', 'PHYSICAL_WRITE_REQUESTS',
  'PHYSICAL_WRITE_BYTES', 'APPLICATION_WAIT_TIME', 'CONCURRENCY_WAIT_TIME', 'CLUSTER_WAIT_TIME', 'USER_IO_WAIT_TIME',
  'PLSQL_EXEC_TIME', 'JAVA_EXEC_TIME', 'RM_LAST_ACTION', 'RM_LAST_ACTION_REASON', 'RM_LAST_ACTION_TIME', 'RM_CONSUMER_GROUP',
  'IS_ADAPTIVE_PLAN', 'IS_FINAL_PLAN', 'IN_DBOP_NAME', 'IN_DBOP_EXEC_ID', 'CON_ID', 'CON_NAME',
];
const SQLMON_METIN = new Set(['STATUS', 'USERNAME', 'MODULE', 'ACTION', 'SERVICE_NAME', 'CLIENT_IDENTIFIER', 'CLIENT_INFO', 'PROGRAM',
  'FIRST_REFRESH_TIME', 'LAST_REFRESH_TIME', 'PROCESS_NAME', 'SQL_ID', 'SQL_TEXT', 'IS_FULL_SQLTEXT', 'SQL_EXEC_START', 'DBOP_NAME',
  'SQL_CHILD_ADDRESS', 'PX_IS_CROSS_INSTANCE', 'ERROR_NUMBER', 'ERROR_FACILITY', 'ERROR_MESSAGE', 'BINDS_XML', 'OTHER_XML',
  'RM_LAST_ACTION', 'RM_LAST_ACTION_REASON', 'RM_LAST_ACTION_TIME', 'RM_CONSUMER_GROUP', 'IS_ADAPTIVE_PLAN', 'IS_FINAL_PLAN',
  'IN_DBOP_NAME', 'CON_NAME']);
const SQLMON_TARIH = new Set(['FIRST_REFRESH_TIME', 'LAST_REFRESH_TIME', 'SQL_EXEC_START', 'RM_LAST_ACTION_TIME']);

// The tables behind the views, read afresh at every read of a session's connection.
export function izlemeTablolari(db, o) {
  const ornek = o.ornek;
  const kullaniciNo = () => new Map(ornek.sys.prepare('SELECT NAME, "USER#" AS NO FROM "USER$"').all().map((r) => [r.NAME, Number(r.NO)]));
  db.table('ORA_SGA_T', {
    columns: ['NAME', 'VALUE'],
    rows: function* () {
      const s = sgaBolumleri(ornek);
      yield* [['Fixed Size', s.sabit], ['Variable Size', s.degisken], ['Database Buffers', s.tampon], ['Redo Buffers', s.redo]];
    },
  });
  db.table('ORA_SGA_BILESEN_T', {
    columns: ['COMPONENT', 'CURRENT_SIZE', 'USER_SPECIFIED_SIZE', 'LAST_OPER_TYPE', 'LAST_OPER_MODE', 'LAST_OPER_TIME', 'GRANULE_SIZE'],
    rows: function* () {
      const s = sgaBolumleri(ornek);
      for (const [ad, boyut] of [['shared pool', s.paylasilan], ['large pool', s.buyuk], ['java pool', s.java], ['DEFAULT buffer cache', s.tampon]]) {
        yield [ad, boyut, 0, 'STATIC', null, null, PARCA];
      }
      for (const ad of BOS_BILESENLER) yield [ad, 0, 0, 'STATIC', null, null, PARCA];
    },
  });
  db.table('ORA_PGA_T', {
    columns: ['NAME', 'VALUE', 'UNIT'],
    rows: function* () {
      yield* pgaSatirlari(ornek);
    },
  });
  db.table('ORA_BEKLEME_SINIFI_T', {
    columns: ['WAIT_CLASS_ID', 'WAIT_CLASS_NO', 'WAIT_CLASS', 'TOTAL_WAITS', 'TIME_WAITED'],
    rows: function* () {
      ornekle(ornek, saat());
      const d = durum(ornek);
      for (const [ad, no, kimlik] of SINIFLAR) {
        const t = d.toplam.get(ad) ?? { adet: 0, ms: 0 };
        yield [kimlik, no, ad, t.adet, Math.round(t.ms / 10)];
      }
    },
  });
  db.table('ORA_BEKLEME_METRIK_T', {
    columns: ['BEGIN_TIME', 'END_TIME', 'INTSIZE_CSEC', 'WAIT_CLASS_NO', 'WAIT_CLASS_ID', 'AVERAGE_WAITER_COUNT', 'DBTIME_IN_WAIT',
      'TIME_WAITED', 'WAIT_COUNT'],
    rows: function* () {
      const simdi = saat();
      ornekle(ornek, simdi);
      const bit = Math.floor(simdi / (60 * SANIYE)) * 60 * SANIYE;
      const bas = bit - 60 * SANIYE;
      const bekleme = aralikBeklemeleri(ornek, bas, bit);
      // DB time of the interval: the seconds of active sessions the history sampled in it
      const d = durum(ornek);
      let dbSn = 0;
      for (const r of d.ash) if (r.zaman >= bas && r.zaman < bit) dbSn++;
      for (const [ad, no, kimlik] of SINIFLAR) {
        const b = bekleme.get(ad) ?? { ms: 0, adet: 0 };
        const cs = Math.round(b.ms / 10);
        const yuzde = ad === 'Idle' || dbSn === 0 ? 0 : Math.min(100, Math.round(b.ms / 10 / dbSn));
        yield [zamanMetni(bas), zamanMetni(bit), 6000, no, kimlik, Math.round((cs / 6000) * 1e4) / 1e4, yuzde, cs, b.adet];
      }
    },
  });
  db.table('ORA_ASH_T', {
    columns: ASH_KOLONLARI.map((k) => k.replace('#', '_NO')),
    rows: function* () {
      ornekle(ornek, saat());
      const d = durum(ornek);
      const no = kullaniciNo();
      // the latest samples first, as the view returns them
      for (let i = d.ash.length - 1; i >= 0; i--) {
        const r = d.ash[i];
        const bekliyor = r.olay !== null;
        const sinif = bekliyor ? SINIF_NO.get(r.sinif) : null;
        const deger = {
          SAMPLE_ID: r.no, SAMPLE_TIME: zamanMetni(r.zaman, 3), SAMPLE_TIME_UTC: zamanMetni(r.zaman, 3), USECS_PER_ROW: 1_000_000,
          IS_AWR_SAMPLE: r.no % 10 === 0 ? 'Y' : 'N', SESSION_ID: r.sid, 'SESSION_SERIAL#': r.serial, SESSION_TYPE: 'FOREGROUND', FLAGS: 0,
          USER_ID: no.get(r.kullanici) ?? null, SQL_ID: r.sqlId, IS_SQLID_CURRENT: r.sqlId ? 'Y' : 'N', SQL_CHILD_NUMBER: r.cocuk,
          SQL_OPCODE: r.komut, SQL_OPNAME: OPAD[r.komut] ?? null, TOP_LEVEL_SQL_ID: r.sqlId, TOP_LEVEL_SQL_OPCODE: r.komut,
          SQL_EXEC_START: r.sqlId ? zamanMetni(r.yurutBas) : null, EVENT: r.olay, WAIT_CLASS: bekliyor ? r.sinif : null,
          WAIT_CLASS_ID: sinif?.kimlik ?? null, WAIT_TIME: bekliyor ? 0 : 1, SESSION_STATE: bekliyor ? 'WAITING' : 'ON CPU',
          TIME_WAITED: bekliyor ? Math.max(0, r.zaman - (r.bekBas ?? r.zaman)) * 1000 : 0,
          BLOCKING_SESSION_STATUS: r.tutan !== null ? 'VALID' : 'NO HOLDER', BLOCKING_SESSION: r.tutan, QC_INSTANCE_ID: 0, QC_SESSION_ID: 0,
          PROGRAM: r.program, MODULE: r.modul, ACTION: r.eylem, CLIENT_ID: r.istemci, IN_SQL_EXECUTION: r.sqlId ? 'Y' : 'N',
          DELTA_TIME: 1_000_000, TM_DELTA_TIME: 1_000_000, TM_DELTA_DB_TIME: 1_000_000, TM_DELTA_CPU_TIME: bekliyor ? 0 : 1_000_000,
          PGA_ALLOCATED: SUREC_PGA, TEMP_SPACE_ALLOCATED: 0, CON_DBID: ornek.tanim.dbid, CON_ID: 0,
        };
        yield ASH_KOLONLARI.map((k) => (k in deger ? deger[k] : ASH_BAYRAK(k) ? 'N' : null));
      }
    },
  });
  db.table('ORA_SQLMON_T', {
    columns: SQLMON_KOLONLARI.map((k) => k.replace('#', '_NO')),
    rows: function* () {
      const simdi = saat();
      izlenenleriYenile(ornek, simdi);
      const no = kullaniciNo();
      for (const k of durum(ornek).izlenen) {
        const bitis = k.bitis ?? simdi;
        const deger = {
          KEY: k.anahtar, REPORT_ID: 0, STATUS: k.durum, 'USER#': no.get(k.kullanici) ?? null, USERNAME: k.kullanici, MODULE: k.modul,
          ACTION: k.eylem, SERVICE_NAME: ornek.tanim.servis, CLIENT_IDENTIFIER: k.istemci, PROGRAM: k.program,
          FIRST_REFRESH_TIME: zamanMetni(k.ilkYenileme), LAST_REFRESH_TIME: zamanMetni(k.sonYenileme), REFRESH_COUNT: k.yenileme,
          SID: k.sid, PROCESS_NAME: 'ora', SQL_ID: k.sqlId, SQL_TEXT: k.metin.slice(0, 2000), IS_FULL_SQLTEXT: k.metin.length <= 2000 ? 'Y' : 'N',
          SQL_EXEC_START: zamanMetni(k.bas), SQL_EXEC_ID: k.yurutmeNo, 'SESSION_SERIAL#': k.serial, PX_IS_CROSS_INSTANCE: 'N',
          ERROR_NUMBER: k.hata?.errorNum ? String(k.hata.errorNum) : null, ERROR_FACILITY: k.hata ? 'ORA' : null,
          ERROR_MESSAGE: k.hata ? String(k.hata.message ?? '').split('\n')[0] : null, ELAPSED_TIME: (bitis - k.bas) * 1000, QUEUING_TIME: 0,
          CPU_TIME: Math.round(k.cpuMs * 1000), FETCHES: 0, BUFFER_GETS: 0, DISK_READS: 0, DIRECT_WRITES: 0, IO_INTERCONNECT_BYTES: 0,
          PHYSICAL_READ_REQUESTS: 0, PHYSICAL_READ_BYTES: 0, PHYSICAL_WRITE_REQUESTS: 0, PHYSICAL_WRITE_BYTES: 0,
          APPLICATION_WAIT_TIME: Math.max(0, (bitis - k.bas) * 1000 - Math.round(k.cpuMs * 1000)), CONCURRENCY_WAIT_TIME: 0,
          CLUSTER_WAIT_TIME: 0, USER_IO_WAIT_TIME: 0, PLSQL_EXEC_TIME: 0, JAVA_EXEC_TIME: 0, IS_ADAPTIVE_PLAN: 'N', IS_FINAL_PLAN: 'Y',
          CON_ID: 0,
        };
        yield SQLMON_KOLONLARI.map((c) => (c in deger ? deger[c] : null));
      }
    },
  });
}

const kolonu = (k, metin, tarih = new Set()) => {
  const kaynak = `"${k.replace('#', '_NO')}"`;
  if (tarih.has(k)) return `${kaynak} AS "${k}"`;
  return metin.has(k) ? `${kaynak} AS "${k}"` : `CAST(${kaynak} AS NUMBER) AS "${k}"`;
};

export function izlemeGorunumleri(g) {
  g('V$SGA', 'SELECT NAME, CAST(VALUE AS NUMBER) AS VALUE, 0 AS CON_ID FROM ORA_SGA_T');
  g('V$SGA_DYNAMIC_COMPONENTS', `SELECT COMPONENT, CAST(CURRENT_SIZE AS NUMBER) AS CURRENT_SIZE, CAST(CURRENT_SIZE AS NUMBER) AS MIN_SIZE,
    CAST(CURRENT_SIZE AS NUMBER) AS MAX_SIZE, CAST(USER_SPECIFIED_SIZE AS NUMBER) AS USER_SPECIFIED_SIZE, 0 AS OPER_COUNT, LAST_OPER_TYPE,
    LAST_OPER_MODE, LAST_OPER_TIME, CAST(GRANULE_SIZE AS NUMBER) AS GRANULE_SIZE, 0 AS CON_ID FROM ORA_SGA_BILESEN_T`);
  g('V$PGASTAT', 'SELECT NAME, CAST(VALUE AS NUMBER) AS VALUE, UNIT, 0 AS CON_ID FROM ORA_PGA_T');
  g('V$SYSTEM_WAIT_CLASS', `SELECT CAST(WAIT_CLASS_ID AS NUMBER) AS WAIT_CLASS_ID, CAST(WAIT_CLASS_NO AS NUMBER) AS "WAIT_CLASS#", WAIT_CLASS,
    CAST(TOTAL_WAITS AS NUMBER) AS TOTAL_WAITS, CAST(TIME_WAITED AS NUMBER) AS TIME_WAITED, CAST(TOTAL_WAITS AS NUMBER) AS TOTAL_WAITS_FG,
    CAST(TIME_WAITED AS NUMBER) AS TIME_WAITED_FG, 0 AS CON_ID FROM ORA_BEKLEME_SINIFI_T`);
  g('V$WAITCLASSMETRIC', `SELECT BEGIN_TIME, END_TIME, CAST(INTSIZE_CSEC AS NUMBER) AS INTSIZE_CSEC, CAST(WAIT_CLASS_NO AS NUMBER) AS "WAIT_CLASS#",
    CAST(WAIT_CLASS_ID AS NUMBER) AS WAIT_CLASS_ID, CAST(AVERAGE_WAITER_COUNT AS NUMBER) AS AVERAGE_WAITER_COUNT,
    CAST(DBTIME_IN_WAIT AS NUMBER) AS DBTIME_IN_WAIT, CAST(TIME_WAITED AS NUMBER) AS TIME_WAITED, CAST(WAIT_COUNT AS NUMBER) AS WAIT_COUNT,
    CAST(TIME_WAITED AS NUMBER) AS TIME_WAITED_FG, CAST(WAIT_COUNT AS NUMBER) AS WAIT_COUNT_FG, 0 AS CON_ID FROM ORA_BEKLEME_METRIK_T`);
  g('V$ACTIVE_SESSION_HISTORY', `SELECT ${ASH_KOLONLARI.map((k) => kolonu(k, ASH_METIN)).join(', ')} FROM ORA_ASH_T`);
  g('V$SQL_MONITOR', `SELECT ${SQLMON_KOLONLARI.map((k) => kolonu(k, SQLMON_METIN, SQLMON_TARIH)).join(', ')} FROM ORA_SQLMON_T`);
}
