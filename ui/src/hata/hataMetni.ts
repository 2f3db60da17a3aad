// Turning any failure into what the user reads: one display line, or a structured explanation
// (first line, plain-language meaning, what to do, technical lines, help address).
import { cevir, mesajVarMi } from '../dil/cevir';

const AYIRAC = '\u001f';
const KOD_DESENI = /(?<![\w-])(?:(?:ORA|PLS)-\d{5}|(?:NJS|DPI)-\d{3,4})(?![\w-])/;
const PLS_DESENI = /(?<![\w-])PLS-\d{5}(?![\w-])/;
const YARDIM_DESENI = /\s*help:\s*https?:\/\/\S+/gi;
const YARDIM_SATIRI = /^help:\s*(https?:\/\/\S+)/i;

export type HataAilesi = 'baglanti' | 'surucu' | 'plsql' | 'oracle';

const AILE_ACIKLAMASI: Record<HataAilesi, string> = {
  baglanti: 'hata.aile-baglanti',
  surucu: 'hata.aile-surucu',
  plsql: 'hata.aile-plsql',
  oracle: 'hata.aile-oracle',
};

const AILE_ONERISI: Record<HataAilesi, string> = {
  baglanti: 'hata.ne-baglanti',
  surucu: 'hata.ne-surucu',
  plsql: 'hata.ne-plsql',
  oracle: 'hata.ne-oracle',
};

const BAGLANTI_KODLARI = new Set(['DPI-1080', 'ORA-00028', 'ORA-03113', 'ORA-03114', 'ORA-03135']);

/** The first error code of the text, as a whole word. */
export function hataKodu(metin: string): string | null {
  return KOD_DESENI.exec(metin)?.[0] ?? null;
}

export function hataAilesi(kod: string): HataAilesi {
  const [onek, sayiMetni] = kod.split('-');
  const sayi = Number(sayiMetni);
  if (onek === 'NJS' && sayi >= 500 && sayi <= 599) return 'baglanti';
  if (BAGLANTI_KODLARI.has(kod)) return 'baglanti';
  if (onek === 'ORA' && sayi >= 12000 && sayi <= 12999 && sayi !== 12899) return 'baglanti';
  if (onek === 'NJS' || onek === 'DPI') return 'surucu';
  if (onek === 'PLS') return 'plsql';
  return 'oracle';
}

/** The plain-language meaning of a code: its own text, else that of its family. */
export function kodAciklamasi(kod: string): string {
  const kendi = `ora.${kod}`;
  return mesajVarMi(kendi) ? cevir(kendi) : cevir(AILE_ACIKLAMASI[hataAilesi(kod)]);
}

/** What to do about a code: its own advice, else that of its family. */
export function kodOnerisi(kod: string): string {
  const kendi = `ora-ne.${kod}`;
  return mesajVarMi(kendi) ? cevir(kendi) : cevir(AILE_ONERISI[hataAilesi(kod)]);
}

function metinBicimi(deger: unknown): string {
  if (deger === null || deger === undefined) return '';
  if (typeof deger === 'string') return deger;
  if (deger instanceof Error) return String(deger);
  if (typeof deger === 'object') {
    const mesaj = (deger as { message?: unknown }).message;
    if (typeof mesaj === 'string') return mesaj;
    try {
      return JSON.stringify(deger) ?? '';
    } catch {
      return String(deger);
    }
  }
  return String(deger);
}

const basindakiErrorGitsin = (metin: string) => metin.replace(/^Error:\s*/, '');

/**
 * The one display line of any failure: without the "Error:" prefix, the marker after U+001F and
 * help addresses; an Oracle or driver code gains its plain-language meaning (and a driver code
 * its advice) unless the text already says it. Never fails.
 */
/** The whole text of a failure, markers and all; what a reader of the markers starts from. */
export function hamHataMetni(deger: unknown): string {
  return basindakiErrorGitsin(metinBicimi(deger));
}

