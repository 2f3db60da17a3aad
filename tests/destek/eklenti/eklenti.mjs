// A plug-in for the tests: reads one JSON request per line on its standard input and answers on
// its standard output. It tells what it received (never a password: only its SHA-256), and on
// request writes lines that are not JSON, stops reading, floods its output (also without ever
// ending a line) or exits.
import { createHash } from 'node:crypto';
import { appendFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

const yaz = (nesne) => process.stdout.write(JSON.stringify(nesne) + '\n');

function alinan(istek, ham) {
  const conn = istek.conn;
  const bilgi = {
    ev: 'alindi',
    id: istek.id,
    cmd: istek.cmd,
    uyeler: Object.keys(istek),
    server: process.env.PELVORAN_SERVER ?? null,
    pid: process.pid,
  };
  if (conn && typeof conn === 'object') {
    bilgi.conn = {
      dsn: conn.dsn,
      user: conn.user,
      schema: conn.schema,
      sysdba: conn.sysdba,
      password_sha256: createHash('sha256').update(String(conn.password)).digest('hex'),
    };
  } else {
    bilgi.satir = ham;
  }
  return bilgi;
}

function analiz(istek) {
  const id = istek.id;
  // markers in the statement ask for a burst: /* adim=N */ steps, /* bulgu=N */ findings
  const sayi = (ad) => Number(new RegExp(`${ad}=(\\d+)`).exec(String(istek.sql ?? ''))?.[1] ?? 0);
  for (let i = 0; i < sayi('adim'); i++) yaz({ ev: 'step', id, text: `Adım ${i + 1}` });
  if (sayi('bulgu') > 0) {
    const bulgular = Array.from({ length: sayi('bulgu') }, (_, i) => ({
      kesinlik: ['kesin', 'orta', 'zayif'][i % 3],
      aile: `aile_${i}`,
      nerede: `T${i}`,
      neden: `neden ${i}`,
      eylem: `CREATE INDEX IX_${i} ON T${i}(C)`,
    }));
    yaz({ ev: 'result', id, kind: 'analysis', sonuc: { karar: { guven: 'kesin', kaynak: 'kural', not: 'n' }, kural_bulgulari: bulgular } });
    yaz({ ev: 'done', id });
    return;
  }
  yaz({ ev: 'step', id, text: 'Plan okunuyor' });
  yaz({ ev: 'step', id, text: 'Kurallar uygulanıyor' });
  // on request it ends here, in the middle of the analysis
  if (istek.yarida || String(istek.sql ?? '').includes('yarida')) process.exit(4);
  yaz({
    ev: 'result',
    id,
    kind: 'analysis',
    sonuc: {
      karar: {
        guven: 'guclu',
        kaynak: 'kural',
        not: 'EMPLOYEES is read in full for one department',
        bulgu: { kesinlik: 'kesin', aile: 'eksik_dizin', nerede: 'EMPLOYEES', neden: 'full scan', eylem: 'CREATE INDEX EMP_DEPT_IX ON EMPLOYEES(DEPARTMENT_ID)' },
      },
      kural_bulgulari: [
        { kesinlik: 'kesin', aile: 'eksik_dizin', nerede: 'EMPLOYEES', neden: 'TABLE ACCESS FULL on a filter by DEPARTMENT_ID', eylem: 'CREATE INDEX EMP_DEPT_IX ON EMPLOYEES(DEPARTMENT_ID)' },
        { kesinlik: 'orta', aile: 'eski_istatistik', nerede: 'EMPLOYEES', neden: 'statistics older than the data', eylem: "EXEC DBMS_STATS.GATHER_TABLE_STATS('HR','EMPLOYEES')" },
        { kesinlik: 'zayif', aile: 'baglama_yok', nerede: 'WHERE', neden: 'a literal where a bind would do', eylem: 'WHERE DEPARTMENT_ID = :b1' },
      ],
    },
  });
  yaz({ ev: 'done', id });
}

const satirlar = createInterface({ input: process.stdin, crlfDelay: Infinity });
satirlar.on('line', (ham) => {
  let istek;
  try {
    istek = JSON.parse(ham);
  } catch {
    yaz({ ev: 'bozuk-istek', satir: ham });
    return;
  }
  // what it received, for a test to read afterwards: the members, never their values
  try {
    appendFileSync('gelenler.jsonl', JSON.stringify({ id: istek.id, cmd: istek.cmd, uyeler: Object.keys(istek) }) + '\n');
  } catch {}
  switch (istek.cmd) {
    case 'analyze':
      analiz(istek);
      return;
    case 'pool_scan':
      yaz({ ev: 'step', id: istek.id, text: 'Havuz taranıyor' });
      yaz({ ev: 'result', id: istek.id, kind: 'pool', data: [] });
      yaz({ ev: 'done', id: istek.id });
      return;
    case 'error':
      yaz({ ev: 'error', id: istek.id, error: 'istenen hata' });
      return;
    case 'gurultu':
      // not JSON, empty, JSON with CRLF, invalid UTF-8, then one ordinary line
      process.stdout.write('bu JSON değil\n\n');
      process.stdout.write('{"ev":"crlf","id":' + istek.id + '}\r\n');
      process.stdout.write(Buffer.from([0x7b, 0x22, 0x65, 0x76, 0x22, 0x3a, 0x22, 0xff, 0xfe, 0x22, 0x7d, 0x0a]));
      process.stdout.write('[1,"iki",{"b":2,"a":1}]\n');
      yaz({ ev: 'gurultu-bitti', id: istek.id });
      return;
    case 'sel': {
      // n lines of about `boy` bytes each, then a closing line
      const n = Number(istek.n ?? 1000);
      const boy = Number(istek.boy ?? 200);
      const dolgu = 'x'.repeat(Math.max(0, boy - 40));
      let parca = '';
      for (let i = 0; i < n; i++) {
        parca += `{"ev":"sel","i":${i},"d":"${dolgu}"}\n`;
        if (parca.length > 1 << 16) {
          process.stdout.write(parca);
          parca = '';
        }
      }
      process.stdout.write(parca);
      yaz({ ev: 'sel-bitti', id: istek.id, n });
      return;
    }
    case 'satirsiz': {
      // `bayt` bytes without a line end (a plug-in gone wrong), then the end of that line and one
      // ordinary line; written in blocks, each waited for, as a pipe takes them
      const blok = Buffer.alloc(1 << 20, 0x78);
      let kalan = Number(istek.bayt ?? 0);
      const devam = () => {
        while (kalan > 0) {
          const n = Math.min(kalan, blok.length);
          kalan -= n;
          if (!process.stdout.write(n === blok.length ? blok : blok.subarray(0, n))) {
            process.stdout.once('drain', devam);
            return;
          }
        }
        process.stdout.write('\n');
        yaz({ ev: 'satirsiz-bitti', id: istek.id });
      };
      devam();
      return;
    }
    case 'okuma':
      // stops reading its input for good, but keeps running
      yaz({ ev: 'okumuyor', id: istek.id });
      satirlar.close();
      process.stdin.pause();
      setInterval(() => {}, 1 << 30);
      return;
    case 'cik':
      yaz({ ev: 'cikiyor', id: istek.id });
      process.exit(3);
      return;
    default:
      yaz(alinan(istek, ham));
  }
});
satirlar.on('close', () => {
  if (!process.stdin.isPaused()) process.exit(0);
});
