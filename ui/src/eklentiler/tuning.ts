// The rules of a plug-in's SQL tuning view, without React: impact levels, which findings are
// shown, the history kept per plug-in and connection, the feedback records and bodies, and how
// one event of the plug-in's channel changes the view's run state.

export type Etki = 'yuksek' | 'orta' | 'dusuk';

export interface Bulgu {
  kesinlik?: string;
  aile?: string;
  nerede?: string;
  neden?: string;
  eylem?: string;
}
export interface Karar {
  guven?: string;
  kaynak?: string;
  not?: string;
  bulgu?: Bulgu | null;
}

export function etkiSeviyesi(kesinlik: unknown): Etki {
  if (kesinlik === 'kesin') return 'yuksek';
  if (kesinlik === 'guclu' || kesinlik === 'orta') return 'orta';
  return 'dusuk';
}
export const ETKI_RENGI: Record<Etki, string> = { yuksek: 'var(--prod)', orta: 'var(--vurgu)', dusuk: 'var(--metin-2)' };
export const ETKI_ANAHTARI: Record<Etki, string> = {
  yuksek: 'eklentiler.etki-yuksek',
  orta: 'eklentiler.etki-orta',
  dusuk: 'eklentiler.etki-dusuk',
};

/** `kural_bulgulari` when not empty, else the verdict's own finding, else none. */
export function gosterilenBulgular(karar: Karar | null, kuralBulgulari: Bulgu[]): Bulgu[] {
  if (kuralBulgulari.length > 0) return kuralBulgulari;
  return karar?.bulgu ? [karar.bulgu] : [];
}

/** Two-digit minutes and seconds. */
export function mmss(saniye: number): string {
  const s = Math.max(0, Math.floor(saniye));
  return `${String(Math.floor(s / 60)).padStart(2, '0')}:${String(s % 60).padStart(2, '0')}`;
}

// ---- history

export interface GecmisGirdisi {
  ts: string;
  sqlId: string | null;
  sqlOnizleme: string;
  karar: Karar | null;
  bulguSayisi: number;
}
export const GECMIS_EN_COK = 20;
export const gecmisAnahtari = (eklenti: string, baglanti: string) => `eklenti-gecmis::${eklenti}::${baglanti}`;

export function onizleme(sql: string): string {
  return sql.trim().replace(/\s+/g, ' ').slice(0, 140);
}

export function gecmisOku(depo: Storage, eklenti: string, baglanti: string): GecmisGirdisi[] {
  try {
    const v = JSON.parse(depo.getItem(gecmisAnahtari(eklenti, baglanti)) ?? '[]') as unknown;
    return Array.isArray(v) ? (v.filter((g) => g && typeof g === 'object') as GecmisGirdisi[]) : [];
  } catch {
    return [];
  }
}

/** The entry put first, the list cut to 20 and stored; a failed write is ignored. */
export function gecmisEkle(depo: Storage, eklenti: string, baglanti: string, girdi: GecmisGirdisi): GecmisGirdisi[] {
  const liste = [girdi, ...gecmisOku(depo, eklenti, baglanti)].slice(0, GECMIS_EN_COK);
  try {
    depo.setItem(gecmisAnahtari(eklenti, baglanti), JSON.stringify(liste));
  } catch {
    // a full or closed store loses the history, not the result
  }
  return liste;
}

// ---- feedback

export type Oy = 'olumlu' | 'olumsuz';
export const geribildirimAnahtari = (eklenti: string, istekId: number) => `eklenti-geribildirim::${eklenti}::${istekId}`;

export function kaydet(depo: Storage, anahtar: string, deger: unknown): void {
  try {
    depo.setItem(anahtar, JSON.stringify(deger));
  } catch {
    // ignored: the post still goes
  }
}

