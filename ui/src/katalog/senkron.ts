// The main window's metadata synchronisation: the routine every starting point calls, the
// progress the back end reports, the tree version the object views are keyed by, the periodic
// timer and the store's health check at first start. The rules themselves are in senkronDenetimi.
import { komutCagir } from '../api/komut';
import { olcumKaydet, senkronBaslat } from '../api/komutlar';
import { periyodikSenkronKur } from '../ayarlar/arkaUc';
import { ayarlar } from '../ayarlar/depo';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { sayiYaz } from '../dil/bicim';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { depoOlustur } from '../ortak/depo';
import {
  acikBaglantilarDegisti,
  acilistaSenkron,
  periyodikTikBaslatsinMi,
  senkronOlayiniIsle,
  type SenkronIlerleme,
} from './senkronDenetimi';

declare global {
  interface Window {
    /** How many syncs the periodic timer started in this page. */
    __periyodikSenkron?: number;
  }
}

/** Marks, for the life of the window, that the store's health check has run. */
export const DB_PING_ANAHTARI = 'tsvdl-db-ping';

type Seviye = 'bilgi' | 'uyari' | 'hata';

/** What the synchronisation needs from the outside world; tests give their own. */
export interface SenkronOrtami {
  baslat(ad: string): Promise<unknown>;
  dbPing(): Promise<unknown>;
  mesaj(metin: string, seviye?: Seviye): void;
  olcum(olay: string, sureMs: number, detay: string): void;
  otomatikSenkron(): boolean;
  ilerlemeYay(ilerleme: SenkronIlerleme | null): void;
  periyodikSay(): void;
  depo: Pick<Storage, 'getItem' | 'setItem'> | null;
}

function gercekOrtam(): SenkronOrtami {
  return {
    baslat: senkronBaslat,
    dbPing: () => komutCagir('db_ping'),
    mesaj: mesajEkle,
    olcum: (olay, ms, detay) => void olcumKaydet(olay, ms, detay).catch(() => undefined),
    otomatikSenkron: () => ayarlar().otomatikSenkron,
    ilerlemeYay: (ilerleme) => sayfaOlayiYay('tsvdl-senkron', ilerleme),
    periyodikSay: () => {
      window.__periyodikSenkron = (window.__periyodikSenkron ?? 0) + 1;
    },
    depo: globalThis.sessionStorage ?? null,
  };
}

function sayi(deger: unknown): number {
  return typeof deger === 'number' && Number.isFinite(deger) ? deger : 0;
}

export type SenkronYoneticisi = ReturnType<typeof senkronYoneticisiOlustur>;

export function senkronYoneticisiOlustur(ortam: SenkronOrtami = gercekOrtam()) {
  const ilerleme = depoOlustur<SenkronIlerleme | null>(null);
  const agacSurumu = depoOlustur(0);
  let pingYapildi = false;

  function ilerlemeAyarla(yeni: SenkronIlerleme | null): void {
    if (yeni === ilerleme.al()) return;
    ilerleme.ayarla(yeni);
    ortam.ilerlemeYay(yeni);
  }

  /** Syncs one connection's catalogue and says how it went; never throws. */
  async function metadataSenkronla(ad: string): Promise<boolean> {
    ortam.mesaj(cevir('mesaj.senkron-basladi'), 'bilgi');
    try {
      const y = (await ortam.baslat(ad)) as { obje?: unknown; sureMs?: unknown } | null;
      const obje = sayi(y?.obje);
      const sureMs = sayi(y?.sureMs);
      const saniye = sayiYaz(sureMs / 1000, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
      ortam.mesaj(cevir('mesaj.senkron-bitti', sayiYaz(obje), saniye), 'bilgi');
      ortam.olcum('senkron_ui', sureMs, `obje=${obje}`);
      agacSurumu.ayarla(agacSurumu.al() + 1);
      return true;
    } catch (e) {
      ortam.mesaj(cevir('mesaj.senkron-hatasi', hataMetni(e)), 'hata');
      return false;
    }
  }

  /** After the main window opened a connection. */
  function baglandi(ad: string): void {
    const karar = acilistaSenkron(ad, ortam.otomatikSenkron());
    if (karar.tur === 'senkronla') void metadataSenkronla(karar.baglanti);
    else ortam.mesaj(cevir(karar.anahtar), 'bilgi');
  }

  /** One `senkron` event of the back end. */
  function olay(yuk: unknown): void {
    if (typeof yuk !== 'object' || yuk === null) return;
    const o = yuk as { alinan?: unknown; toplam?: unknown; baglanti?: unknown; bitti?: unknown };
    ilerlemeAyarla(
      senkronOlayiniIsle(ilerleme.al(), {
        alinan: sayi(o.alinan),
        toplam: sayi(o.toplam),
        baglanti: typeof o.baglanti === 'string' ? o.baglanti : undefined,
        bitti: o.bitti === true,
      }),
    );
  }

  function acikDegisti(acik: readonly string[]): void {
    ilerlemeAyarla(acikBaglantilarDegisti(ilerleme.al(), acik));
  }

  /** The timer for the active connection; returns what stops it. */
  function periyodikKur(aktif: string | null, dakika: number): () => void {
    return periyodikSenkronKur(
      aktif,
      dakika,
      (ad) => {
        ortam.periyodikSay();
        void metadataSenkronla(ad);
      },
      () => !periyodikTikBaslatsinMi(ilerleme.al()),
    );
  }

  /** The local store's health check, once per window: a reload does not run it again. */
  async function ilkAcilisPing(): Promise<void> {
    if (pingYapildi) return;
    pingYapildi = true;
    try {
      if (ortam.depo?.getItem(DB_PING_ANAHTARI)) return;
      ortam.depo?.setItem(DB_PING_ANAHTARI, '1');
    } catch {
      // without the window's storage it runs on every start of the view
    }
    try {
      await ortam.dbPing();
      ortam.olcum('db_ping_acilis', 0, 'otomatik duman testi tamam');
    } catch (e) {
      ortam.mesaj(`db_ping: ${hataMetni(e)}`, 'hata');
    }
  }

  return { ilerleme, agacSurumu, metadataSenkronla, baglandi, olay, acikDegisti, periyodikKur, ilkAcilisPing };
}

let ortak: SenkronYoneticisi | null = null;

/** The main window's one synchronisation controller. */
export function senkronYoneticisi(): SenkronYoneticisi {
  ortak ??= senkronYoneticisiOlustur();
  return ortak;
}

/** The main window's synchronisation routine, as the views call it. */
export function metadataSenkronla(ad: string): Promise<boolean> {
  return senkronYoneticisi().metadataSenkronla(ad);
}
