// Speed of the import readers on 100,000 rows × 10 columns: csvOku with the dialog's row checks,
// and xlsxOku on a deflated workbook. Run by hand (vitest runs it under Node, whose 'gzip'
// decompression stream is the same zlib the web engine uses):
//   cd ui && npx vitest bench --run --dir ../bench ice_aktar
import { bench, describe } from 'vitest';
import { csvOku } from '../ui/src/aktar/csvOku';
import { xlsxOku } from '../ui/src/aktar/xlsxOku';
import { hedefKolonlari, kaynakTablo, ondalikAlgila, otomatikEsleme, satirSorunlari } from '../ui/src/aktar/aktarMantigi';
import { sayfaXml, zipOlustur } from '../ui/src/test/zipOlustur';

const SATIR = 100_000;
const KOLON = 10;
const basliklar = Array.from({ length: KOLON }, (_, i) => `K${i + 1}`);
const hedefler = hedefKolonlari(
  basliklar.map((ad, i) => ({
    COLUMN_NAME: ad,
    DATA_TYPE: i % 2 === 0 ? 'NUMBER' : 'VARCHAR2',
    NULLABLE: i === 0 ? 'N' : 'Y',
    DATA_DEFAULT: null,
    DATA_LENGTH: 40,
    CHAR_LENGTH: i % 2 === 0 ? 0 : 40,
  })),
);
const hucre = (r: number, k: number) => (k % 2 === 0 ? `${r * 10 + k},${r % 100}` : `"metin ${r};${k}"`);

const csv = [basliklar.join(';'), ...Array.from({ length: SATIR }, (_, r) => Array.from({ length: KOLON }, (_, k) => hucre(r, k)).join(';'))].join('\n');

const kisaltilmis = (s: string) => s.replace(/"/g, '');
const sayfa = sayfaXml([
  basliklar.map((b, k) => `<c r="${String.fromCharCode(65 + k)}1" t="inlineStr"><is><t>${b}</t></is></c>`).join(''),
  ...Array.from({ length: SATIR }, (_, r) =>
    Array.from({ length: KOLON }, (_, k) =>
      k % 2 === 0
        ? `<c r="${String.fromCharCode(65 + k)}${r + 2}"><v>${r * 10 + k}.${r % 100}</v></c>`
        : `<c r="${String.fromCharCode(65 + k)}${r + 2}" t="s"><v>${(r * KOLON + k) % 5000}</v></c>`,
    ).join(''),
  ),
]);
const ortak = `<sst>${Array.from({ length: 5000 }, (_, i) => `<si><t>${kisaltilmis(`metin ${i}`)}</t></si>`).join('')}</sst>`;
const kitap = await zipOlustur([
  { ad: 'xl/worksheets/sheet1.xml', metin: sayfa },
  { ad: 'xl/sharedStrings.xml', metin: ortak },
]);
console.log(`csv ${(csv.length / 1e6).toFixed(1)} M characters; workbook ${(kitap.length / 1e6).toFixed(1)} MB deflated, sheet ${(sayfa.length / 1e6).toFixed(1)} M characters`);

describe('import readers, 100,000 rows × 10 columns', () => {
  bench(
    'csvOku + mapping, decimal detection and row checks',
    () => {
      const k = kaynakTablo(csvOku(csv), true, (n) => `Column ${n}`);
      const esleme = otomatikEsleme(k.basliklar, hedefler);
      const ayirac = ondalikAlgila(k.veri, esleme, hedefler, true);
      const sorunlar = satirSorunlari(k.veri, esleme, hedefler, ayirac);
      if (k.veri.length !== SATIR || sorunlar.size !== 0) throw new Error(`${k.veri.length} rows, ${sorunlar.size} bad`);
    },
    { iterations: 5, warmupIterations: 1 },
  );
  bench(
    'xlsxOku (deflated sheet, shared strings)',
    async () => {
      const satirlar = await xlsxOku(kitap);
      if (satirlar.length !== SATIR + 1) throw new Error(`${satirlar.length} rows`);
    },
    { iterations: 5, warmupIterations: 1 },
  );
});
