// What the scheduler keeps beside a job's definition: its state, failures, last and next run, and
// the log of its runs, with DBMS_SCHEDULER.ENABLE and DISABLE. The instance comes with a few jobs
// of SYS in the states a DBA looks for (one running, one broken after its failures, one whose
// next run is long past, one failing now and then, one disabled that never ran), laid out from
// the moment the instance was made. The simulation runs no job: states change only by ENABLE and
// DISABLE. A test adds jobs and runs through the fault rule `gorunum` (DBA_SCHEDULER_JOBS,
// DBA_SCHEDULER_JOB_RUN_DETAILS).

import { oraHatasi } from './hatalar.mjs';
import { kelimeMi } from './sozcuk.mjs';
import { tarihMetni, tarihCoz, simdiUtc } from './bicim.mjs';
import { aralikMetni } from './aralik.mjs';

export const ZAMANLAYICI_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "JOBDURUM$" (OWNER VARCHAR2(128), JOB_NAME VARCHAR2(128), STATE VARCHAR2(15), RUN_COUNT NUMBER,
  FAILURE_COUNT NUMBER, LAST_START_DATE TIMESTAMP WITH TIME ZONE, LAST_RUN_DURATION INTERVAL DAY_TO_SECOND,
  NEXT_RUN_DATE TIMESTAMP WITH TIME ZONE, PRIMARY KEY (OWNER, JOB_NAME));
