// SYS.DBMS_SQLTUNE: tuning tasks of one statement, their execution and the text report, and the
// dictionary views of the tasks, their findings and actions (USER_ADVISOR_TASKS,
// USER_ADVISOR_FINDINGS, USER_ADVISOR_ACTIONS).
//
// Tasks live in the dictionary (SYS) and are committed at once, as the advisor's own
// transactions are. The simulation has no optimizer to search alternatives with; it judges the
// statement from its own plan (plan.mjs), which it explains for the simple shapes only (a
// statement it cannot explain is refused with ORA-03001 when the task is executed):
//   - a table the plan reads without statistics: a statistics finding ("was not analyzed");
//     one whose statistics count rows that differ by more than a tenth from its rows: a
//     statistics finding ("are stale") and a SQL profile finding, whose benefit is that
//     difference (the estimate the profile corrects);
//   - a full scan with a filter of a table of at least 8 blocks that keeps at most a tenth of
//     its rows: an index finding on the filter's columns, its benefit the blocks saved by an
//     index range scan over the rows kept (two blocks of index, then the rows' blocks) against
//     the full scan's read of every block.
// The report is an outline of the advisor's TEXT report of level TYPICAL: its sections, the
// statement's SQL ID and the findings as the program reads them (statements wrapped at 80 columns
// with their continuation lines indented), and the original plan under the plan hash value the
// shared SQL area gives the same statement; the plan's table is not DBMS_XPLAN's layout.

import { oraHatasi } from './hatalar.mjs';
import { planSatirlari } from './plan.mjs';
import { icSorgu } from './yurutucu.mjs';
import { planHash, sqlKimligi } from './sql_alani.mjs';

export const SQLTUNE_TABLOLARI = `
CREATE TABLE IF NOT EXISTS "ADVTASK$" (TASK_ID NUMBER PRIMARY KEY, OWNER VARCHAR2(128), TASK_NAME VARCHAR2(128),
  SQL_TEXT CLOB, SCOPE VARCHAR2(30), TIME_LIMIT NUMBER, STATUS VARCHAR2(11), CREATED DATE, RAPOR CLOB,
  UNIQUE (OWNER, TASK_NAME));
CREATE TABLE IF NOT EXISTS "ADVFIND$" (TASK_ID NUMBER, FINDING_ID NUMBER, FINDING_NAME VARCHAR2(4000),
  TYPE VARCHAR2(11), TYPE_ID NUMBER, IMPACT_TYPE VARCHAR2(4000), IMPACT NUMBER, MESSAGE VARCHAR2(4000),
  MORE_INFO CLOB, PRIMARY KEY (TASK_ID, FINDING_ID));
CREATE TABLE IF NOT EXISTS "ADVACT$" (TASK_ID NUMBER, REC_ID NUMBER, ACTION_ID NUMBER, COMMAND VARCHAR2(64),
  COMMAND_ID NUMBER, ATTR1 VARCHAR2(4000), ATTR2 VARCHAR2(4000), ATTR3 VARCHAR2(4000), ATTR4 VARCHAR2(4000),
  ATTR5 CLOB, ATTR6 CLOB, MESSAGE VARCHAR2(4000), PRIMARY KEY (TASK_ID, ACTION_ID));`;

