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
