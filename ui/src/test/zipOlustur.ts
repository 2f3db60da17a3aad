// Builds small ZIP files and workbooks for the import reader's tests: entries stored or deflated
// (raw deflate cut out of a gzip member, which is what the platform can write), and the method
// number writable by hand so a test can name one the reader does not know.
import { crc32 } from '../grid/xlsx';

export interface ZipParcasi {
  ad: string;
  metin: string;
  /** 0 stored, 8 deflated; any other number is written as it is, with the data stored. */
  yontem?: number;
}

async function hamSikistir(veri: Uint8Array): Promise<Uint8Array> {
  const akis = new ReadableStream<Uint8Array>({
    start(d) {
      d.enqueue(veri);
      d.close();
    },
  }).pipeThrough(new CompressionStream('gzip') as unknown as ReadableWritablePair<Uint8Array, Uint8Array>);
  const parcalar: Uint8Array[] = [];
  const okuyucu = akis.getReader();
  for (;;) {
    const { done, value } = await okuyucu.read();
    if (done) break;
    parcalar.push(value);
  }
  const tum = new Uint8Array(parcalar.reduce((t, p) => t + p.length, 0));
  let i = 0;
  for (const p of parcalar) {
    tum.set(p, i);
    i += p.length;
  }
  // The writer's gzip header carries no optional fields: 10 bytes, then 8 of trailer.
  return tum.subarray(10, tum.length - 8);
}

export async function zipOlustur(parcalar: readonly ZipParcasi[]): Promise<Uint8Array> {
  const kodla = new TextEncoder();
  const yereller: Uint8Array[] = [];
  const merkezler: Uint8Array[] = [];
  let konum = 0;
  for (const p of parcalar) {
    const ad = kodla.encode(p.ad);
    const ham = kodla.encode(p.metin);
    const yontem = p.yontem ?? 8;
    const veri = yontem === 8 ? await hamSikistir(ham) : ham;
    const crc = crc32(ham);
    const yerel = new Uint8Array(30 + ad.length + veri.length);
    const y = new DataView(yerel.buffer);
    y.setUint32(0, 0x04034b50, true);
    y.setUint16(4, 20, true);
    y.setUint16(8, yontem, true);
    y.setUint32(14, crc, true);
    y.setUint32(18, veri.length, true);
    y.setUint32(22, ham.length, true);
    y.setUint16(26, ad.length, true);
    yerel.set(ad, 30);
    yerel.set(veri, 30 + ad.length);
    const merkez = new Uint8Array(46 + ad.length);
    const m = new DataView(merkez.buffer);
    m.setUint32(0, 0x02014b50, true);
    m.setUint16(4, 20, true);
    m.setUint16(6, 20, true);
    m.setUint16(10, yontem, true);
    m.setUint32(16, crc, true);
    m.setUint32(20, veri.length, true);
    m.setUint32(24, ham.length, true);
    m.setUint16(28, ad.length, true);
    m.setUint32(42, konum, true);
    merkez.set(ad, 46);
    yereller.push(yerel);
    merkezler.push(merkez);
    konum += yerel.length;
  }
  const merkezBoy = merkezler.reduce((t, p) => t + p.length, 0);
  const son = new Uint8Array(22);
  const s = new DataView(son.buffer);
  s.setUint32(0, 0x06054b50, true);
  s.setUint16(8, parcalar.length, true);
  s.setUint16(10, parcalar.length, true);
  s.setUint32(12, merkezBoy, true);
  s.setUint32(16, konum, true);
  const tum = new Uint8Array(konum + merkezBoy + 22);
  let i = 0;
  for (const p of [...yereller, ...merkezler, son]) {
    tum.set(p, i);
    i += p.length;
  }
  return tum;
}

/** A sheet part of the given rows of `<c>` element texts. */
export function sayfaXml(satirlar: readonly string[]): string {
  return `<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>${satirlar
    .map((s, i) => `<row r="${i + 1}">${s}</row>`)
    .join('')}</sheetData></worksheet>`;
}
