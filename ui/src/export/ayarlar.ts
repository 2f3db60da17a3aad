// The export window's settings object: its starting values, the preselection from the tree, the
// one normaliser for saved settings, and the field tables the DDL, Data and Output steps are
// drawn from.

export interface SeciliObje {
  owner: string;
  ad: string;
  tip: string;
}
export interface Kural {
  tip: string;
  bul: string;
  degistir: string;
  not: string;
}
export interface KapsamAyar {
  semalar: string[];
  tipler: string[];
  dahil: string;
  haric: string;
  bagimlilar: boolean;
  sistemHaric: boolean;
  yalnizValid: boolean;
  seciliObjeler: SeciliObje[];
}
export type Deger = string | number | boolean;
export type Bolum = Record<string, Deger | string[] | Kural[]>;
export interface ExportAyarlari {
  kapsam: KapsamAyar;
  ddl: Bolum & { dahil: boolean; kurallar: Kural[]; dosyaBasi: string; dosyaSonu: string };
  veri: Bolum & { dahil: boolean; bicimler: string[] };
  cikti: Bolum & { dizin: string; altKlasor: string; duzen: string; adKalibi: string; paralel: number; tampon: number; bolmeMb: number };
}
export type BolumAdi = 'ddl' | 'veri' | 'cikti';

export const BILINEN_TIPLER = [
  'TABLE', 'VIEW', 'MATERIALIZED VIEW', 'SEQUENCE', 'PACKAGE', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'SYNONYM',
  'INDEX', 'DB LINK', 'JOB', 'GRANT', 'COMMENT',
] as const;
export const VARSAYILAN_TIPLER = BILINEN_TIPLER.slice(0, 10);
export const KOD_TIPLERI = ['PACKAGE', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'VIEW'];
export const SANAL_TIPLER = new Set(['GRANT', 'COMMENT']);
export const BICIMLER = ['insert', 'csv', 'xlsx', 'json', 'sqlldr'] as const;

export function varsayilanAyarlar(): ExportAyarlari {
  return {
    kapsam: { semalar: [], tipler: [...VARSAYILAN_TIPLER], dahil: '', haric: '', bagimlilar: true, sistemHaric: true, yalnizValid: false, seciliObjeler: [] },
    ddl: {
      dahil: true, drop: 'yok', orReplace: true, sonlandirici: ';', pretty: true, semaAdi: 'kaynak', hedefSema: '', uzunlukSemantigi: 'kaynak',
      varsayilanlar: true, gorunmezSutunlar: true, storage: false, tablespace: 'kaynak', tablespaceEsleme: '', segment: false, bolumleme: true,
      constraintler: 'ayri', fkSona: true, indexler: 'ayri', triggerlar: true, grantlar: true, yorumlar: true, sequenceBaslangic: 'guncel',
      istatistik: false, kurallar: [], dosyaBasi: '', dosyaSonu: '',
    },
    veri: {
      dahil: true, bicimler: ['insert'], insertTuru: 'all', commitSikligi: 1000, satirLimiti: 0, siralama: 'pk', whereFiltresi: '',
      tarihBicimi: 'to_date', nullGosterimi: 'bos', ondalik: '.', lob: 'satir-ici', lobSinirKb: 32, csvAyirici: ',', csvBaslik: true,
      csvTirnak: false, csvBom: true, xlsxDuzen: 'obje-basina', xlsxTipli: true, jsonBicimi: 'dizi',
    },
    cikti: {
      dizin: '', altKlasor: '{baglanti}_{tarih}', mevcutDosya: 'sor', zip: false, duzen: 'tip-klasorleri', adKalibi: '{sema}.{obje}.sql',
      bagimlilikSirasi: true, anaBetik: true, baslikYorumu: true, kodlama: 'UTF-8', satirSonu: 'LF', bolmeMb: 10, paralel: 4, tampon: 5000,
      hataOlursa: 'devam', devamEt: true, bitince: 'klasor',
    },
  };
}

/** What the tree hands over: a schema, one type of it, or one object. */
export interface Onceden {
  semalar?: unknown;
  tipler?: unknown;
  objeler?: unknown;
}

