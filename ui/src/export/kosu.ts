// A schema export run as the window follows it: the figures of the run panel derived from the
// status, the status polled every 300 ms while the panel is shown, and the sequence that starts a
// run (folder, conflict question, start, first status).
import type { CakismaBilgisi, KosuOzeti } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import type { ExportAyarlari } from './ayarlar';
import { GERCEK_ZAMANLAYICI, type Zamanlayici } from './sayim';

export const DURUM_ARALIGI_MS = 300;

/** Running jobs with an expected row count, each counted at most 0.99 of a job. */
export function kismiIlerleme(o: KosuOzeti): number {
  let k = 0;
  for (const s of o.satirlar) if (s.durum === 'kosuyor' && s.tahmini > 0) k += Math.min(0.99, s.satir / s.tahmini);
  return k;
}

/** 0 for an empty run; at most 99 until the run has ended. */
export function yuzde(o: KosuOzeti): number {
  if (o.toplam === 0) return 0;
  const y = Math.round(((o.biten + kismiIlerleme(o)) / o.toplam) * 100);
  return Math.min(o.bitti ? 100 : 99, y);
}

/** Milliseconds left, from the pace of this run's own work (jobs skipped from an earlier run do not count). */
export function kalanMs(o: KosuOzeti): number | null {
  const k = kismiIlerleme(o);
  const yapilan = o.biten - o.atlanan + k;
  if (o.bitti || yapilan <= 0 || o.biten >= o.toplam) return null;
  return (o.sureMs / yapilan) * (o.toplam - o.biten - k);
}

export function baytYaz(b: number): string {
  if (b >= 1_000_000) return `${(b / 1_000_000).toFixed(1)} MB`;
  if (b >= 1_000) return `${(b / 1_000).toFixed(0)} KB`;
  return `${b} B`;
}

/** Whole minutes (past 59 too), ":" and two-digit seconds. */
export function sureMetni(ms: number): string {
  const s = Math.floor(ms / 1000);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

export function hizlar(o: KosuOzeti): { satir: string; bayt: string } {
  if (o.sureMs <= 0) return { satir: '—', bayt: '—' };
  const sn = o.sureMs / 1000;
  return { satir: sayiYaz(Math.round(o.satir / sn)), bayt: baytYaz(Math.round(o.bayt / sn)) };
}

const ISARETLER: Record<string, string> = { bos: 'exp.not-bos', 'mevcut, atlandi': 'exp.not-mevcut', iptal: 'exp.not-iptal' };

/**
 * A back-end text as the panel shows it: the marker and SQL offset an error text may carry
 * (U+001F and what follows it up to a blank or ";") and every other control character left out,
 * and the run's own marker notes ("bos", "mevcut, atlandi", "csv: mevcut, atlandi", "iptal") in
 * words; notes joined by "; " stay joined so.
 */
export function notMetni(metin: string): string {
  // eslint-disable-next-line no-control-regex
  const temiz = metin.replace(/\u001f[^\s;]*/g, '').replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g, '');
  return temiz
    .split('; ')
    .map((p) => {
      const ana = ISARETLER[p];
      if (ana) return cevir(ana);
      const m = /^([^:]+): mevcut, atlandi$/.exec(p);
      return m ? `${m[1]}: ${cevir('exp.not-mevcut')}` : p;
    })
    .join('; ');
}

/** The status, asked once at once and then every 300 ms until stopped. */
export class DurumIzleyici {
  private zamanlayici: unknown = null;
  private calisiyor = false;
  private no = 0;

  constructor(
    private readonly getir: () => Promise<KosuOzeti | null>,
    private readonly bildir: (o: KosuOzeti) => void,
    private readonly zaman: Zamanlayici = GERCEK_ZAMANLAYICI,
  ) {}

  baslat(): void {
    this.dur();
    this.calisiyor = true;
    this.sor(++this.no);
  }

  /** One request now, without polling (the view's creation). */
  birKez(): void {
    const no = this.no;
    this.getir().then(
      (o) => {
        if (o && no === this.no) this.bildir(o);
      },
      () => undefined,
    );
  }

  dur(): void {
    this.calisiyor = false;
    ++this.no;
    if (this.zamanlayici !== null) this.zaman.iptal(this.zamanlayici);
    this.zamanlayici = null;
  }