CREATE TABLE IF NOT EXISTS "JOBCALISMA$" (LOG_ID NUMBER PRIMARY KEY, LOG_DATE TIMESTAMP WITH TIME ZONE, OWNER VARCHAR2(128),
  JOB_NAME VARCHAR2(128), STATUS VARCHAR2(30), "ERROR#" NUMBER, REQ_START_DATE TIMESTAMP WITH TIME ZONE,
  ACTUAL_START_DATE TIMESTAMP WITH TIME ZONE, RUN_DURATION INTERVAL DAY_TO_SECOND, SESSION_ID VARCHAR2(40),
  CPU_USED INTERVAL DAY_TO_SECOND, ADDITIONAL_INFO VARCHAR2(4000));`;

export const JOB_EK_KOLONLARI = ['OWNER', 'JOB_NAME', 'ENABLED', 'STATE', 'FAILURE_COUNT', 'LAST_START_DATE', 'LAST_RUN_DURATION',
  'NEXT_RUN_DATE', 'REPEAT_INTERVAL'];
export const CALISMA_EK_KOLONLARI = ['LOG_DATE', 'OWNER', 'JOB_NAME', 'STATUS', 'ERROR#', 'RUN_DURATION', 'ADDITIONAL_INFO'];

const zaman = (ms) => {
  const d = new Date(ms);
  return tarihMetni({
    yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(),
    saniye: d.getUTCSeconds(), kesir: String(d.getUTCMilliseconds() * 1000).padStart(6, '0'), tzs: '+00', tzd: '00',
  }, 6);
};
// a job's last run takes DAY(9) TO SECOND(6), a logged run DAY(3) TO SECOND(0)
const sure = (sn) => aralikMetni(sn * 1e6, 9, 6);
const calismaSuresi = (sn) => aralikMetni(sn * 1e6, 3, 0);

// name, state, enabled, failures, runs, last start (seconds from now), last duration, next run, repeat
const JOBLAR = [
  ['GECE_YEDEK', 'RUNNING', 'TRUE', 0, 40, -300, 192, 86100, 'FREQ=DAILY;INTERVAL=1'],
  ['RAPOR_OZET', 'BROKEN', 'FALSE', 16, 30, -7200, 4, null, 'FREQ=HOURLY;INTERVAL=1'],
  ['ISTAT_TOPLA', 'SCHEDULED', 'TRUE', 0, 120, -5400, 58, -1800, 'FREQ=HOURLY;INTERVAL=1'],
  ['ARSIV_TEMIZLE', 'SCHEDULED', 'TRUE', 2, 24, -1200, 12, 2400, 'FREQ=HOURLY;INTERVAL=1'],
  ['ESKI_GOREV', 'DISABLED', 'FALSE', 0, 0, null, null, null, 'FREQ=WEEKLY;INTERVAL=1'],
];

const HATA_06502 = 'ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at "SYS.RAPOR_PAKETI", line 42\nORA-06512: at line 1';
const HATA_01555 = 'ORA-01555: snapshot too old: rollback segment number 9 with name "_SYSSMU9_1424341975$" too small\nORA-06512: at "SYS.RAPOR_PAKETI", line 88';
const HATA_01652 = 'ORA-01652: unable to extend temp segment by 128 in tablespace TEMP';

/** The seeded jobs and their runs, once, laid out from `simdi` (ms). */
export function zamanlayiciTohumla(sys, simdi, nesneEkle) {
  if (sys.prepare('SELECT 1 FROM "JOBDURUM$"').get()) return;
  const is = sys.prepare(`INSERT OR IGNORE INTO "SCHEDULER$_JOB" VALUES ('SYS', ?, 'SYS', 'STORED_PROCEDURE', ?, ?, ?, ?, ?)`);
  const durum = sys.prepare('INSERT INTO "JOBDURUM$" VALUES (\'SYS\', ?, ?, ?, ?, ?, ?, ?)');
  for (const [ad, st, acik, hata, kosu, son, sr, sonraki, tekrar] of JOBLAR) {
    is.run(ad, `SYS.${ad}_P`, zaman(simdi - 30 * 86400000), tekrar, acik, null);
    durum.run(ad, st, kosu, hata, son === null ? null : zaman(simdi + son * 1000), sr === null ? null : sure(sr),
      sonraki === null ? null : zaman(simdi + sonraki * 1000));
    nesneEkle(sys, { sahip: 'SYS', ad, tur: 'JOB' });
  }
  const kos = sys.prepare(`INSERT INTO "JOBCALISMA$" VALUES (?, ?, 'SYS', ?, ?, ?, ?, ?, ?, ?, ?, ?)`);
  let no = 18000;
  const calisma = (ad, once, durumu, hataNo, sn, bilgi) => {
    const bas = simdi - once * 1000;
    kos.run(++no, zaman(bas + sn * 1000), ad, durumu, hataNo, zaman(bas), zaman(bas), calismaSuresi(sn), `${100 + (no % 50)},${no % 9000}`,
      aralikMetni(Math.min(sn, 2) * 1e6, 2, 2), bilgi);
  };
  // the broken job: 25 failed runs an hour apart, the newest ran out of undo
  for (let n = 24; n >= 0; n--) calisma('RAPOR_OZET', 7200 + n * 3600, 'FAILED', n === 0 ? 1555 : 6502, 4, n === 0 ? HATA_01555 : HATA_06502);
  for (let n = 4; n >= 0; n--) calisma('GECE_YEDEK', 300 + (n + 1) * 86400, 'SUCCEEDED', 0, 180 + n * 7, null);
  for (let n = 2; n >= 0; n--) calisma('ISTAT_TOPLA', 5400 + n * 3600, 'SUCCEEDED', 0, 58, null);
  calisma('ARSIV_TEMIZLE', 1200 + 7200, 'FAILED', 1652, 30, HATA_01652);
  calisma('ARSIV_TEMIZLE', 1200 + 3600, 'FAILED', 1652, 31, HATA_01652);
  calisma('ARSIV_TEMIZLE', 1200, 'SUCCEEDED', 0, 12, null);
}

// The next run of a repeat interval the simulation can follow: FREQ=MINUTELY, HOURLY, DAILY or
// WEEKLY with an optional INTERVAL, counted from the start date; anything else is not kept.
function sonrakiKosu(tekrar, baslangic, simdi) {
  const m = /^\s*FREQ\s*=\s*(MINUTELY|HOURLY|DAILY|WEEKLY)\s*(?:;\s*INTERVAL\s*=\s*(\d+)\s*)?;?\s*$/i.exec(tekrar ?? '');
  if (!m) throw oraHatasi(3001);
  const adim = { MINUTELY: 60e3, HOURLY: 3600e3, DAILY: 86400e3, WEEKLY: 7 * 86400e3 }[m[1].toUpperCase()] * Number(m[2] ?? 1);
  const t = baslangic ? tarihCoz(baslangic) : null;
  let bas = simdi;
  if (t) {
    const dk = t.tzs === null ? 0 : (t.tzs.startsWith('-') ? -1 : 1) * (Math.abs(Number(t.tzs)) * 60 + Number(t.tzd));
    bas = Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye) - dk * 60000;
  }
  if (bas > simdi) return bas;
  return bas + Math.ceil((simdi - bas + 1) / adim) * adim;
}

function isAdi(o, metin) {
  const parca = [];
  const re = /\s*("([^"]*)"|([A-Za-z][A-Za-z0-9_$#]*))\s*(\.|$)/y;
  let m;
  let son = 0;
  while (son < metin.length && (m = re.exec(metin))) {
    parca.push(m[2] ?? m[3].toUpperCase());
    son = re.lastIndex;
    if (!m[4]) break;
  }
  if (!parca.length || son < metin.length || parca.length > 2) {
    throw oraHatasi(27452, { metin: `"${metin}" is an invalid name for a database object.` });
  }
  return parca.length === 2 ? { sema: parca[0], ad: parca[1] } : { sema: o.sema, ad: parca[0] };
}

const ADLAR = { ENABLE: ['NAME', 'COMMIT_SEMANTICS'], DISABLE: ['NAME', 'FORCE', 'COMMIT_SEMANTICS'] };

async function bul(o, a, islem) {
  if (a.fazla(ADLAR[islem]) || a.ham('COMMIT_SEMANTICS', ADLAR[islem].length - 1)) throw oraHatasi(3001);
  const ad = await a.adli('NAME', 0);
  if (ad === null || ad === undefined) throw oraHatasi(27452, { metin: '"" is an invalid name for a database object.' });
  // a list of names, a job class or a program is not kept here
  if (String(ad).includes(',')) throw oraHatasi(3001);
  const { sema, ad: is } = isAdi(o, String(ad));
  const sys = o.ornek.sys;
  const tanim = sys.prepare('SELECT * FROM "SCHEDULER$_JOB" WHERE OWNER = ? AND JOB_NAME = ?').get(sema, is);
  if (!tanim) throw oraHatasi(27476, { metin: `"${sema}"."${is}" does not exist` });
  if (sema !== o.kullanici && !o.yetkiliMi('CREATE ANY JOB')) throw oraHatasi(27486, { metin: 'insufficient privileges' });
  const durum = sys.prepare('SELECT * FROM "JOBDURUM$" WHERE OWNER = ? AND JOB_NAME = ?').get(sema, is) ?? null;
  return { sys, sema, is, tanim, durum };
}

function durumYaz(sys, sema, is, degisen) {
  sys.prepare(`INSERT OR IGNORE INTO "JOBDURUM$" (OWNER, JOB_NAME, RUN_COUNT, FAILURE_COUNT) VALUES (?, ?, 0, 0)`).run(sema, is);
  for (const [k, v] of Object.entries(degisen)) sys.prepare(`UPDATE "JOBDURUM$" SET ${k} = ? WHERE OWNER = ? AND JOB_NAME = ?`).run(v, sema, is);
}

export const zamanlayiciIslemleri = {
  async ENABLE(o, a) {
    const { sys, sema, is, tanim, durum } = await bul(o, a, 'ENABLE');
    if (tanim.ENABLED === 'TRUE' && durum?.STATE !== 'BROKEN') return;
    const simdi = Date.parse(`${tarihMetni(simdiUtc()).replace(' ', 'T')}Z`);
    let sonraki;
    if (tanim.REPEAT_INTERVAL) sonraki = sonrakiKosu(tanim.REPEAT_INTERVAL, tanim.START_DATE, simdi);
    else {
      // a job without a schedule runs at once when its start has come, which is not followed here
      const t = tanim.START_DATE ? tarihCoz(tanim.START_DATE) : null;
      if (!t) throw oraHatasi(3001);
      sonraki = sonrakiKosu('FREQ=WEEKLY', tanim.START_DATE, simdi);
      if (sonraki - 7 * 86400e3 >= simdi) throw oraHatasi(3001);
    }
    sys.prepare('UPDATE "SCHEDULER$_JOB" SET ENABLED = \'TRUE\' WHERE OWNER = ? AND JOB_NAME = ?').run(sema, is);
    durumYaz(sys, sema, is, { STATE: durum?.STATE === 'RUNNING' ? 'RUNNING' : 'SCHEDULED', NEXT_RUN_DATE: zaman(sonraki) });
  },
  async DISABLE(o, a) {
    const { sys, sema, is, durum } = await bul(o, a, 'DISABLE');
    const zorla = a.ham('FORCE', 1);
    let zorlaAcik = false;
    if (zorla) {
      if (zorla.length !== 1 || !kelimeMi(zorla[0], 'TRUE', 'FALSE')) throw oraHatasi(3001);
      zorlaAcik = zorla[0].deger === 'TRUE';
    }
    const calisiyor = durum?.STATE === 'RUNNING';
    if (calisiyor && !zorlaAcik) throw oraHatasi(27478, { metin: `job "${sema}"."${is}" is running` });
    sys.prepare('UPDATE "SCHEDULER$_JOB" SET ENABLED = \'FALSE\' WHERE OWNER = ? AND JOB_NAME = ?').run(sema, is);
    // a running job is let finish; the others are disabled at once
    durumYaz(sys, sema, is, { STATE: calisiyor ? 'RUNNING' : 'DISABLED', NEXT_RUN_DATE: null });
  },
};
