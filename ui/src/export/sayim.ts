// The scope count behind the export window: asked 150 ms after the last change of the scope,
// after the page's own check of the "re:" pieces; an answer to an older request than the newest
// is dropped, so a slow reply never shows over a newer one.
import type { SayimSonucu } from '../api/komutlar';
import { desenHatasi, type KapsamAyar } from './ayarlar';

export const SAYIM_BEKLEMESI_MS = 150;

export interface SayimDurumu {
  sonuc: SayimSonucu | null;
  hata: string | null;
}

export interface Zamanlayici {
  kur(fn: () => void, ms: number): unknown;
  iptal(kimlik: unknown): void;
}

export const GERCEK_ZAMANLAYICI: Zamanlayici = {
  kur: (fn, ms) => setTimeout(fn, ms),
  iptal: (k) => clearTimeout(k as ReturnType<typeof setTimeout>),
};

export class SayimDenetleyicisi {
  private istekNo = 0;
  private bekleyen: unknown = null;
  private durum: SayimDurumu = { sonuc: null, hata: null };

  constructor(
    private readonly say: (baglanti: string, kapsam: KapsamAyar) => Promise<SayimSonucu>,
    private readonly bildir: (d: SayimDurumu) => void,
    private readonly zaman: Zamanlayici = GERCEK_ZAMANLAYICI,
  ) {}

  /** A change of the connection or the scope: a new request, asked after the pause. */
  degisti(baglanti: string, kapsam: KapsamAyar): void {
    const no = ++this.istekNo;
    if (this.bekleyen !== null) this.zaman.iptal(this.bekleyen);
    this.bekleyen = this.zaman.kur(() => {
      this.bekleyen = null;
      const hata = desenHatasi(kapsam.dahil) ?? desenHatasi(kapsam.haric);
      if (hata !== null) {
        this.yaz({ ...this.durum, hata });
        return;
      }
      this.say(baglanti, kapsam).then(
        (sonuc) => no === this.istekNo && this.yaz({ sonuc, hata: null }),
        (e: unknown) => no === this.istekNo && this.yaz({ ...this.durum, hata: e instanceof Error ? e.message : String(e) }),
      );
    }, SAYIM_BEKLEMESI_MS);
  }

  birak(): void {
    ++this.istekNo;
    if (this.bekleyen !== null) this.zaman.iptal(this.bekleyen);
    this.bekleyen = null;
  }

  private yaz(d: SayimDurumu): void {
    this.durum = d;
    this.bildir(d);
  }
}