const metinMi = (x: unknown): x is string => typeof x === 'string';
const nesneMi = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);
const objeMi = (x: unknown): x is SeciliObje => nesneMi(x) && metinMi(x.owner) && metinMi(x.ad) && metinMi(x.tip);
const semalariTemizle = (l: unknown[]) => l.filter(metinMi).map((s) => s.trim().toUpperCase()).filter((s) => s !== '');

/** The starting scope of a request from the tree, over the given settings. */
export function oncedenUygula(ayar: ExportAyarlari, onceden: Onceden | null | undefined): ExportAyarlari {
  if (!nesneMi(onceden)) return ayar;
  const objeler = Array.isArray(onceden.objeler) ? onceden.objeler.filter(objeMi) : [];
  const semalar = Array.isArray(onceden.semalar) ? semalariTemizle(onceden.semalar) : [];
  const tipler = Array.isArray(onceden.tipler) ? onceden.tipler.filter((t): t is string => (BILINEN_TIPLER as readonly unknown[]).includes(t)) : [];
  const kapsam = { ...ayar.kapsam, seciliObjeler: objeler.map((o) => ({ owner: o.owner, ad: o.ad, tip: o.tip })), semalar };
  if (objeler.length > 0) {
    kapsam.tipler = [];
    kapsam.bagimlilar = false;
  } else if (Array.isArray(onceden.tipler) && onceden.tipler.length > 0) {
    kapsam.tipler = tipler;
  }
  return { ...ayar, kapsam };
}

export const SAYI_SINIRLARI: Readonly<Record<string, { en: number; enCok: number; varsayilan: number }>> = {
  'cikti.paralel': { en: 1, enCok: 8, varsayilan: 4 },
  'cikti.tampon': { en: 100, enCok: 50000, varsayilan: 5000 },
  'cikti.bolmeMb': { en: 0, enCok: 4096, varsayilan: 10 },
  'veri.commitSikligi': { en: 1, enCok: 1000000, varsayilan: 1000 },
  'veri.satirLimiti': { en: 0, enCok: 1000000000, varsayilan: 0 },
  'veri.lobSinirKb': { en: 1, enCok: 1048576, varsayilan: 32 },
};

/** Rounded to the nearest whole number (halves up) and held within the range. */
export function sinirla(x: number, en: number, enCok: number): number {
  return Math.min(enCok, Math.max(en, Math.floor(x + 0.5)));
}

/** A number field's text: empty or unreadable counts as 0, then rounded and held in range. */
export function sayiAlani(metin: string, en: number, enCok: number): number {
  const x = Number(metin.trim().replace(',', '.'));
  return sinirla(metin.trim() === '' || !Number.isFinite(x) ? 0 : x, en, enCok);
}

function kuralTemizle(x: unknown): Kural | null {
  if (!nesneMi(x) || !metinMi(x.bul) || x.bul === '') return null;
  return { tip: metinMi(x.tip) ? x.tip : 'hepsi', bul: x.bul, degistir: metinMi(x.degistir) ? x.degistir : '', not: metinMi(x.not) ? x.not : '' };
}

/** Saved settings of whatever shape, against the starting values. */
export function normallestir(kayitli: unknown): ExportAyarlari {
  const v = varsayilanAyarlar();
  if (!nesneMi(kayitli)) return v;
  const sonuc = v as unknown as Record<string, Record<string, unknown>>;
  for (const bolum of ['kapsam', 'ddl', 'veri', 'cikti'] as const) {
    const k = kayitli[bolum];
    if (!nesneMi(k)) continue;
    const hedef = sonuc[bolum];
    for (const [uye, baslangic] of Object.entries(hedef)) {
      if (!Object.hasOwn(k, uye)) continue;
      const d = k[uye];
      if (Array.isArray(baslangic) ? Array.isArray(d) : typeof d === typeof baslangic) hedef[uye] = d;
    }
  }
  const a = v;
  a.kapsam.tipler = a.kapsam.tipler.filter((t) => (BILINEN_TIPLER as readonly unknown[]).includes(t));
  a.kapsam.semalar = semalariTemizle(a.kapsam.semalar);
  a.kapsam.seciliObjeler = a.kapsam.seciliObjeler.filter(objeMi).map((o) => ({ owner: o.owner, ad: o.ad, tip: o.tip }));
  a.ddl.kurallar = (a.ddl.kurallar as unknown[]).map(kuralTemizle).filter((k): k is Kural => k !== null);
  const bicimler = a.veri.bicimler.filter((b) => (BICIMLER as readonly unknown[]).includes(b));
  a.veri.bicimler = bicimler.length > 0 ? bicimler : ['insert'];
  for (const [yol, s] of Object.entries(SAYI_SINIRLARI)) {
    const [b, u] = yol.split('.') as [BolumAdi, string];
    const d = a[b][u];
    a[b][u] = typeof d === 'number' && Number.isFinite(d) ? sinirla(d, s.en, s.enCok) : s.varsayilan;
  }
  return a;
}

