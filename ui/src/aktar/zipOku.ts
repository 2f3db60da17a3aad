// A ZIP reader for workbooks: the central directory, stored and deflated entries. Every offset
// and length is checked against the file's size before it is read, and an inflated entry may
// not grow past the size its directory record states, so a crafted file fails with an error
// instead of reading outside the buffer or filling the page's memory.
//
// The web engine we ship has the 'gzip' decompression stream but not 'deflate-raw', so a
// deflated entry is wrapped as a one-member gzip file (a fixed header, the raw data, then the
// CRC-32 and size from the directory record) and inflated by the 'gzip' stream. A corrupt
// entry then fails with the decompressor's own error, its CRC check included.

export interface ZipGirdisi {
  ad: string;
  yontem: number;
  crc: number;
  sikistirilmis: number;
  boyut: number;
  yerelBaslik: number;
}

const EOCD_IMZA = 0x06054b50;
const MERKEZ_IMZA = 0x02014b50;
const YEREL_IMZA = 0x04034b50;
const EOCD_BOY = 22;
const YORUM_AZAMI = 65536;

/** The largest entry inflated: far above any sheet the dialog can show, far below the page's memory. */
export const ZIP_AZAMI_GIRDI = 256 * 1024 * 1024;

/** The most bytes deflate makes of one byte of its stream (a run of one byte in full blocks). */
const DEFLATE_AZAMI_ORAN = 1032;

const GZIP_BASLIGI = new Uint8Array([0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 0xff]);

function u16(b: Uint8Array, i: number): number {
  return b[i] | (b[i + 1] << 8);
}
function u32(b: Uint8Array, i: number): number {
  return (b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24)) >>> 0;
}

const utf8 = new TextDecoder('utf-8');

export class ZipArsivi {
  private readonly girdiler = new Map<string, ZipGirdisi>();

  constructor(private readonly b: Uint8Array) {
    let eocd = -1;
    const alt = Math.max(0, b.length - EOCD_BOY - YORUM_AZAMI);
    for (let i = b.length - EOCD_BOY; i >= alt; i--) {
      if (u32(b, i) === EOCD_IMZA) {
        eocd = i;
        break;
      }
    }
    if (eocd < 0) throw new Error('zip: end of central directory not found');
    const sayi = u16(b, eocd + 10);
    let konum = u32(b, eocd + 16);
    for (let n = 0; n < sayi; n++) {
      if (konum + 46 > b.length || u32(b, konum) !== MERKEZ_IMZA) throw new Error('zip: bad central directory record');
      const adBoy = u16(b, konum + 28);
      const ekBoy = u16(b, konum + 30);
      const yorumBoy = u16(b, konum + 32);
      if (konum + 46 + adBoy > b.length) throw new Error('zip: bad central directory record');
      const ad = utf8.decode(b.subarray(konum + 46, konum + 46 + adBoy));
      // The first record of a name wins, as the reader looks entries up by name.
      if (!this.girdiler.has(ad)) {
        this.girdiler.set(ad, {
          ad,
          yontem: u16(b, konum + 10),
          crc: u32(b, konum + 16),
          sikistirilmis: u32(b, konum + 20),
          boyut: u32(b, konum + 24),
          yerelBaslik: u32(b, konum + 42),
        });
      }
      konum += 46 + adBoy + ekBoy + yorumBoy;
    }
  }

  var(ad: string): boolean {
    return this.girdiler.has(ad);
  }

  /** The entry's bytes, inflated; undefined when the archive has no entry of that name. */
  async oku(ad: string): Promise<Uint8Array | undefined> {
    const g = this.girdiler.get(ad);
    if (!g) return undefined;
    const b = this.b;
    const h = g.yerelBaslik;
    if (h + 30 > b.length || u32(b, h) !== YEREL_IMZA) throw new Error('zip: bad local header');
    const bas = h + 30 + u16(b, h + 26) + u16(b, h + 28);
    if (bas + g.sikistirilmis > b.length) throw new Error('zip: bad local header');
    const veri = b.subarray(bas, bas + g.sikistirilmis);
    if (g.yontem === 0) return veri;
    if (g.yontem !== 8) throw new Error(`zip: unsupported compression method (${g.yontem})`);
    if (g.boyut > ZIP_AZAMI_GIRDI) throw new Error(`zip: entry larger than ${ZIP_AZAMI_GIRDI >> 20} MB`);
    // Room for the inflated bytes is made before inflating: a size that its data cannot reach is
    // refused here rather than costing the page that much memory for a file of a few bytes.
    if (g.boyut > veri.length * DEFLATE_AZAMI_ORAN + 64) {
      throw new Error(`zip: entry states ${g.boyut} bytes, more than its ${veri.length} compressed bytes can hold`);
    }
    return sisir(veri, g.crc, g.boyut);
  }

  /** The entry as UTF-8 text. */
  async metin(ad: string): Promise<string | undefined> {
    const v = await this.oku(ad);
    return v === undefined ? undefined : utf8.decode(v);
  }
}

async function sisir(ham: Uint8Array, crc: number, boyut: number): Promise<Uint8Array> {
  const uye = new Uint8Array(GZIP_BASLIGI.length + ham.length + 8);
  uye.set(GZIP_BASLIGI, 0);
  uye.set(ham, GZIP_BASLIGI.length);
  const son = new DataView(uye.buffer, GZIP_BASLIGI.length + ham.length, 8);
  son.setUint32(0, crc, true);
  son.setUint32(4, boyut, true);
  const akis = new ReadableStream<Uint8Array>({
    start(d) {
      d.enqueue(uye);
      d.close();
    },
  }).pipeThrough(new DecompressionStream('gzip') as unknown as ReadableWritablePair<Uint8Array, Uint8Array>);
  const okuyucu = akis.getReader();
  const sonuc = new Uint8Array(boyut);
  let dolu = 0;
  for (;;) {
    const { done, value } = await okuyucu.read();
    if (done) break;
    if (dolu + value.length > boyut) {
      await okuyucu.cancel();
      throw new Error('zip: entry larger than its stated size');
    }
    sonuc.set(value, dolu);
    dolu += value.length;
  }
  return dolu === boyut ? sonuc : sonuc.subarray(0, dolu);
}
