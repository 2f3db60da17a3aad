// A child that speaks the sidecar's protocol and misbehaves on request, for the client's tests.
import readline from 'node:readline';
import fs from 'node:fs';

// A scripted conversation: TSVDL_SAHTE_SENARYO names a JSON file {"<method>": [reply, ...]} whose
// replies ({"sonuc": ...} or {"hata": ..., "kod": ...}) answer that method's calls in turn; every
// request is appended to TSVDL_SAHTE_KAYIT as one JSON line.
const senaryo = process.env.TSVDL_SAHTE_SENARYO ? JSON.parse(fs.readFileSync(process.env.TSVDL_SAHTE_SENARYO, 'utf8')) : {};
const kayit = process.env.TSVDL_SAHTE_KAYIT;

const rl = readline.createInterface({ input: process.stdin });
const yaz = (nesne) => process.stdout.write(JSON.stringify(nesne) + '\n');

rl.on('line', (satir) => {
  const { id, metod, params } = JSON.parse(satir);
  if (kayit) fs.appendFileSync(kayit, JSON.stringify({ metod, params }) + '\n');
  const sirada = senaryo[metod];
  if (Array.isArray(sirada) && sirada.length > 0) return yaz({ id, ...sirada.shift() });
  switch (metod) {
    case 'yanki':
      return yaz({ id, sonuc: { id, params } });
    case 'bekle':
      return; // never answers
    case 'ol':
      process.exit(3);
    case 'cikti_kapat':
      // The output ends while the process keeps running.
      fs.closeSync(1);
      setInterval(() => {}, 1000);
      return;
    case 'cop':
      process.stdout.write('bu json değil\n');
      process.stdout.write('{"sonuc":1}\n');
      process.stdout.write(JSON.stringify({ id: -1, sonuc: 'eksi' }) + '\n');
      process.stdout.write(JSON.stringify({ id: 1.5, sonuc: 'kesirli' }) + '\n');
      process.stdout.write(JSON.stringify({ id: 99999, sonuc: 'kimsenin' }) + '\n');
      process.stdout.write(Buffer.from([0xff, 0xfe, 0x0a]));
      return yaz({ id, sonuc: 'gercek' });
    case 'hata':
      return yaz({ id, ...params });
    case 'stderr':
      process.stderr.write(params.satir + '\n');
      return yaz({ id, sonuc: null });
    case 'sadece_id':
      return yaz({ id });
    case 'sel': {
      // A result line of params.bayt bytes of text, written in blocks as the pipe takes them, on
      // the stream given (1: the replies, 2: the log); on the log the line has no JSON around it.
      const akis = params.akis === 2 ? process.stderr : process.stdout;
      const blok = Buffer.alloc(1 << 20, 0x78);
      let kalan = Number(params.bayt);
      if (akis === process.stdout) akis.write(`{"id":${id},"sonuc":"`);
      const devam = () => {
        while (kalan > 0) {
          const n = Math.min(kalan, blok.length);
          kalan -= n;
          if (!akis.write(n === blok.length ? blok : blok.subarray(0, n))) return akis.once('drain', devam);
        }
        if (akis === process.stdout) return akis.write('"}\n');
        akis.write('\n');
        yaz({ id, sonuc: 'yazildi' });
      };
      return devam();
    }
    default:
      return yaz({ id, hata: 'bilinmeyen', kod: 'bilinmeyen-metod', param: [metod] });
  }
});
