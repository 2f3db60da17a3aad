// The statements behind the table description's row actions. Each action is data: its title,
// how it builds its statement from the one option or input the run dialog may offer, and how
// careful the dialog must be. Names reach the statement only quoted, so a name holding a quote
// or a blank can never turn into a different statement.
import type { SozlukSatiri } from '../api/komutlar';
import { metinSabiti, nitelikliAd, normalAd, tirnakliAd } from '../sema/adlandirma';

export interface EylemSecimi {
  /** The one check-box option, when the action has one. */
  secenek: boolean;
  /** The input field's value, already normalised, when the action has one. */
  girdi: string;
}

export interface Eylem {
  baslikAnahtari: string;
  ifade: (s: EylemSecimi) => string;
  tehlikeli: boolean;
  /** Runs through the DBA channel (a DBMS_ call) rather than the checked DDL one. */
  dbaKanali: boolean;
  uyariAnahtari?: string;
  secenekAnahtari?: string;
  /** Label key of an input field; its value is kept as a normalised name. */
  girdiAnahtari?: string;
  girdiNormali?: (metin: string) => string;
}

const eylem = (e: Partial<Eylem> & Pick<Eylem, 'baslikAnahtari' | 'ifade'>): Eylem => ({
  tehlikeli: false,
  dbaKanali: false,
  ...e,
});

const metin = (d: unknown) => (d === null || d === undefined ? '' : String(d));

/** `STATUS` of a dictionary row, compared upper-cased. */
export const etkinMi = (satir: SozlukSatiri) => metin(satir.STATUS).toUpperCase() === 'ENABLED';

export function istatistikTopla(owner: string, tablo: string): Eylem {
  return eylem({
    baslikAnahtari: 'desc.stats-baslik',
    dbaKanali: true,
    ifade: () =>
      `BEGIN\n   DBMS_STATS.GATHER_TABLE_STATS(ownname => ${metinSabiti(owner)}, tabname => ${metinSabiti(tablo)});\nEND;`,
  });
}

export function tabloYenidenAdlandir(owner: string, tablo: string): Eylem {
  return eylem({
    baslikAnahtari: 'tablo.rename-baslik',
    girdiAnahtari: 'tablo.rename-etiket',
    girdiNormali: normalAd,
    ifade: ({ girdi }) => `ALTER TABLE ${nitelikliAd(owner, tablo)} RENAME TO ${tirnakliAd(girdi)}`,
  });
}

export function tabloBosalt(owner: string, tablo: string): Eylem {
  return eylem({
    baslikAnahtari: 'tablo.truncate-baslik',
    tehlikeli: true,
    uyariAnahtari: 'tablo.truncate-notu',
    ifade: () => `TRUNCATE TABLE ${nitelikliAd(owner, tablo)}`,
  });
}

export function tabloSil(owner: string, tablo: string): Eylem {
  return eylem({
    baslikAnahtari: 'tablo.sil-baslik',
    tehlikeli: true,
    uyariAnahtari: 'tablo.sil-notu',
    secenekAnahtari: 'tablo.sil-purge',
    ifade: ({ secenek }) => `DROP TABLE ${nitelikliAd(owner, tablo)}${secenek ? ' PURGE' : ''}`,
  });
}

export function mviewTazele(owner: string, ad: string): Eylem {
  return eylem({
    baslikAnahtari: 'mview.refresh-baslik',
    dbaKanali: true,
    ifade: () => `BEGIN DBMS_MVIEW.REFRESH(${metinSabiti(`${owner}.${ad}`)}); END;`,
  });
}

export function sequenceSil(owner: string, ad: string): Eylem {
  return eylem({
    baslikAnahtari: 'sequence.sil-baslik',
    tehlikeli: true,
    ifade: () => `DROP SEQUENCE ${nitelikliAd(owner, ad)}`,
  });
}

export function kisitEtkinlestir(owner: string, tablo: string, kisit: string): Eylem {
  return eylem({
    baslikAnahtari: 'kisit.etkinlestir-baslik',
    ifade: () => `ALTER TABLE ${nitelikliAd(owner, tablo)} ENABLE CONSTRAINT ${tirnakliAd(kisit)}`,
  });
}

export function kisitDurdur(owner: string, tablo: string, kisit: string): Eylem {
  return eylem({
    baslikAnahtari: 'kisit.durdur-baslik',
    tehlikeli: true,
    ifade: () => `ALTER TABLE ${nitelikliAd(owner, tablo)} DISABLE CONSTRAINT ${tirnakliAd(kisit)}`,
  });
}