export function hataMetni(deger: unknown): string {
  let metin = basindakiErrorGitsin(metinBicimi(deger));
  const ayracYeri = metin.indexOf(AYIRAC);
  if (ayracYeri >= 0) metin = metin.slice(0, ayracYeri);
  metin = metin.replace(YARDIM_DESENI, '').trim();
  // Go-to-definition and the column lists name the same state with a space.
  if (metin === 'indeks-yok' || metin === 'indeks yok') return cevir('hata.indeks-yok');
  const kod = hataKodu(metin);
  if (!kod) return metin;
  const aciklama = kodAciklamasi(kod);
  if (!metin.includes(aciklama)) metin = `${metin} — ${aciklama}`;
  const oneri = `ora-ne.${kod}`;
  if ((kod.startsWith('NJS-') || kod.startsWith('DPI-')) && mesajVarMi(oneri)) {
    const metinOneri = cevir(oneri);
    if (!metin.includes(metinOneri)) metin = `${metin} ${metinOneri}`;
  }
  return metin;
}

/** True when the text says the worksheet's session (and its transaction) was lost. */
export function kopmaHatasiMi(deger: unknown): boolean {
  return metinBicimi(deger).includes(`${AYIRAC}KOPMA`);
}

export interface HataAciklamasi {
  kod: string | null;
  ilkSatir: string;
  aciklama: string | null;
  neYapmali: string | null;
  teknik: string;
  yardimUrl: string | null;
}

/** Oracle's public help page of an error code. */
export function oracleYardimAdresi(kod: string): string {
  return `https://docs.oracle.com/error-help/db/${kod.toLowerCase()}/`;
}

/** The explanation panels show; takes a text that already went through `hataMetni` or not. */
export function hataAcikla(girdi: string): HataAciklamasi {
  const metin = basindakiErrorGitsin(girdi).trim();
  let yardimSatiri: string | null = null;
  let satirlar: string[] = [];
  for (const ham of metin.split(/\r?\n/)) {
    const satir = ham.trim();
    if (satir === '') continue;
    const yardim = YARDIM_SATIRI.exec(satir);
    if (yardim && yardimSatiri === null) {
      yardimSatiri = yardim[1];
      continue;
    }
    satirlar.push(satir);
  }
  const kod = hataKodu(satirlar[0] ?? metin);
  let aciklama = kod ? kodAciklamasi(kod) : null;
  if (aciklama) {
    const son = ` — ${aciklama}`;
    satirlar = satirlar.map((s) => (s.endsWith(son) ? s.slice(0, -son.length) : s));
  }
  const ilkSatir = satirlar[0] ?? metin;
  let neYapmali = kod ? kodOnerisi(kod) : null;
  if (kod === 'ORA-06550') {
    const pls = satirlar.slice(1).map((s) => PLS_DESENI.exec(s)?.[0]).find((k) => k !== undefined);
    if (pls) {
      neYapmali = kodOnerisi(pls);
      const plsAnahtari = `ora.${pls}`;
      if (mesajVarMi(plsAnahtari)) {
        const ek = `${pls}: ${cevir(plsAnahtari)}`;
        aciklama = aciklama ? `${aciklama} ${ek}` : ek;
      }
    }
  }
  return {
    kod,
    ilkSatir,
    aciklama,
    neYapmali,
    teknik: satirlar.slice(1).join('\n'),
    yardimUrl: yardimSatiri ?? (kod ? oracleYardimAdresi(kod) : null),
  };
}

function isaretSonrasi(metin: string, isaret: string): string | null {
  const yer = metin.indexOf(`${AYIRAC}${isaret}`);
  return yer < 0 ? null : metin.slice(yer + 1 + isaret.length);
}

/** The compile result that travels with a debugger error, or null. */
export function debugDerlemeGerekli(metin: string): unknown {
  const json = isaretSonrasi(metin, 'DERLEME');
  if (json === null) return null;
  try {
    return JSON.parse(json);
  } catch {
    return null;
  }
}

/** The error before the marker and the objects compiled before the failure. */
export function debugDerlenenAyir(metin: string): { hata: string; derlenen: unknown[] } {
  const yer = metin.indexOf(`${AYIRAC}DERLENEN`);
  if (yer < 0) return { hata: metin, derlenen: [] };
  let derlenen: unknown[] = [];
  try {
    const okunan: unknown = JSON.parse(metin.slice(yer + 1 + 'DERLENEN'.length));
    if (Array.isArray(okunan)) derlenen = okunan;
  } catch {
    // unreadable list: nothing known to be compiled
  }
  return { hata: metin.slice(0, yer), derlenen };
}
