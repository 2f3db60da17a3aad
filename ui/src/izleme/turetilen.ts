// What the Instance Viewer's panels derive from its state on every render: CPU count, host CPU,
// sessions, memory, the counters, the wait-class series, the pools, the attention items, the ASH
// chart's data and the sorted Top SQL list.
import { cevir } from '../dil/cevir';
import { ondalikIsaretiyle } from '../dil/bicim';
import { BEKLEME_SINIFLARI, gibMetni, kisaSayi, sinifRengi, sonDeger, type Seri } from './grafik';
import { hucreMetni, type IzlemeVerisi, type Satir, type SeriYaniti, type TopSql } from './denetci';

const sayiMi = (v: number) => typeof v === 'number' && !Number.isNaN(v);
/** A database value as a number: null reads 0, a text that is no number reads NaN. */
export const satirSayisi = (r: Satir | null | undefined, ad: string): number => {
  if (!r) return NaN;
  const m = hucreMetni(r, ad).trim();
  return m === '' ? 0 : Number(m);
};

export function cpuSayisi(seri: SeriYaniti | null): number {
  const a = seri?.anlik?.metrik?.os_cpus;
  if (typeof a === 'number') return a;
  return sonDeger(seri?.metrik?.os_cpus);
}

export function hostCpuYuzdesi(seri: SeriYaniti | null): number | null {
  const b = sonDeger(seri?.metrik?.os_busy);
  const i = sonDeger(seri?.metrik?.os_idle);
  return b + i > 0 ? Math.round((100 * b) / (b + i)) : null;
}

export function oturumSayilari(seri: SeriYaniti | null) {
  const a = seri?.anlik;
  const m = a?.metrik ?? {};
  return {
    aktif: a?.aktif ?? 0,
    hepsi: (m.ses_active ?? 0) + (m.ses_inactive ?? 0),
    bosta: m.ses_inactive ?? 0,
    bloklu: a?.bloklu ?? 0,
  };
}

export function bellek(seri: SeriYaniti | null): { sga: number | null; pga: number | null } {
  const m = seri?.anlik?.metrik;
  return { sga: typeof m?.sga === 'number' ? m.sga : null, pga: typeof m?.pga === 'number' ? m.pga : null };
}

export const pencereEtiketi = (dk: number) => (dk >= 60 ? cevir('iv.aralik-sa', dk / 60) : cevir('iv.aralik-dk', dk));

/** Class names ordered as the colour table stacks them, then the others in the reply's order. */
export function siniflariSirala(adlar: readonly string[]): string[] {
  const tablo = BEKLEME_SINIFLARI.map(([s]) => s).filter((s) => adlar.includes(s));
  return [...tablo, ...adlar.filter((s) => !tablo.includes(s))];
}

export function beklemeSerileri(seri: SeriYaniti | null): Seri[] {
  const s = seri?.siniflar ?? {};
  return siniflariSirala(Object.keys(s)).map((ad) => ({ ad, renk: sinifRengi(ad), degerler: s[ad] ?? [] }));
}

export function havuzAdi(ad: string): string {
  if (ad.includes('buffer')) return cevir('iv.havuz-buffer');
  if (ad.includes('shared')) return cevir('iv.havuz-shared');
  if (ad.includes('large')) return cevir('iv.havuz-large');
  if (ad.includes('java')) return cevir('iv.havuz-java');
  if (ad.includes('streams')) return cevir('iv.havuz-streams');
  return ad.replace(/^sga_/, '').replace(/_/g, ' ');
}

export function havuzlar(seri: SeriYaniti | null): { ad: string; deger: number; renk: string }[] {
  const m = seri?.anlik?.metrik ?? {};
  const sga = Object.entries(m)
    .filter(([ad, v]) => ad.startsWith('sga_') && v > 0)
    .sort((a, b) => b[1] - a[1])
    .slice(0, 6)
    .map(([ad, v]) => ({ ad: havuzAdi(ad), deger: v, renk: 'var(--wc-uio)' }));
  const { pga } = bellek(seri);
  return pga === null ? sga : [...sga, { ad: cevir('iv.havuz-pga'), deger: pga, renk: 'var(--wc-net)' }];
}