export function kisitSil(owner: string, tablo: string, kisit: string): Eylem {
  return eylem({
    baslikAnahtari: 'kisit.sil-baslik',
    tehlikeli: true,
    secenekAnahtari: 'kisit.cascade',
    ifade: ({ secenek }) => `ALTER TABLE ${nitelikliAd(owner, tablo)} DROP CONSTRAINT ${tirnakliAd(kisit)}${secenek ? ' CASCADE' : ''}`,
  });
}

/** The owner of an index or trigger row: its own, or the table's when the row has none. */
export function satirSahibi(satir: SozlukSatiri, kolon: 'INDEX_OWNER' | 'TRIGGER_OWNER', tabloSahibi: string): string {
  return metin(satir[kolon]) || tabloSahibi;
}

export function indeksYenidenKur(owner: string, indeks: string): Eylem {
  return eylem({ baslikAnahtari: 'indeks.rebuild-baslik', ifade: () => `ALTER INDEX ${nitelikliAd(owner, indeks)} REBUILD ONLINE` });
}

export function indeksKullanilmaz(owner: string, indeks: string): Eylem {
  return eylem({
    baslikAnahtari: 'indeks.unusable-baslik',
    tehlikeli: true,
    ifade: () => `ALTER INDEX ${nitelikliAd(owner, indeks)} UNUSABLE`,
  });
}

export function indeksSil(owner: string, indeks: string): Eylem {
  return eylem({ baslikAnahtari: 'indeks.sil-baslik', tehlikeli: true, ifade: () => `DROP INDEX ${nitelikliAd(owner, indeks)}` });
}

export function triggerEtkinlestir(owner: string, trigger: string): Eylem {
  return eylem({ baslikAnahtari: 'trigger.etkinlestir-baslik', ifade: () => `ALTER TRIGGER ${nitelikliAd(owner, trigger)} ENABLE` });
}

export function triggerDurdur(owner: string, trigger: string): Eylem {
  return eylem({
    baslikAnahtari: 'trigger.durdur-baslik',
    tehlikeli: true,
    ifade: () => `ALTER TRIGGER ${nitelikliAd(owner, trigger)} DISABLE`,
  });
}

export function triggerSil(owner: string, trigger: string): Eylem {
  return eylem({ baslikAnahtari: 'trigger.sil-baslik', tehlikeli: true, ifade: () => `DROP TRIGGER ${nitelikliAd(owner, trigger)}` });
}

/** Revokes every privilege of a grants row (`YETKILER`, comma separated) in one statement. */
export function yetkiGeriAl(owner: string, tablo: string, satir: SozlukSatiri): Eylem {
  const yetkiler = metin(satir.YETKILER)
    .split(',')
    .map((y) => y.trim())
    .filter((y) => y !== '');
  return eylem({
    baslikAnahtari: 'grant.revoke-baslik',
    tehlikeli: true,
    ifade: () => `REVOKE ${yetkiler.join(', ')} ON ${nitelikliAd(owner, tablo)}\n   FROM ${tirnakliAd(metin(satir.GRANTEE))}`,
  });
}

// A check Oracle made for a NOT NULL column: named by the system and reading `"COL" IS NOT NULL`.
const SISTEM_NOT_NULL = /^"[A-Z0-9_#$]+" IS NOT NULL$/;

export function sistemNotNullMu(kisit: SozlukSatiri): boolean {
  return metin(kisit.GENERATED) === 'GENERATED NAME' && SISTEM_NOT_NULL.test(metin(kisit.KOSUL).trim());
}

const KARAKTER_TIPLERI = new Set(['VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR']);

/** The length column of the columns tab. */
export function uzunlukMetni(kolon: SozlukSatiri): string {
  const tip = metin(kolon.DATA_TYPE);
  if (tip === 'NUMBER') {
    const p = metin(kolon.DATA_PRECISION);
    if (p === '') return '';
    const s = metin(kolon.DATA_SCALE);
    return s === '' ? p : `${p}, ${s}`;
  }
  if (KARAKTER_TIPLERI.has(tip)) return `${metin(kolon.CHAR_LENGTH)}${metin(kolon.CHAR_USED) === 'B' ? ' BYTE' : ' CHAR'}`;
  return metin(kolon.DATA_LENGTH);
}