/** The automatic profile of a connection: the last settings used with it. */
export const otomatikProfilAdi = (baglanti: string) => `__son@${baglanti}`;

// --- the field tables --------------------------------------------------------------------------

export type Kontrol =
  | { tur: 'anahtar' }
  | { tur: 'sayi'; birim: string }
  | { tur: 'metin'; mono?: boolean }
  | { tur: 'secim'; degerler: readonly string[] }
  | { tur: 'bolmeli'; degerler: readonly string[] };

export interface Alan {
  uye: string;
  kontrol: Kontrol;
  ipucu?: boolean;
  /** The field can be edited only while this holds of its section. */
  etkin?: (b: Bolum) => boolean;
}
export interface Grup {
  ad: string;
  alanlar: readonly Alan[];
}

const anahtar = (uye: string, ipucu = false): Alan => ({ uye, kontrol: { tur: 'anahtar' }, ipucu });
const bolmeli = (uye: string, degerler: readonly string[], ipucu = false): Alan => ({ uye, kontrol: { tur: 'bolmeli', degerler }, ipucu });
const metin = (uye: string, mono: boolean, ipucu = false, etkin?: (b: Bolum) => boolean): Alan => ({ uye, kontrol: { tur: 'metin', mono }, ipucu, etkin });
const sayi = (uye: string, birim: string, ipucu = false, etkin?: (b: Bolum) => boolean): Alan => ({ uye, kontrol: { tur: 'sayi', birim }, ipucu, etkin });

export const ALAN_TABLOLARI: Readonly<Record<BolumAdi, readonly Grup[]>> = {
  ddl: [
    {
      ad: 'ifade',
      alanlar: [
        bolmeli('drop', ['yok', 'drop', 'drop-if-exists'], true),
        anahtar('orReplace', true),
        bolmeli('sonlandirici', [';', ';/', 'yok'], true),
        anahtar('pretty'),
        bolmeli('semaAdi', ['yok', 'kaynak', 'yeniden'], true),
        metin('hedefSema', true, false, (b) => b.semaAdi === 'yeniden'),
        bolmeli('uzunlukSemantigi', ['kaynak', 'byte', 'char', 'yok'], true),
        anahtar('varsayilanlar'),
        anahtar('gorunmezSutunlar', true),
      ],
    },
    {
      ad: 'fiziksel',
      alanlar: [
        anahtar('storage', true),
        bolmeli('tablespace', ['yok', 'kaynak', 'esle'], true),
        metin('tablespaceEsleme', true, true, (b) => b.tablespace === 'esle'),
        anahtar('segment'),
        anahtar('bolumleme'),
      ],
    },
    {
      ad: 'bagli',
      alanlar: [
        bolmeli('constraintler', ['yok', 'icinde', 'ayri'], true),
        anahtar('fkSona', true),
        bolmeli('indexler', ['yok', 'icinde', 'ayri'], true),
        anahtar('triggerlar'),
        anahtar('grantlar', true),
        anahtar('yorumlar'),
        bolmeli('sequenceBaslangic', ['tanim', 'guncel', 'bir'], true),
        anahtar('istatistik', true),
      ],
    },
  ],
  veri: [
    {
      ad: 'bicim',
      alanlar: [
        bolmeli('insertTuru', ['tek', 'all', 'merge'], true),
        sayi('commitSikligi', 'satir'),
        sayi('satirLimiti', 'satir', true),
        bolmeli('siralama', ['yok', 'pk'], true),
        metin('whereFiltresi', true, true),
      ],
    },
    {
      ad: 'deger',
      alanlar: [
        bolmeli('tarihBicimi', ['to_date', 'literal', 'iso'], true),
        bolmeli('nullGosterimi', ['bos', 'NULL', '\\N']),
        bolmeli('ondalik', ['.', ',']),
        bolmeli('lob', ['atla', 'satir-ici', 'harici'], true),
        sayi('lobSinirKb', 'KB', false, (b) => b.lob === 'satir-ici'),
      ],
    },
    {
      ad: 'csv',
      alanlar: [bolmeli('csvAyirici', [',', ';', 'tab', '|']), anahtar('csvBaslik'), anahtar('csvTirnak'), anahtar('csvBom', true)],
    },
    {
      ad: 'xlsxjson',
      alanlar: [bolmeli('xlsxDuzen', ['obje-basina', 'tek-kitap'], true), anahtar('xlsxTipli', true), bolmeli('jsonBicimi', ['dizi', 'ndjson'], true)],
    },
  ],
  cikti: [
    {
      ad: 'konum',
      alanlar: [metin('dizin', true), metin('altKlasor', true, true), bolmeli('mevcutDosya', ['uzerine', 'sor', 'atla', 'numarala']), anahtar('zip', true)],
    },
    {
      ad: 'duzen',
      alanlar: [
        bolmeli('duzen', ['tek', 'obje-basina', 'tip-klasorleri'], true),
        metin('adKalibi', true, true),
        anahtar('bagimlilikSirasi', true),
        anahtar('anaBetik', true),
        anahtar('baslikYorumu', true),
      ],
    },
    {
      ad: 'metin',
      alanlar: [{ uye: 'kodlama', kontrol: { tur: 'secim', degerler: ['UTF-8', 'UTF-8-BOM', 'ISO-8859-9', 'Windows-1254'] } }, bolmeli('satirSonu', ['LF', 'CRLF']), sayi('bolmeMb', 'MB', true)],
    },
    {
      ad: 'kosu',
      alanlar: [
        sayi('paralel', 'oturum', true),
        sayi('tampon', 'satir'),
        bolmeli('hataOlursa', ['devam', 'dur'], true),
        anahtar('devamEt', true),
        bolmeli('bitince', ['klasor', 'bildir', 'yok'], true),
      ],
    },
  ],
};

