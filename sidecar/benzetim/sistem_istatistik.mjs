// The instance-wide views of the simulation's own work: V$SYSSTAT, whose counters add up what
// every session of the instance counted since the instance started (sessions that ended
// included), and V$OSSTAT, the host's CPU time from this process's own CPU use. A test restarts
// the instance's counters with the fault rule `yeniden-baslama` {kez?}, as an instance restart
// would: the next read of V$SYSSTAT starts again from zero.

import os from 'node:os';
import { ariza } from './arizalar.mjs';

export const SISTEM_ISTATISTIK_GORUNUMLERI = ['V$SYSSTAT', 'V$OSSTAT'];

// Bytes of redo a changed row writes, as the estimate of "redo size": a row's change vector,
// its undo and the record header of a small row.
const SATIR_REDO_BAYT = 250;
// Block size of the simulated database, for "physical read bytes".
const BLOK_BAYT = 8192;

// Statistic (number and class as 19c's V$STATNAME lists them) and how the value is made.
const SISTEM = [
  [1083, 'execute count', 64, (s) => s.calistirma],
  [1075, 'parse count (total)', 64, (s) => s.ayristirma],
  [1077, 'parse count (hard)', 64, (s) => s.sert],
  [6, 'user commits', 1, (s) => s.commit],
  [7, 'user rollbacks', 1, (s) => s.rollback],
  [142, 'physical reads', 8, (s) => s.fiziksel],
  [143, 'physical read bytes', 8, (s) => (s.fiziksel ?? 0) * BLOK_BAYT],
  [288, 'redo size', 2, (s) => (s.redoSatir ?? 0) * SATIR_REDO_BAYT],
  [2, 'logons cumulative', 1, (s) => s.oturumAcma],
  [8, 'user calls', 1, (s) => s.cagri],
  [13, 'DB time', 1, (s) => s.dbZaman],
  [14, 'CPU used by this session', 1, (s) => s.cpu],
];

// Adds to the instance's counter of that name (what V$SESSTAT counts per session is added here
// too, through istatistikArtir).
export function sistemeEkle(ornek, ad, n = 1) {
  const s = (ornek.sistemIstatistik ??= {});
  s[ad] = (s[ad] ?? 0) + n;
}

// A statement text the instance parses for the first time is a hard parse; the texts kept are
// bounded, as the shared pool ages cursors out.
const AYRISTIRILAN_SINIR = 5000;
export function ayristirmaSay(ornek, sql) {
  const k = (ornek.ayristirilan ??= new Set());
  if (k.has(sql)) return;
  if (k.size >= AYRISTIRILAN_SINIR) k.clear();
  k.add(sql);
  sistemeEkle(ornek, 'sert');
}

export function sistemTablolari(db, o) {
  db.table('ORA_SYSSTAT_T', {
    columns: ['STATISTIC#', 'NAME', 'CLASS', 'VALUE'],
    rows: function* () {
      if (ariza('yeniden-baslama', {})) o.ornek.sistemIstatistik = {};
      const s = o.ornek.sistemIstatistik ?? {};
      for (const [no, ad, sinif, deger] of SISTEM) yield [no, ad, sinif, Math.round(deger(s) ?? 0)];
      // open cursors are a level, not a count: those the live sessions hold now
      let acik = 0;
      for (const x of o.ornek.canli.values()) if (x.bitti === null) acik += x.imlecler?.size ?? 0;
      yield [5, 'opened cursors current', 1, acik];
    },
  });
  db.table('ORA_OSSTAT_T', {
    columns: ['STAT_NAME', 'VALUE', 'OSSTAT_ID', 'COMMENTS', 'CUMULATIVE'],
    rows: function* () {
      const cpular = Math.max(os.cpus().length, 1);
      const k = process.cpuUsage();
      // centiseconds, summed over the CPUs, since the process started
      const mesgul = Math.round((k.user + k.system) / 1e4);
      const toplam = Math.round(process.uptime() * 100 * cpular);
      yield ['NUM_CPUS', cpular, 0, 'Number of active CPUs', 'NO'];
      yield ['IDLE_TIME', Math.max(toplam - mesgul, 0), 1, 'Time (centi-secs) that CPUs have been in the idle state', 'YES'];
      yield ['BUSY_TIME', mesgul, 2, 'Time (centi-secs) that CPUs have been in the busy state', 'YES'];
    },
  });
}

export function sistemGorunumleri(g) {
  g('V$SYSSTAT', `SELECT CAST("STATISTIC#" AS NUMBER) AS "STATISTIC#", NAME, CAST(CLASS AS NUMBER) AS CLASS,
    CAST(VALUE AS NUMBER) AS VALUE, CAST(1000000 + "STATISTIC#" AS NUMBER) AS STAT_ID, 0 AS CON_ID FROM ORA_SYSSTAT_T`);
  g('V$OSSTAT', `SELECT STAT_NAME, CAST(VALUE AS NUMBER) AS VALUE, CAST(OSSTAT_ID AS NUMBER) AS OSSTAT_ID, COMMENTS, CUMULATIVE,
    0 AS CON_ID FROM ORA_OSSTAT_T`);
}

