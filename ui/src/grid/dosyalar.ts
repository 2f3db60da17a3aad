// Saving a cell's value to a file and reading a truncated binary value in full.
import { komut, oracleRpc } from '../api/komutlar';
import { hexTaban64, type IkiliDeger } from './hucre';

export interface KaydedilenDosya {
  ad: string;
  yol: string;
}

/** Shows a save dialog and writes the text; null when the user cancels. */
export function metniKaydet(icerik: string, onerilenAd: string): Promise<KaydedilenDosya | null> {
  return komut<'dosya_kaydet', KaydedilenDosya | null>('dosya_kaydet', { icerik, yol: null, onerilenAd });
}

/** Bytes as Base64, in steps that keep each intermediate string small. */
export function baytlarTaban64(b: Uint8Array): string {
  let s = '';
  for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
  return btoa(s);
}

// What one call carries: a file of any size goes in calls of this many bytes, so no string of the
// page (the bytes' Base64 included) grows with the file.
export const CAGRI_BAYTI = 4 * 1024 * 1024;

/** The pieces re-cut into runs of at most `boy` bytes, in order; a piece longer than that is split. */
export function cagriParcalari(parcalar: readonly Uint8Array[], boy: number): Uint8Array[][] {
  const gruplar: Uint8Array[][] = [];
  let grup: Uint8Array[] = [];
  let dolu = 0;
  for (const p of parcalar) {
    for (let o = 0; o < p.length; ) {
      const al = Math.min(boy - dolu, p.length - o);
      grup.push(p.subarray(o, o + al));
      dolu += al;
      o += al;
      if (dolu === boy) {
        gruplar.push(grup);
        grup = [];
        dolu = 0;
      }
    }
  }
  if (dolu > 0) gruplar.push(grup);
  return gruplar;
}

function tekParca(grup: readonly Uint8Array[]): Uint8Array {
  if (grup.length === 1) return grup[0];
  const b = new Uint8Array(grup.reduce((t, p) => t + p.length, 0));
  let o = 0;
  for (const p of grup) {
    b.set(p, o);
    o += p.length;
  }
  return b;
}

/**
 * Shows a save dialog and writes the bytes given as pieces, a call of at most `cagriBayti` bytes at
 * a time; the file is put in place only once every piece is written, so a failure leaves a file
 * that was there as it was. Null when the user cancels.
 */
export async function parcaliKaydet(
  parcalar: readonly Uint8Array[],
  onerilenAd: string,
  cagriBayti = CAGRI_BAYTI,
): Promise<KaydedilenDosya | null> {
  const acilan = await komut<'dosya_parcali_ac', (KaydedilenDosya & { no: number }) | null>('dosya_parcali_ac', { onerilenAd });
  if (!acilan) return null;
  try {
    for (const grup of cagriParcalari(parcalar, cagriBayti)) {
      await komut<'dosya_parcali_yaz', null>('dosya_parcali_yaz', { no: acilan.no, parcaB64: baytlarTaban64(tekParca(grup)) });
    }
    return await komut<'dosya_parcali_bitir', KaydedilenDosya>('dosya_parcali_bitir', { no: acilan.no });
  } catch (e) {
    await komut<'dosya_parcali_iptal', null>('dosya_parcali_iptal', { no: acilan.no }).catch(() => undefined);
    throw e;
  }
}

export function ikiliKaydet(icerikB64: string, onerilenAd: string): Promise<KaydedilenDosya | null> {
  return komut<'dosya_kaydet_ikili', KaydedilenDosya | null>('dosya_kaydet_ikili', { icerikB64, onerilenAd });
}

/** The whole value in Base64: as delivered, else read by its token, else the bytes at hand. */
export async function ikiliTamami(d: IkiliDeger): Promise<string> {
  if (typeof d.taban64 === 'string') return d.taban64;
  if (typeof d.token === 'string') {
    const r = await oracleRpc<{ taban64?: unknown }>('ikiliTamOku', { token: d.token });
    if (typeof r?.taban64 !== 'string') throw new Error('ikiliTamOku');
    return r.taban64;
  }
  if (d.kesildi) throw new Error('ikiliTamOku');
  return hexTaban64(d.hex);
}