  private sor(no: number): void {
    this.getir().then(
      (o) => {
        if (no !== this.no) return;
        if (o) this.bildir(o);
        this.sonraki(no);
      },
      () => {
        if (no === this.no) this.sonraki(no);
      },
    );
  }

  private sonraki(no: number): void {
    if (!this.calisiyor) return;
    this.zamanlayici = this.zaman.kur(() => {
      this.zamanlayici = null;
      if (no === this.no) this.sor(no);
    }, DURUM_ARALIGI_MS);
  }
}

export type CakismaSecimi = 'numarala' | 'atla' | 'uzerine';

export interface BaslatmaBaglami {
  baglanti: string;
  ayar: ExportAyarlari;
  dizinSec: () => Promise<string | null>;
  cakisma: (baglanti: string, ayarlar: ExportAyarlari) => Promise<CakismaBilgisi>;
  baslat: (baglanti: string, ayarlar: ExportAyarlari, devamDizini: string | null) => Promise<{ dizin: string }>;
  /** The automatic profile, with the settings before a conflict choice. */
  profilKaydet: (a: ExportAyarlari) => void;
}

export type BaslatmaSonucu =
  | { tur: 'dizin-yok' }
  | { tur: 'dizin'; ayar: ExportAyarlari }
  | { tur: 'cakisma'; bilgi: CakismaBilgisi; ayar: ExportAyarlari }
  | { tur: 'basladi'; dizin: string }
  | { tur: 'hata'; metin: string };

/** The window's own messages for the start's four codes; any other text unchanged. */
export function baslatmaHatasi(e: unknown): string {
  const ham = (typeof e === 'string' ? e : e instanceof Error ? e.message : '').trim();
  const kodlar: Record<string, string> = {
    'dizin-yok': 'exp.dizin-yok-uyari',
    'kosu-suruyor': 'exp.kosu-suruyor',
    'plan-bos': 'exp.plan-bos',
    'indeks-yok': 'exp.indeks-yok',
  };
  return kodlar[ham] ? cevir(kodlar[ham]) : hataMetni(e);
}

/**
 * The start: a blank output folder is asked for first; a new run that would ask about existing
 * files runs the conflict check and stops at the question when files exist; a conflict choice
 * starts with `mevcutDosya` replaced, while the automatic profile keeps the settings as they were.
 * `secim` comes with the settings the question was asked for.
 */
export async function kosuBaslat(b: BaslatmaBaglami, devamDizini: string | null, secim?: { secim: CakismaSecimi; ayar: ExportAyarlari }): Promise<BaslatmaSonucu[]> {
  const olaylar: BaslatmaSonucu[] = [];
  let ayar = secim ? secim.ayar : b.ayar;
  if (ayar.cikti.dizin.trim() === '') {
    let secilen: string | null = null;
    try {
      secilen = await b.dizinSec();
    } catch {
      secilen = null;
    }
    if (!secilen) return [{ tur: 'dizin-yok' }];
    ayar = { ...ayar, cikti: { ...ayar.cikti, dizin: secilen } };
    olaylar.push({ tur: 'dizin', ayar });
  }
  if (!devamDizini && !secim && ayar.cikti.mevcutDosya === 'sor') {
    let bilgi: CakismaBilgisi;
    try {
      bilgi = await b.cakisma(b.baglanti, ayar);
    } catch (e) {
      // A check that failed says nothing of the files: starting would write over them unasked.
      return [...olaylar, { tur: 'hata', metin: baslatmaHatasi(e) }];
    }
    if (bilgi.sayi > 0) return [...olaylar, { tur: 'cakisma', bilgi, ayar }];
  }
  const gonderilen = secim ? { ...ayar, cikti: { ...ayar.cikti, mevcutDosya: secim.secim } } : ayar;
  try {
    const r = await b.baslat(b.baglanti, gonderilen, devamDizini);
    b.profilKaydet(ayar);
    return [...olaylar, { tur: 'basladi', dizin: r.dizin }];
  } catch (e) {
    return [...olaylar, { tur: 'hata', metin: baslatmaHatasi(e) }];
  }
}

/** The question's message: the count, the folder, the samples and "…" when there are more. */
export function cakismaMesaji(c: CakismaBilgisi): string {
  const satirlar = [cevir('exp.cakisma-mesaj', sayiYaz(c.sayi), c.dizin), '', ...c.ornekler];
  if (c.sayi > c.ornekler.length) satirlar.push('…');
  return satirlar.join('\n');
}