export function sqltuneGorunumleri(g) {
  g('USER_ADVISOR_TASKS', `SELECT TASK_ID, TASK_NAME, NULL AS DESCRIPTION, 'SQL Tuning Advisor' AS ADVISOR_NAME, CREATED,
    CREATED AS LAST_MODIFIED, 0 AS PARENT_TASK_ID, 0 AS PARENT_REC_ID, CASE WHEN STATUS = 'COMPLETED' THEN 'EXEC_' || TASK_ID END AS LAST_EXECUTION,
    NULL AS EXECUTION_TYPE, NULL AS "EXECUTION_TYPE#", NULL AS EXECUTION_DESCRIPTION, NULL AS EXECUTION_START, NULL AS EXECUTION_END,
    STATUS, NULL AS STATUS_MESSAGE, 100 AS PCT_COMPLETION_TIME, 0 AS PROGRESS_METRIC, NULL AS METRIC_UNITS, 0 AS ACTIVITY_COUNTER,
    (SELECT COUNT(*) FROM SYS."ADVFIND$" f WHERE f.TASK_ID = t.TASK_ID) AS RECOMMENDATION_COUNT, NULL AS ERROR_MESSAGE, NULL AS SOURCE,
    'CMD' AS HOW_CREATED, 'FALSE' AS READ_ONLY, 'FALSE' AS SYSTEM_TASK, 4 AS ADVISOR_ID,
    CASE STATUS WHEN 'INITIAL' THEN 1 WHEN 'COMPLETED' THEN 3 END AS "STATUS#" FROM SYS."ADVTASK$" t WHERE OWNER = ORA_USER()`);
  g('USER_ADVISOR_FINDINGS', `SELECT f.TASK_ID, t.TASK_NAME, 'EXEC_' || f.TASK_ID AS EXECUTION_NAME, f.FINDING_ID,
    f.FINDING_NAME, f.TYPE, f.TYPE_ID, 0 AS PARENT, NULL AS OBJECT_ID, f.IMPACT_TYPE, f.IMPACT, f.MESSAGE, f.MORE_INFO,
    'N' AS FILTERED, 0 AS FLAGS FROM SYS."ADVFIND$" f JOIN SYS."ADVTASK$" t ON t.TASK_ID = f.TASK_ID WHERE t.OWNER = ORA_USER()`);
  g('USER_ADVISOR_ACTIONS', `SELECT a.TASK_ID, t.TASK_NAME, 'EXEC_' || a.TASK_ID AS EXECUTION_NAME, a.REC_ID, a.ACTION_ID,
    NULL AS OBJECT_ID, a.COMMAND, a.COMMAND_ID, 0 AS FLAGS, a.ATTR1, a.ATTR2, a.ATTR3, a.ATTR4, a.ATTR5, a.ATTR6,
    NULL AS NUM_ATTR1, NULL AS NUM_ATTR2, NULL AS NUM_ATTR3, NULL AS NUM_ATTR4, NULL AS NUM_ATTR5, a.MESSAGE,
    'N' AS FILTERED FROM SYS."ADVACT$" a JOIN SYS."ADVTASK$" t ON t.TASK_ID = a.TASK_ID WHERE t.OWNER = ORA_USER()`);
}

export const SQLTUNE_SOZLUGU = ['USER_ADVISOR_TASKS', 'USER_ADVISOR_FINDINGS', 'USER_ADVISOR_ACTIONS'];

const BLOK = 8192;
const BUYUK_TABLO_BLOK = 8;

function sayac(sys) {
  sys.prepare(`INSERT INTO "SAYAC$" (AD, DEGER) VALUES ('ADVISOR_TASK', 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1`).run();
  return Number(sys.prepare(`SELECT DEGER FROM "SAYAC$" WHERE AD = 'ADVISOR_TASK'`).pluck().get());
}

function gorev(o, ad) {
  const g = o.ornek.sys.prepare('SELECT * FROM "ADVTASK$" WHERE OWNER = ? AND TASK_NAME = ?').get(o.kimlik().kullanici, ad);
  if (!g) throw oraHatasi(13605, { args: [ad] });
  return g;
}

const metin = (v) => (v === null || v === undefined ? null : String(v));

// the argument by its name, else by its place
async function argDeger(y, e, f, n, ad) {
  const args = e.argumanlar ?? [];
  const a = args.find((x) => x.ad === ad) ?? (args[n] && !args[n].ad ? args[n] : null);
  return a ? y.deger(a.e, f) : null;
}

const yuvarla = (x) => Math.round(x * 100) / 100;

// A statement of the report: words put on lines of at most 80 columns, the first indented by
// four blanks, the others by twelve.
function sar(ifade) {
  const satirlar = [];
  let satir = '    ';
  let bas = true;
  for (const kelime of ifade.split(' ')) {
    if (!bas && satir.length + 1 + kelime.length > 80) {
      satirlar.push(satir);
      satir = `            ${kelime}`;
      continue;
    }
    satir += bas ? kelime : ` ${kelime}`;
    bas = false;
  }
  satirlar.push(satir);
  return satirlar;
}

function cizgili(baslik) {
  const girinti = baslik.length - baslik.trimStart().length;
  return [baslik, ' '.repeat(girinti) + '-'.repeat(baslik.length - girinti)];
}