/**
 * The pieces of a name filter that the page can check: a "re:" piece must compile. The message of
 * the first bad one, or null. The back end's engine has the last word (it refuses some
 * expressions, such as look-arounds, that this one accepts).
 */
export function desenHatasi(metin: string): string | null {
  for (const parca of metin.split(',')) {
    const p = parca.trim();
    if (!p.startsWith('re:')) continue;
    try {
      new RegExp(p.slice(3), 'iu');
    } catch (e) {
      return e instanceof Error ? e.message : String(e);
    }
  }
  return null;
}

/**
 * The run folder's name as a start now would make it from the sub-folder pattern: "{baglanti}"
 * the connection name with every character but letters, digits and "-" as "_", "{tarih}" the
 * local time as YYYY-MM-DD_HHMM; trimmed. The back end names the real folder the same way.
 */
export function altKlasorAdi(kalip: string, baglanti: string, an: Date): string {
  const iki = (n: number) => String(n).padStart(2, '0');
  const tarih = `${an.getFullYear()}-${iki(an.getMonth() + 1)}-${iki(an.getDate())}_${iki(an.getHours())}${iki(an.getMinutes())}`;
  const temiz = baglanti.replace(/[^\p{Alphabetic}\p{Nd}\p{Nl}\p{No}-]/gu, '_');
  return kalip.split('{baglanti}').join(temiz).split('{tarih}').join(tarih).trim();
}

const KLASORLER: Record<string, string> = {
  SEQUENCE: '01_sequences', TYPE: '02_types', 'DB LINK': '02_types', TABLE: '03_tables', VIEW: '06_views',
  'MATERIALIZED VIEW': '07_mviews', SYNONYM: '08_synonyms', TRIGGER: '10_triggers', JOB: '11_jobs',
};

/** An object's DDL file name from the name pattern, as the run would write it ("{no}" its type folder's number). */
export function dosyaAdiOrnegi(kalip: string, obje: { owner: string; ad: string; tip: string }): string {
  const klasor = KLASORLER[obje.tip] ?? '09_code';
  return kalip
    .split('{sema}').join(obje.owner)
    .split('{obje}').join(obje.ad)
    .split('{tip}').join(obje.tip.replace(/ /g, '_'))
    .split('{no}').join(klasor.slice(0, 2));
}
