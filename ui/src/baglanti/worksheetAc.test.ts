// @vitest-environment jsdom
// A worksheet opened on a connection from the left panel: connect first, a worksheet only once
// the connection is open.
import { beforeEach, describe, expect, it } from 'vitest';
import { baglantiYoneticisiOlustur, type BaglantiOrtami } from './anaDurum';
import { baglantidaWorksheetAc } from './SolPanel';
import type { BaglantiTanim } from './tanim';

const t = (ad: string, tip: string): BaglantiTanim => ({ ad, host: 'h', port: 1521, servis: 'S', kullanici: 'u', tip, baglanti_turu: 'servis' });

interface Durum {
  ne: string;
  tanim: BaglantiTanim;
  /** the back end's answer to the logon: an error text, or null for success */
  girisHatasi: string | null;
  /** the answer to a confirmation, when one is asked */
  onay: 'baglan' | null;
  zatenAcik: boolean;
  beklenen: { worksheet: number; girisler: number; hata: boolean; acik: boolean };
}

async function kur(d: Durum) {
  const girisler: string[] = [];
  const ortam: BaglantiOrtami = {
    liste: async () => [d.tanim],
    ac: async (ad) => {
      girisler.push(ad);
      if (d.girisHatasi !== null) throw new Error(d.girisHatasi);
      return null;
    },
    kapat: async () => undefined,
    kaydet: async () => undefined,
    sil: async () => [],
    islemliSay: async () => 0,
    sekmeSay: () => 0,
    pencereAc: async () => undefined,
    acikYay: () => undefined,
    aktifYay: () => undefined,
    sor: async <T extends string>() => d.onay as T | null,
    mesaj: () => undefined,
    olcum: () => undefined,
    senkron: () => undefined,
    simdi: () => 0,
    depo: localStorage,
  };
  const y = baglantiYoneticisiOlustur(ortam);
  await y.yukle();
  if (d.zatenAcik) await y.baglan(d.tanim.ad);
  girisler.length = 0;
  return { y, girisler };
}

beforeEach(() => localStorage.clear());

describe('a worksheet opened on a connection', () => {
  it.each<Durum>([
    { ne: 'a closed connection connects, then the worksheet opens', tanim: t('A', 'dev'), girisHatasi: null, onay: null, zatenAcik: false, beklenen: { worksheet: 1, girisler: 1, hata: false, acik: true } },
    { ne: 'an open connection opens the worksheet without a second logon', tanim: t('A', 'dev'), girisHatasi: null, onay: 'baglan', zatenAcik: true, beklenen: { worksheet: 1, girisler: 0, hata: false, acik: true } },
    { ne: 'a failed logon opens no worksheet and gives its error', tanim: t('A', 'dev'), girisHatasi: 'ORA-01017: invalid username/password', onay: null, zatenAcik: false, beklenen: { worksheet: 0, girisler: 1, hata: true, acik: false } },
    { ne: 'a PROD connection asks first: confirmed, it connects and opens', tanim: t('P', 'prod'), girisHatasi: null, onay: 'baglan', zatenAcik: false, beklenen: { worksheet: 1, girisler: 1, hata: false, acik: true } },
    { ne: 'a PROD connection declined: no logon, no worksheet', tanim: t('P', 'prod'), girisHatasi: null, onay: null, zatenAcik: false, beklenen: { worksheet: 0, girisler: 0, hata: true, acik: false } },
  ])('$ne', async (d) => {
    const { y, girisler } = await kur(d);
    let acilan = 0;
    const hata = await baglantidaWorksheetAc(d.tanim.ad, () => {
      // the new worksheet takes the active connection: it must already be this one
      expect(y.al().aktif).toBe(d.tanim.ad);
      acilan++;
    }, y);
    expect({ worksheet: acilan, girisler: girisler.length, hata: hata !== null, acik: y.al().acik.includes(d.tanim.ad) }).toEqual(d.beklenen);
  });
});