function paragraf(metinler, girinti) {
  const satirlar = [];
  let satir = girinti;
  for (const kelime of metinler.split(' ')) {
    if (satir.trim() && satir.length + 1 + kelime.length > 80) {
      satirlar.push(satir);
      satir = girinti + kelime;
    } else satir += satir.trim() ? ` ${kelime}` : kelime;
  }
  satirlar.push(satir);
  return satirlar;
}

// The findings of the statement's plan (module comment).
async function cozumle(o, g) {
  const plan = await planSatirlari(o, String(g.SQL_TEXT), { sorgu: icSorgu });
  const sys = o.ornek.sys;
  const bulgular = [];
  const gorulen = new Set();
  for (const s of plan) {
    if (s.OPERATION !== 'TABLE ACCESS') continue;
    const sahip = s.OBJECT_OWNER;
    const tablo = s.OBJECT_NAME;
    const anahtar = `${sahip}.${tablo}`;
    const tam = `"${sahip}"."${tablo}"`;
    const gather = `execute dbms_stats.gather_table_stats(ownname => '${sahip}', tabname => '${tablo}', estimate_percent => DBMS_STATS.AUTO_SAMPLE_SIZE, method_opt => 'FOR ALL COLUMNS SIZE AUTO');`;
    const istatistikEylemi = { komut: 'GATHER TABLE STATISTICS', a1: sahip, a2: tablo, a3: 'AUTO_SAMPLE_SIZE', mesaj: 'Consider collecting optimizer statistics for this table.', ifade: gather };
    const satirSayisi = Number(o.db.prepare(`SELECT COUNT(*) FROM "${sahip}"."${tablo}"`).pluck().get());
    if (!gorulen.has(anahtar)) {
      gorulen.add(anahtar);
      const ist = sys.prepare('SELECT NUM_ROWS FROM "TABSTAT$" WHERE OWNER = ? AND TABLE_NAME = ?').get(sahip, tablo);
      if (!ist) {
        bulgular.push({ tur: 'Statistics Finding', mesaj: `Table ${tam} was not analyzed.`, kazanc: null, eylem: istatistikEylemi,
          gerekce: 'The optimizer requires up-to-date statistics for the table in order to select a good execution plan.' });
      } else {
        const eski = Number(ist.NUM_ROWS);
        const fark = Math.abs(satirSayisi - eski);
        if (fark > Math.max(eski, satirSayisi) / 10 && fark > 0) {
          bulgular.push({ tur: 'Statistics Finding', mesaj: `Optimizer statistics for table ${tam} and its indices are stale.`, kazanc: null, eylem: istatistikEylemi,
            gerekce: 'The optimizer requires up-to-date statistics for the table in order to select a good execution plan.' });
          const ad = `'${g.TASK_NAME}'`;
          bulgular.push({ tur: 'SQL Profile Finding (see explain plans section below)', mesaj: 'A potentially better execution plan was found for this statement.',
            kazanc: yuvarla(Math.min(99, (fark / Math.max(eski, satirSayisi)) * 100)),
            eylem: { komut: 'ACCEPT SQL PROFILE', a1: g.TASK_NAME, a2: g.OWNER, a3: null, mesaj: 'Consider accepting the recommended SQL profile.',
              ifade: `execute dbms_sqltune.accept_sql_profile(task_name => ${ad}, task_owner => '${g.OWNER}', replace => TRUE);` },
            gerekce: null });
        }
      }
    }
    if (s.OPTIONS !== 'FULL' || !s.FILTER_PREDICATES) continue;
    const uzunluk = Number(s.BYTES ?? 0) / Math.max(1, Number(s.CARDINALITY ?? 1));
    const bloklar = Math.ceil((satirSayisi * uzunluk) / BLOK);
    const kalan = Number(s.CARDINALITY ?? 0);
    if (bloklar < BUYUK_TABLO_BLOK || kalan > satirSayisi / 10) continue;
    const yeni = 2 + Math.ceil((kalan * uzunluk) / BLOK);
    // a full scan reads every block of the table
    const eskiMaliyet = bloklar + 1;
    if (!(eskiMaliyet > yeni)) continue;
    const kolonlar = [...new Set([...String(s.FILTER_PREDICATES).matchAll(/(?:"[^"]+"\.)?"([^"]+)"/g)].map((m) => m[1]))];
    if (kolonlar.length === 0) continue;
    const indeks = `${sahip}.IDX$$_${g.TASK_ID.toString(16).toUpperCase().padStart(4, '0')}0001`;
    const liste = kolonlar.map((k) => `"${k}"`).join(',');
    bulgular.push({ tur: 'Index Finding (see explain plans section below)', mesaj: 'The execution plan of this statement can be improved by creating one or more indices.',
      kazanc: yuvarla(((eskiMaliyet - yeni) / eskiMaliyet) * 100),
      eylem: { komut: 'CREATE INDEX', a1: indeks, a2: `${sahip}.${tablo}`, a3: `[${liste}]`, mesaj: 'Consider running the Access Advisor to improve the physical schema design or creating the recommended index.',
        ifade: `create index ${indeks} on ${sahip}.${tablo}(${liste});` },
      gerekce: 'Creating the recommended indices significantly improves the execution plan of this statement. However, it might be preferable to run "Access Advisor" using a representative SQL workload as opposed to a single statement.' });
  }
  return { bulgular, plan };
}

function planMetni(plan) {
  const satirlar = [`Plan hash value: ${planHash(plan)}`, '', '| Id  | Operation | Name | Rows | Cost |'];
  for (const s of plan) {
    const islem = `${' '.repeat(Number(s.DEPTH ?? 0))}${s.OPERATION}${s.OPTIONS ? ` ${s.OPTIONS}` : ''}`;
    satirlar.push(`| ${String(s.ID).padStart(3)} | ${islem} | ${s.OBJECT_NAME ?? ''} | ${s.CARDINALITY ?? ''} | ${s.COST ?? ''} |`);
  }
  return satirlar;
}

function rapor(o, g, bulgular, plan, bas, bit) {
  const cizgi = '-'.repeat(79);
  const r = ['GENERAL INFORMATION SECTION', cizgi,
    `Tuning Task Name   : ${g.TASK_NAME}`, `Tuning Task Owner  : ${g.OWNER}`, 'Workload Type      : Single SQL Statement',
    `Scope              : ${g.SCOPE}`, `Time Limit(seconds): ${g.TIME_LIMIT}`, 'Completion Status  : COMPLETED',
    `Started at         : ${bas}`, `Completed at       : ${bit}`, '', cizgi,
    `Schema Name   : ${g.OWNER}`, `Container Name: ${o.ornek.tanim.db}`, `SQL ID        : ${sqlKimligi(String(g.SQL_TEXT)).sqlId}`, ...paragraf(String(g.SQL_TEXT).replace(/\s+/g, ' ').trim(), '              ').map((x, i) => (i === 0 ? `SQL Text      : ${x.trimStart()}` : x)), ''];
  if (bulgular.length === 0) {
    r.push(cizgi, 'There are no recommendations to improve the statement.', '', cizgi);
    return r.join('\n');
  }
  r.push(cizgi, `FINDINGS SECTION (${bulgular.length} finding${bulgular.length === 1 ? '' : 's'})`, cizgi, '');
  bulgular.forEach((b, i) => {
    r.push(...cizgili(`${i + 1}- ${b.tur}`));
    r.push(...paragraf(b.mesaj, '  '), '');
    r.push(...cizgili(`  Recommendation${b.kazanc === null ? '' : ` (estimated benefit: ${b.kazanc}%)`}`));
    r.push(...paragraf(`- ${b.eylem.mesaj}`, '  ').map((x, k) => (k === 0 ? x : `  ${x}`)));
    r.push(...sar(b.eylem.ifade), '');
    if (b.gerekce) {
      r.push(...cizgili('  Rationale'), ...paragraf(b.gerekce, '    '), '');
    }
  });
  r.push(cizgi, 'EXPLAIN PLANS SECTION', cizgi, '', ...cizgili('1- Original'), ...planMetni(plan), '', cizgi);
  return r.join('\n');
}

export const DBMS_SQLTUNE = {
  CREATE_TUNING_TASK: {
    async islev(y, e, f) {
      const o = y.o;
      const kullanici = o.kimlik().kullanici;
      if (!o.yetkiliMi('ADVISOR')) throw oraHatasi(13616, { args: [kullanici] });
      const sql = metin(await argDeger(y, e, f, 0, 'SQL_TEXT'));
      const ad = metin(await argDeger(y, e, f, 5, 'TASK_NAME'));
      const kapsam = metin(await argDeger(y, e, f, 3, 'SCOPE')) ?? 'COMPREHENSIVE';
      const limitArg = await argDeger(y, e, f, 4, 'TIME_LIMIT');
      // the statement as a bind list, a cursor or an SQL id: not here
      if (sql === null || (e.argumanlar ?? []).some((a) => a.ad && !['SQL_TEXT', 'TASK_NAME', 'SCOPE', 'TIME_LIMIT', 'DESCRIPTION'].includes(a.ad))) throw oraHatasi(3001);
      const sys = o.ornek.sys;
      const no = sayac(sys);
      const gorevAdi = ad ?? `TASK_${no}`;
      if (sys.prepare('SELECT 1 FROM "ADVTASK$" WHERE OWNER = ? AND TASK_NAME = ?').get(kullanici, gorevAdi)) throw oraHatasi(13607, { args: [gorevAdi] });
      const limit = limitArg === null ? 3600 : Math.trunc(Number(limitArg));
      sys.prepare('INSERT INTO "ADVTASK$" (TASK_ID, OWNER, TASK_NAME, SQL_TEXT, SCOPE, TIME_LIMIT, STATUS, CREATED) VALUES (?, ?, ?, ?, ?, ?, ?, ?)')
        .run(no, kullanici, gorevAdi, sql, String(kapsam).toUpperCase(), limit, 'INITIAL', o.simdi());
      return gorevAdi;
    },
  },
  async EXECUTE_TUNING_TASK(o, a) {
    const g = gorev(o, metin(await a.adli('TASK_NAME', 0)));
    if (g.STATUS !== 'INITIAL') throw oraHatasi(13630, { args: [g.TASK_NAME] });
    const bas = o.simdi();
    const { bulgular, plan } = await cozumle(o, g);
    const sys = o.ornek.sys;
    const bulguEkle = sys.prepare('INSERT INTO "ADVFIND$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
    const eylemEkle = sys.prepare('INSERT INTO "ADVACT$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, NULL, ?)');
    sys.transaction(() => {
      bulgular.forEach((b, i) => {
        bulguEkle.run(g.TASK_ID, i + 1, b.tur.replace(/ \(.*\)$/, ''), 'PROBLEM', 2, 'Improve SQL performance', b.kazanc, b.mesaj, null);
        const x = b.eylem;
        eylemEkle.run(g.TASK_ID, i + 1, i + 1, x.komut, i + 1, x.a1, x.a2, x.a3, x.mesaj);
      });
      sys.prepare('UPDATE "ADVTASK$" SET STATUS = ?, RAPOR = ? WHERE TASK_ID = ?').run('COMPLETED', rapor(o, g, bulgular, plan, bas, o.simdi()), g.TASK_ID);
    })();
  },
  REPORT_TUNING_TASK: {
    async islev(y, e, f) {
      const g = gorev(y.o, metin(await argDeger(y, e, f, 0, 'TASK_NAME')));
      const tur = String((await argDeger(y, e, f, 1, 'TYPE')) ?? 'TEXT').toUpperCase();
      const duzey = String((await argDeger(y, e, f, 2, 'LEVEL')) ?? 'TYPICAL').toUpperCase();
      // HTML and XML reports, the other levels and the report of a task never executed are
      // not laid out here
      if (tur !== 'TEXT' || duzey !== 'TYPICAL' || g.STATUS !== 'COMPLETED') throw oraHatasi(3001);
      return String(g.RAPOR);
    },
  },
  async DROP_TUNING_TASK(o, a) {
    const g = gorev(o, metin(await a.adli('TASK_NAME', 0)));
    const sys = o.ornek.sys;
    sys.transaction(() => {
      for (const t of ['ADVFIND$', 'ADVACT$', 'ADVTASK$']) sys.prepare(`DELETE FROM "${t}" WHERE TASK_ID = ?`).run(g.TASK_ID);
    })();
  },
};
