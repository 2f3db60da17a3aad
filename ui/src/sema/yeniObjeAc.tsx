// Opening a new object of a kind, from the top bar's menu or the tree: on the active connection,
// for the given owner or the session user, with the owners to choose from. Tables, sequences,
// indexes and triggers go to their own dialogs; every other kind to the wizard.
import { AGAC_KOMUTLARI } from '../agac/agacKomutlari';
import { baglantiYoneticisi } from '../baglanti/anaDurum';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { cevir } from '../dil/cevir';
import { sonradanDiyalog } from '../ortak/sonradan';
import { diyalogHazirla, indeksDiyalogunuAc, sayfadaAc, sequenceDiyalogunuAc, tabloDiyalogunuAc, tetikleyiciDiyalogunuAc } from './acicilar';
import type { SihirbazKomutlari, YeniObjeSihirbaziGirdisi } from './YeniObjeSihirbazi';
import { oturumKullanicisiBul, ownerSecenekleri, turBilgisi, type YeniObjeTuru } from './yeniObje';
import type { Saat } from './uzunIslem';

export interface YeniObjeOrtami {
  mesaj(metin: string): void;
  /** Opens an object in the main window: a new source, a new table's description. */
  objeAc(owner: string, tip: string, ad: string): void;
  /** Stand-ins for tests; the page's connection state and the catalogue's owners otherwise. */
  durum?(): BaglantiDurumu;
  katalogOwnerlari?(baglanti: string): Promise<string[]>;
  komutlar?: SihirbazKomutlari;
  saat?: Saat;
}

// The wizard comes in a chunk of its own the first time it opens.
const YeniObjeSihirbazi = sonradanDiyalog<YeniObjeSihirbaziGirdisi>(
  () => import('./YeniObjeSihirbazi').then((m) => m.YeniObjeSihirbazi),
  (g) => g.kapat,
);

const katalogOwnerlari = async (baglanti: string) => (await AGAC_KOMUTLARI.ownerlar(baglanti)).map((o) => o.owner);

/**
 * Opens the dialog of a kind. Without an active connection it only says so. Answers once the
 * dialog is open (the catalogue's owners are read first; a catalogue that cannot be read offers
 * the default owner and the session user alone).
 */
export async function yeniObjeAc(tur: YeniObjeTuru, owner: string | null | undefined, o: YeniObjeOrtami): Promise<void> {
  const d = (o.durum ?? (() => baglantiYoneticisi().al()))();
  const baglanti = d.aktif !== null && d.acik.includes(d.aktif) ? d.aktif : null;
  const bilgi = turBilgisi(tur);
  if (baglanti === null || !bilgi) {
    if (baglanti === null) o.mesaj(cevir('yeni.baglanti-gerekli'));
    return;
  }
  const tanim = d.tanimlar.find((t) => t.ad === baglanti);
  const prodMu = tanim?.tip === 'prod';
  const oturum = oturumKullanicisiBul(d.kimlikler[baglanti]?.kul, tanim?.kullanici);
  const varsayilan = owner || oturum;
  const katalog = await (o.katalogOwnerlari ?? katalogOwnerlari)(baglanti).catch(() => [] as string[]);
  const ownerlar = ownerSecenekleri(varsayilan, oturum, katalog);
  // the dialog's chunk, so that it is on the page when this answers
  await (bilgi.yer === 'sihirbaz' ? YeniObjeSihirbazi.yukle().catch(() => undefined) : diyalogHazirla(bilgi.yer));
  const ortak = { baglanti, prodMu, ownerlar, tamam: o.mesaj };
  // the table dialogs take the owner when they open: choosing another opens them again for it
  const yenidenAcilan = (ac: (ow: string, degisti: (x: string) => void) => () => void) => {
    let kapat: () => void = () => undefined;
    const yeniden = (ow: string) => {
      kapat();
      kapat = ac(ow, yeniden);
    };
    yeniden(varsayilan);
  };
  switch (bilgi.yer) {
    case 'tablo':
      return yenidenAcilan((ow, degisti) => tabloDiyalogunuAc({ ...ortak, owner: ow, ownerDegisti: degisti, tabloAc: (x, ad) => o.objeAc(x, 'TABLE', ad) }));
    case 'sequence':
      return yenidenAcilan((ow, degisti) => sequenceDiyalogunuAc({ ...ortak, owner: ow, ownerDegisti: degisti, kaynakAc: o.objeAc }));
    case 'indeks':
      return yenidenAcilan((ow, degisti) => indeksDiyalogunuAc({ ...ortak, owner: ow, ownerDegisti: degisti }));
    case 'tetikleyici':
      return yenidenAcilan((ow, degisti) => tetikleyiciDiyalogunuAc({ ...ortak, owner: ow, ownerDegisti: degisti, kaynakAc: o.objeAc }));
    case 'sihirbaz':
      sayfadaAc((kapat) => (
        <YeniObjeSihirbazi
          tur={tur}
          baglanti={baglanti}
          prodMu={prodMu}
          ownerlar={ownerlar}
          varsayilanOwner={varsayilan}
          oturumKullanicisi={oturum}
          kapat={kapat}
          olustu={(mesaj, kaynak) => {
            o.mesaj(mesaj);
            if (kaynak) o.objeAc(kaynak.owner, kaynak.tip, kaynak.ad);
          }}
          komutlar={o.komutlar}
          saat={o.saat}
        />
      ));
  }
}
