// The rules of the connection form: what counts as an unsaved change, the name a copy gets, the
// port a form stores, what saving checks.
import { grupAdi } from '../baglanti/gruplar';
import { VARSAYILAN_PORT, type BaglantiTanim } from '../baglanti/tanim';

export const BOS_FORM: Readonly<BaglantiTanim> = Object.freeze({
  ad: '',
  host: '',
  port: VARSAYILAN_PORT,
  servis: '',
  kullanici: '',
  tip: 'test',
  rol: 'normal',
  baglanti_turu: 'servis',
  tns_yol: '',
});

/** A definition in the form it is compared in: trimmed group, defaults filled in. */
export function karsilastirmaBicimi(t: BaglantiTanim): string {
  const grup = grupAdi(t.grup);
  return JSON.stringify({
    ad: t.ad,
    host: t.host,
    port: t.port,
    servis: t.servis,
    kullanici: t.kullanici,
    tip: t.tip,
    rol: t.rol || 'normal',
    baglanti_turu: t.baglanti_turu || 'servis',
    tns_yol: t.tns_yol ?? '',
    ...(grup ? { grup } : {}),
  });
}

export interface FormDurumu {
  form: BaglantiTanim;
  sifre: string;
  /** The stored definition of the selected name, when there is one. */
  kayitli: BaglantiTanim | null;
  /** The last definition saved from this form, with the password typed then. */
  sonKayit: { tanim: BaglantiTanim; sifre: string } | null;
}

export function kaydedilmemisVar({ form, sifre, kayitli, sonKayit }: FormDurumu): boolean {
  if (sifre !== '' && sifre !== (sonKayit?.sifre ?? '')) return true;
  const k = karsilastirmaBicimi(form);
  if (kayitli && k === karsilastirmaBicimi(kayitli)) return false;
  if (sonKayit && k === karsilastirmaBicimi(sonKayit.tanim)) return false;
  return true;
}

/** For the discard question: a form that equals the empty form is left without asking. */
export function atmaSorulmali(d: FormDurumu): boolean {
  if (!kaydedilmemisVar(d)) return false;
  return d.sifre !== '' || karsilastirmaBicimi(d.form) !== karsilastirmaBicimi(BOS_FORM);
}

const KOPYA_SONU = / \(kopya(?: \d+)?\)$/;

/** The first free copy name: "X (kopya)", then "X (kopya 2)", "X (kopya 3)", … */
export function kopyaAdi(kaynak: string, kayitliAdlar: Iterable<string>): string {
  const taban = kaynak.replace(KOPYA_SONU, '');
  const adlar = new Set(kayitliAdlar);
  if (!adlar.has(`${taban} (kopya)`)) return `${taban} (kopya)`;
  for (let n = 2; ; n += 1) {
    const aday = `${taban} (kopya ${n})`;
    if (!adlar.has(aday)) return aday;
  }
}

/** The port a form field stores: an empty field, 0 or anything unreadable is the default. */
export function portOku(metin: string): number {
  const n = Number(metin.trim());
  return Number.isInteger(n) && n > 0 && n <= 65535 ? n : VARSAYILAN_PORT;
}

export type FormHatasi = { alan: 'ad' | 'host' | 'servis'; anahtar: string } | null;

export function formDenetle(t: BaglantiTanim): FormHatasi {
  if (t.ad.trim() === '') return { alan: 'ad', anahtar: 'by.ad-gerekli' };
  const tur = t.baglanti_turu ?? 'servis';
  if (tur === 'servis' || tur === 'sid') {
    if (t.host.trim() === '') return { alan: 'host', anahtar: 'by.host-gerekli' };
    if (t.servis.trim() === '') return { alan: 'servis', anahtar: 'by.servis-gerekli' };
  }
  return null;
}

/** The definition a save stores: the group trimmed (none when blank), a cleared port the default. */
export function kayitTanimi(t: BaglantiTanim): BaglantiTanim {
  const grup = grupAdi(t.grup);
  const { grup: _g, ...geri } = t;
  const port = portOku(String(t.port));
  return grup ? { ...geri, port, grup } : { ...geri, port };
}

/** The line under the form's title: open, saved state, user and target, joined by " · ". */
export function durumSatiri(
  t: BaglantiTanim,
  secenek: { bagli: boolean; degisti: boolean; kayitli: boolean },
  cevir: (k: string) => string,
): string {
  const parcalar: string[] = [];
  if (secenek.bagli) parcalar.push(cevir('by.bagli'));
  if (secenek.degisti) parcalar.push(cevir('by.kaydedilmemis-degisiklik'));
  else if (!secenek.kayitli) parcalar.push(cevir('by.kaydedilmedi'));
  if (t.kullanici) parcalar.push(t.kullanici);
  const tur = t.baglanti_turu ?? 'servis';
  if (tur === 'servis' || tur === 'sid') {
    if (t.host || t.servis) parcalar.push(`${t.host}:${t.port}/${t.servis}`);
  } else if (t.servis) {
    parcalar.push(t.servis);
  }
  return parcalar.join(' · ');
}
