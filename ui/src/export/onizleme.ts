// The DDL preview behind the export window: asked on request, then again 500 ms after the last
// change of what it depends on; a reply to an older request than the newest is dropped.
import { hataMetni } from '../hata/hataMetni';
import { GERCEK_ZAMANLAYICI, type Zamanlayici } from './sayim';

export const ONIZLEME_BEKLEMESI_MS = 500;

export interface OnizlemeYaniti {
  obje: { owner: string; ad: string; tip: string } | null;
  ddl: string;
}

export interface OnizlemeDurumu {
  /** Absent before the first request; the last reply, or an error with its explained text. */
  sonuc: OnizlemeYaniti | null;
  hata: string | null;
  yukleniyor: boolean;
  istendi: boolean;
  /** Raised by every reply, so the text view starts afresh. */
  surum: number;
}

export class OnizlemeDenetleyicisi {
  private istekNo = 0;
  private bekleyen: unknown = null;
  private durum: OnizlemeDurumu = { sonuc: null, hata: null, yukleniyor: false, istendi: false, surum: 0 };

  constructor(
    private readonly getir: (baglanti: string, ayarlar: unknown) => Promise<OnizlemeYaniti>,
    private readonly bildir: (d: OnizlemeDurumu) => void,
    private readonly zaman: Zamanlayici = GERCEK_ZAMANLAYICI,
  ) {}

  /** The button: asked now. */
  iste(baglanti: string, ayarlar: unknown): void {
    if (this.bekleyen !== null) this.zaman.iptal(this.bekleyen);
    this.bekleyen = null;
    const no = ++this.istekNo;
    this.yaz({ ...this.durum, yukleniyor: true, istendi: true });
    this.getir(baglanti, ayarlar).then(
      (sonuc) => no === this.istekNo && this.yaz({ sonuc, hata: null, yukleniyor: false, istendi: true, surum: this.durum.surum + 1 }),
      (e: unknown) => no === this.istekNo && this.yaz({ sonuc: null, hata: hataMetni(e), yukleniyor: false, istendi: true, surum: this.durum.surum + 1 }),
    );
  }

  /** A change of the settings the preview follows: asked again after the pause, once asked at all. */
  degisti(baglanti: string, ayarlar: unknown): void {
    if (!this.durum.istendi) return;
    if (this.bekleyen !== null) this.zaman.iptal(this.bekleyen);
    this.bekleyen = this.zaman.kur(() => {
      this.bekleyen = null;
      this.iste(baglanti, ayarlar);
    }, ONIZLEME_BEKLEMESI_MS);
  }

  birak(): void {
    ++this.istekNo;
    if (this.bekleyen !== null) this.zaman.iptal(this.bekleyen);
    this.bekleyen = null;
  }

  private yaz(d: OnizlemeDurumu): void {
    this.durum = d;
    this.bildir(d);
  }
}
