// The object tree's compile of one object: a batch compile of a list of one.
import { topluDerle } from '../api/komutlar';
import { hataMetni } from '../hata/hataMetni';
import { agacDerlemeMesaji } from './derlemeMantigi';

export async function agacDerle(
  baglanti: string,
  owner: string,
  tip: string,
  ad: string,
  mesaj: (metin: string) => void,
  derle: typeof topluDerle = topluDerle,
): Promise<void> {
  try {
    mesaj(agacDerlemeMesaji(owner, ad, await derle(baglanti, [{ owner, ad, tip }])));
  } catch (e) {
    mesaj(hataMetni(e));
  }
}
