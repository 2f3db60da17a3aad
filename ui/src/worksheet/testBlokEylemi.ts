// The test-block actions: from the worksheet editor's word (with the dotted prefix before it)
// and from an object of the tree, the block that calls the unit, ready for a new worksheet.
import { kaynakGetir, tanimBul } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { etkinDil } from '../ayarlar/etkinDil';
import { editorMetniCevirici } from '../editor/editorMetinleri';
import { testBloguOlustur } from '../editor/testBlogu';
import { hataMetni } from '../hata/hataMetni';

export type TestBlokSonucu = { tur: 'blok'; metin: string; baslik: string } | { tur: 'mesaj'; metin: string };

const mesaj = (metin: string): TestBlokSonucu => ({ tur: 'mesaj', metin });

/** The block for the word under the worksheet's cursor; undefined for an empty word. */
export async function worksheetTestBlogu(kelime: string, onek: string, baglanti: string | null): Promise<TestBlokSonucu | undefined> {
  if (kelime === '') return undefined;
  if (!baglanti) return mesaj(cevir('ws.arka-plan-baglanti'));
  const parcalar = onek
    .split('.')
    .map((p) => p.replace(/"/g, ''))
    .filter((p) => p !== '');
  const paketli = parcalar.length > 0;
  const aranan = (paketli ? parcalar[parcalar.length - 1] : kelime).toUpperCase();
  try {
    const adaylar = await tanimBul(baglanti, aranan);
    const aday = paketli
      ? adaylar.find((a) => a.tip === 'PACKAGE' || a.tip === 'PACKAGE BODY')
      : adaylar.find((a) => a.tip === 'PROCEDURE' || a.tip === 'FUNCTION');
    if (!aday) return mesaj(cevir('kaynak.imza-yok', kelime));
    const kaynak = await kaynakGetir(baglanti, aday.owner, paketli ? 'PACKAGE' : aday.tip, aday.ad);
    const cagri = paketli ? `${aday.owner}.${aday.ad}` : aday.owner;
    const blok = testBloguOlustur(kaynak?.icerik ?? '', cagri, kelime, editorMetniCevirici(etkinDil()));
    if (blok === undefined) return mesaj(cevir('kaynak.imza-yok', kelime));
    return { tur: 'blok', metin: blok, baslik: cevir('kaynak.test-baslik', kelime) };
  } catch (e) {
    return mesaj(hataMetni(e));
  }
}

/** The block for a procedure or function of the object tree. */
export async function agacTestBlogu(baglanti: string | null, owner: string, tip: string, ad: string): Promise<TestBlokSonucu> {
  try {
    const kaynak = await kaynakGetir(baglanti, owner, tip, ad);
    const blok = testBloguOlustur(kaynak?.icerik ?? '', owner, ad, editorMetniCevirici(etkinDil()));
    if (blok === undefined) return mesaj(cevir('kaynak.imza-yok', ad));
    return { tur: 'blok', metin: blok, baslik: cevir('kaynak.test-baslik', ad) };
  } catch (e) {
    return mesaj(hataMetni(e));
  }
}