export interface DikkatOgesi {
  tur: 'JOB' | 'ORA-' | 'BLOK' | 'LONGOPS' | 'INVALID';
  sinif: 'kritik' | 'uyari';
  metin: string;
  yuzde?: number;
}

export function dikkatOgeleri(v: IzlemeVerisi): DikkatOgesi[] {
  const sonuc: DikkatOgesi[] = [];
  v.joblar
    .filter((r) => satirSayisi(r, 'FAILURE_COUNT') > 0 || hucreMetni(r, 'STATE') === 'BROKEN')
    .slice(0, 3)
    .forEach((r) =>
      sonuc.push({
        tur: 'JOB', sinif: 'kritik',
        metin: cevir('iv.dikkat-job', `${hucreMetni(r, 'OWNER')}.${hucreMetni(r, 'JOB_NAME')}`, hucreMetni(r, 'FAILURE_COUNT') || '0'),
      }),
    );
  v.alert.slice(0, 3).forEach((r) =>
    sonuc.push({ tur: 'ORA-', sinif: 'kritik', metin: `${hucreMetni(r, 'MESAJ').slice(0, 90)} · ${hucreMetni(r, 'ZAMAN').slice(11, 16)}` }),
  );
  (v.ozet?.canli ?? [])
    .filter((o) => o.bloklayan !== null && o.bloklayan !== undefined)
    .slice(0, 3)
    .forEach((o) => sonuc.push({ tur: 'BLOK', sinif: 'kritik', metin: cevir('iv.dikkat-blok', o.bloklayan, o.sid, o.olay ?? '') }));
  v.longops.slice(0, 3).forEach((r) => {
    const y = satirSayisi(r, 'YUZDE');
    sonuc.push({
      tur: 'LONGOPS', sinif: 'uyari',
      metin: cevir('iv.dikkat-longops', `${hucreMetni(r, 'OPNAME')} ${hucreMetni(r, 'TARGET')}`.trim(), hucreMetni(r, 'SID')),
      yuzde: sayiMi(y) ? y : 0,
    });
  });
  const inv = satirSayisi(v.sayac, 'INVALID');
  if (sayiMi(inv) && inv > 0) sonuc.push({ tur: 'INVALID', sinif: 'uyari', metin: cevir('iv.dikkat-invalid', ondalikIsaretiyle(kisaSayi(inv))) });
  return sonuc;
}

/** The ASH rows as a chart: one point a minute, the average active sessions per class. */
export function ashVerisi(ash: readonly Satir[], simdi: number): { zaman: number[]; seriler: Seri[] } {
  const dakikalar = [...new Set(ash.map((r) => hucreMetni(r, 'DK')))].sort();
  const siniflar = siniflariSirala([...new Set(ash.map((r) => hucreMetni(r, 'SINIF')))]);
  const n = dakikalar.length;
  const zaman = dakikalar.map((_, k) => simdi - (n - 1 - k) * 60);
  const seriler = siniflar.map((s) => ({
    ad: s,
    renk: sinifRengi(s),
    degerler: dakikalar.map(
      (dk) => ash.filter((r) => hucreMetni(r, 'DK') === dk && hucreMetni(r, 'SINIF') === s).reduce((t, r) => t + (Number(hucreMetni(r, 'ADET')) || 0), 0) / 60,
    ),
  }));
  return { zaman, seriler };
}

/** The top reply's statements by the sort key, largest first; ties keep the reply's order. */
export function topSqlListesi(v: IzlemeVerisi): TopSql[] {
  const l = [...(v.top?.sqller ?? [])];
  return l.sort((a, b) => (b[v.sira] ?? 0) - (a[v.sira] ?? 0));
}

/** The bar widths of a Top SQL row: CPU share of 40 px, samples relative to the first row's. */
export function topSqlCubuklari(s: TopSql, ilk: TopSql | undefined) {
  const a = ilk && ilk.adet ? ilk.adet : 1;
  return {
    cpuPx: Math.max(2, (s.cpu / Math.max(1, s.adet)) * 40),
    cpuYuzde: s.adet ? Math.round((s.cpu / s.adet) * 100) : 0,
    adetPx: Math.max(2, (s.adet / a) * 50),
  };
}

export const gib = gibMetni;
