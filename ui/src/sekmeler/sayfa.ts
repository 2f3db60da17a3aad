// The window's one tab area, wired to the real program: the handle other views use to open a
// worksheet with a text.
import { wsCommit, wsKapat, wsPencereAc, wsRollback } from '../api/komutlar';
import { cekirdekAl } from '../api/olay';
import { kisayolHaritasi } from '../ayarlar/kisayollar';
import { baglantiYoneticisi } from '../baglanti/anaDurum';
import { onaySor } from '../baglanti/onay';
import { bildirimGoster } from '../durum/bildirimler';
import { mesajEkle } from '../durum/mesajlar';
import { yerImleriTemizle } from '../editor/yerImleri';
import { hataMetni } from '../hata/hataMetni';
import { kaliciDepo } from '../ortak/kaliciDepo';
import { kisayolGoster } from '../kisayol/kayit';
import { aktifWorksheet } from '../worksheet/aktifWorksheet';
import { islemDurumuKesin } from '../worksheet/ortam';
import { kaynakTaslaginiSil } from '../kaynak';
import { bolmedekiEditoreGit, bolmedekiSatir } from './editoreGit';
import { sekmeYoneticisiOlustur, type SekmeOrtami, type SekmeYoneticisi } from './yonetici';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** Asks for the open tabs to be written now (before the page reloads itself). */
    'tsvdl-kalici-bosalt': null;
  }
}

export function gercekSekmeOrtami(): SekmeOrtami {
  return {
    islemli: (onek) => islemDurumuKesin(onek).then((c) => c?.islemli ?? null),
    sor: onaySor,
    mesaj: mesajEkle,
    bildir: (metin, eylem) => void bildirimGoster({ seviye: 'bilgi', metin, eylem }),
    wsKapat,
    wsCommit,
    wsRollback,
    yerImleriniSil: (anahtar) => void yerImleriTemizle(anahtar),
    aktifBaglanti: () => {
      const d = baglantiYoneticisi().al();
      return d.aktif && d.acik.includes(d.aktif) ? d.aktif : null;
    },
    geriAcKisayolu: () => {
      const kombo = kisayolHaritasi().sekmeGeriAc;
      return kombo ? kisayolGoster(kombo) : '';
    },
    depo: kaliciDepo(),
    zamanla: (f, ms) => {
      const z = setTimeout(f, ms);
      return () => clearTimeout(z);
    },
    simdi: () => Date.now(),
    hataMetni,
    wsPencereAc,
    yay: (ad, yuk) => void cekirdekAl().then((c) => c.emit(ad, yuk)).catch(() => undefined),
    satiraGit: (satir) => aktifWorksheet()?.satiraGit(satir),
    baglantiDurumu: () => {
      const d = baglantiYoneticisi().al();
      return { acikBaglantilar: d.acik, kimlikler: { ...d.kimlikler } as Record<string, { kul?: string; db?: string }> };
    },
    taslakSil: (s) => {
      if (globalThis.localStorage) kaynakTaslaginiSil(globalThis.localStorage, s.kaynak, s.baglanti ?? null);
    },
    sekmeSatiri: bolmedekiSatir,
    editoreGit: (id, satir) => void bolmedekiEditoreGit(id, satir),
  };
}

let ortak: SekmeYoneticisi | null = null;

/** The page's tab area (made on first use). */
export function sekmeYoneticisi(): SekmeYoneticisi {
  ortak ??= sekmeYoneticisiOlustur(gercekSekmeOrtami());
  return ortak;
}

/** Opens a new worksheet tab with the text; without a connection it takes the window's active one. */
export function worksheetAc(istek: { metin: string; baglanti?: string | null; baslik?: string }): void {
  sekmeYoneticisi().worksheetAc({ metin: istek.metin, baglanti: istek.baglanti, baslik: istek.baslik });
}
