// Named wrappers of the commands the UI calls. Arguments the caller leaves out travel as null.
import { komutCagir } from './komut';

export const nlsAyarla = (tarih: string, zaman: string) => komutCagir<null>('nls_ayarla', { tarih, zaman });

export const derlemeAyarla = (uyarilar: string, optimizasyon: number, plscope: string, debugBilgisi: boolean) =>
  komutCagir<null>('derleme_ayarla', { uyarilar, optimizasyon, plscope, debugBilgisi });

export const izlemeLisans = (acik: boolean) => komutCagir<unknown>('izleme_lisans', { acik });

export interface IzlemeDurumu {
  aktifler: { baglanti: string; backoff: boolean }[];
}

export const izlemeDurum = (baglanti: string | null = null) => komutCagir<IzlemeDurumu>('izleme_durum', { baglanti });

export const oracleRpc = <T = unknown>(metod: string, params: object) => komutCagir<T>('oracle_rpc', { metod, params });

/** native menu item id → accelerator text ("" = none). */
export const nativeKisayollariGuncelle = (harita: Record<string, string>) =>
  komutCagir<null>('native_kisayollari_guncelle', { harita });

export const olcumKaydet = (olay: string, sureMs: number, detay: string) =>
  komutCagir<unknown>('olcum_kaydet', { olay, sureMs, detay });

export const ekPencereAc = (etiket: string, istek: unknown) => komutCagir<null>('ek_pencere_ac', { etiket, istek });

/** The request stored for this window, or null. */
export const ekPencereBaslangic = () => komutCagir<unknown>('ek_pencere_baslangic');

export const senkronBaslat = (ad: string) => komutCagir<unknown>('senkron_baslat', { ad });

export interface IslemDurumu {
  islemli: string[];
  kopuk: string[];
}

const ISLEM_DURUMU_SURE_MS = 3000;

function metinListesi(deger: unknown): string[] {
  return Array.isArray(deger) ? deger.filter((x): x is string => typeof x === 'string') : [];
}

/**
 * Sessions (by name prefix) that hold an open transaction, and those found lost. Never fails
 * and never waits more than 3 s: a question about what could be lost must not block the user.
 */
export function islemDurumu(onek: string): Promise<IslemDurumu> {
  const bos: IslemDurumu = { islemli: [], kopuk: [] };
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<IslemDurumu>((coz) => {
    zamanlayici = setTimeout(() => coz(bos), ISLEM_DURUMU_SURE_MS);
  });
  const cagri = komutCagir<unknown>('islemli_oturumlar', { onek }).then(
    (sonuc) => {
      const s = (typeof sonuc === 'object' && sonuc !== null ? sonuc : {}) as Record<string, unknown>;
      return { islemli: metinListesi(s.islemli), kopuk: metinListesi(s.kopuk) };
    },
    () => bos,
  );
  return Promise.race([cagri, sure]).finally(() => clearTimeout(zamanlayici));
}

export const islemliOturumlar = (onek: string) => islemDurumu(onek).then((d) => d.islemli);