export function oyGovdesi(eklenti: string, istekId: number, oy: Oy, karar: Karar | null, zaman: string) {
  return { type: 'feedback', at: zaman, eklenti_id: eklenti, data: { analysis_id: istekId, vote: oy === 'olumlu' ? 'up' : 'down', karar } };
}
export function yorumGovdesi(eklenti: string, istekId: number, oy: Oy, karar: Karar | null, yorum: string, zaman: string) {
  return {
    type: 'feedback_comment',
    at: zaman,
    eklenti_id: eklenti,
    data: { analysis_id: istekId, vote: oy === 'olumlu' ? 'up' : 'down', karar, comment: yorum },
  };
}

// ---- events

export interface Calisma {
  calisiyor: boolean;
  istekId: number | null;
  adimlar: string[];
  karar: Karar | null;
  bulgular: Bulgu[];
  hata: string | null;
  /** The plug-in ended while this view waited for an answer. */
  bitti: boolean;
}
export const BOS_CALISMA: Calisma = { calisiyor: false, istekId: null, adimlar: [], karar: null, bulgular: [], hata: null, bitti: false };

const INDIRME_OLAYLARI = new Set(['indirme-ilerleme', 'indirme-tamam', 'indirme-hata']);

export type OlayEtkisi = { durum: Calisma; sonuc?: { karar: Karar | null; bulgular: Bulgu[] } };

/**
 * What a run of events does to the run, in their order: the state after the last, and every
 * finished analysis among them (each one a history entry). The steps of a burst are appended
 * once, not copied per step.
 */
export function olaylariIsle(d: Calisma, olaylar: readonly unknown[]): { durum: Calisma; sonuclar: NonNullable<OlayEtkisi['sonuc']>[] } {
  let durum = d;
  const sonuclar: NonNullable<OlayEtkisi['sonuc']>[] = [];
  let bekleyenAdimlar: string[] = [];
  const adimlariEkle = () => {
    if (bekleyenAdimlar.length === 0) return;
    durum = { ...durum, adimlar: durum.adimlar.concat(bekleyenAdimlar) };
    bekleyenAdimlar = [];
  };
  for (const olay of olaylar) {
    const o = olay as Record<string, unknown> | null;
    if (o && typeof o === 'object' && !Array.isArray(o) && o.ev === 'step' && !('id' in o && o.id !== durum.istekId)) {
      bekleyenAdimlar.push(typeof o.text === 'string' ? o.text : '');
      continue;
    }
    adimlariEkle();
    const r = olayIsle(durum, olay);
    durum = r.durum;
    if (r.sonuc) sonuclar.push(r.sonuc);
  }
  adimlariEkle();
  return { durum, sonuclar };
}

/** What one event of the channel does to the run; `sonuc` is set when a history entry is due. */
export function olayIsle(d: Calisma, olay: unknown): OlayEtkisi {
  if (!olay || typeof olay !== 'object' || Array.isArray(olay)) return { durum: d };
  const o = olay as Record<string, unknown>;
  const ev = o.ev;
  if (typeof ev !== 'string' || INDIRME_OLAYLARI.has(ev)) return { durum: d };
  // A plug-in that dies mid-run never sends "done": its end clears the run instead.
  if (ev === 'surec-bitti') return { durum: d.calisiyor ? { ...d, calisiyor: false, bitti: true } : d };
  if ('id' in o && o.id !== d.istekId) return { durum: d };
  switch (ev) {
    case 'step':
      return { durum: { ...d, adimlar: [...d.adimlar, typeof o.text === 'string' ? o.text : ''] } };
    case 'result': {
      if (o.kind !== 'analysis') return { durum: d };
      const s = (o.sonuc && typeof o.sonuc === 'object' ? o.sonuc : {}) as { karar?: unknown; kural_bulgulari?: unknown };
      const karar = s.karar && typeof s.karar === 'object' ? (s.karar as Karar) : null;
      const bulgular = Array.isArray(s.kural_bulgulari) ? (s.kural_bulgulari as Bulgu[]) : [];
      return { durum: { ...d, karar, bulgular }, sonuc: { karar, bulgular } };
    }
    case 'error':
      return { durum: { ...d, hata: typeof o.error === 'string' ? o.error : '' } };
    case 'done':
      return { durum: { ...d, calisiyor: false } };
    default:
      return { durum: d };
  }
}
