// Saved connection definitions as the back end keeps them, and the commands that read and change
// them. Every window that works with connections goes through these wrappers.
import { komutCagir } from '../api/komut';
import paylasilan from '../api/paylasilan.json';

export interface BaglantiTanim {
  ad: string;
  host: string;
  port: number;
  servis: string;
  kullanici: string;
  tip: string;
  rol?: string;
  baglanti_turu?: string;
  tns_yol?: string | null;
  grup?: string | null;
}

/** The schema user a connection without a user logs on as. */
export const VARSAYILAN_KULLANICI: string = paylasilan.varsayilanKullanici;

export const VARSAYILAN_PORT = 1521;

/** A blank user replaced by the default schema user, as the back end does on every save. */
export function kullaniciDoldur(t: BaglantiTanim): BaglantiTanim {
  return t.kullanici.trim() === '' ? { ...t, kullanici: VARSAYILAN_KULLANICI } : t;
}

export interface KaydetSecenekleri {
  sifre?: string | null;
  eskiAd?: string | null;
  /** A definition that must not exist yet: the back end refuses a name already stored. */
  yeni?: boolean;
}

export const baglantiListesi = () => komutCagir<BaglantiTanim[]>('baglanti_listesi');

export const baglantiKaydet = (tanim: BaglantiTanim, { sifre = null, eskiAd = null, yeni }: KaydetSecenekleri = {}) =>
  komutCagir<BaglantiTanim[]>('baglanti_kaydet', { tanim, sifre, eskiAd, yeni: yeni ?? null });

export const baglantiSil = (ad: string) => komutCagir<BaglantiTanim[]>('baglanti_sil', { ad });

export interface BaglanYaniti {
  db?: { DB?: string; KUL?: string; SUNUCU?: string; SID?: string | number } | null;
  uyari?: string | null;
}

export const baglantiAc = (ad: string, yeniSifre: string | null) => komutCagir<BaglanYaniti | null>('baglanti_ac', { ad, yeniSifre });

export const baglantiKapat = (ad: string) => komutCagir<null>('baglanti_kapat', { ad });

export const baglantiTestEt = (tanim: BaglantiTanim, sifre: string | null) =>
  komutCagir<BaglanYaniti | null>('baglanti_test_et', { tanim, sifre });

export const baglantiSifreDegistir = (ad: string, eskiSifre: string, yeniSifre: string) =>
  komutCagir<null>('baglanti_sifre_degistir', { ad, eskiSifre, yeniSifre });

export interface TnsTakmaAdi {
  ad: string;
  ozet?: string;
}

export interface TnsYaniti {
  dosya?: string | null;
  girdiler: TnsTakmaAdi[];
}

export const tnsTakmaAdlar = (yol: string | null) => komutCagir<TnsYaniti>('tns_takma_adlar', { yol });

export const baglantiPencereAc = (istek: BaglantiPencereIstegi) => komutCagir<null>('baglanti_pencere_ac', { istek });

export interface BaglantiPencereIstegi {
  secim?: string | null;
  eylem?: 'cogalt' | null;
  hata?: string | null;
  acik?: string[];
}

/** Whether a definition is tagged as a production connection. */
export const prodMu = (t: Pick<BaglantiTanim, 'tip'> | undefined | null) => t?.tip === 'prod';

/** The target a confirmation names: user@ and the service, or host, port and service. */
export function hedefMetni(t: BaglantiTanim): string {
  const tur = t.baglanti_turu ?? 'servis';
  if (tur === 'tnsnames' || tur === 'ozel') return `${t.kullanici}@${t.servis}`;
  return `${t.kullanici}@${t.host}${t.port ? `:${t.port}` : ''}/${t.servis}`;
}
