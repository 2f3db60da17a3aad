// The new-object wizard's logic, without React: the kinds and where each is created, the form's
// state and its initial values, the statements a form stands for, the preview with its
// passwords hidden, the existence question, and the owner choices. The component only keeps a
// state and shows what these answer.
import { metinSabiti, nitelikliAd, normalAd, tirnakliAd } from './adlandirma';

export type YeniObjeTuru =
  | 'table' | 'view' | 'mview' | 'sequence' | 'synonym' | 'index' | 'type' | 'procedure' | 'function' | 'package'
  | 'trigger' | 'dblink' | 'job' | 'directory' | 'user' | 'role';

/** Who creates a kind: one of the table dialogs or this wizard. */
export type YeniObjeYeri = 'tablo' | 'sequence' | 'indeks' | 'tetikleyici' | 'sihirbaz';

/** The kinds in menu order, with the database type their titles show. */
export const YENI_OBJE_TURLERI: readonly { tur: YeniObjeTuru; tip: string; yer: YeniObjeYeri }[] = [
  { tur: 'table', tip: 'TABLE', yer: 'tablo' },
  { tur: 'view', tip: 'VIEW', yer: 'sihirbaz' },
  { tur: 'mview', tip: 'MATERIALIZED VIEW', yer: 'sihirbaz' },
  { tur: 'sequence', tip: 'SEQUENCE', yer: 'sequence' },
  { tur: 'synonym', tip: 'SYNONYM', yer: 'sihirbaz' },
  { tur: 'index', tip: 'INDEX', yer: 'indeks' },
  { tur: 'type', tip: 'TYPE', yer: 'sihirbaz' },
  { tur: 'procedure', tip: 'PROCEDURE', yer: 'sihirbaz' },
  { tur: 'function', tip: 'FUNCTION', yer: 'sihirbaz' },
  { tur: 'package', tip: 'PACKAGE', yer: 'sihirbaz' },
  { tur: 'trigger', tip: 'TRIGGER', yer: 'tetikleyici' },
  { tur: 'dblink', tip: 'DATABASE LINK', yer: 'sihirbaz' },
  { tur: 'job', tip: 'JOB', yer: 'sihirbaz' },
  { tur: 'directory', tip: 'DIRECTORY', yer: 'sihirbaz' },
  { tur: 'user', tip: 'USER', yer: 'sihirbaz' },
  { tur: 'role', tip: 'ROLE', yer: 'sihirbaz' },
];

export function turBilgisi(tur: string) {
  return YENI_OBJE_TURLERI.find((t) => t.tur === tur) ?? null;
}

/** Privileges the user and role forms offer, in this order; the first three are roles. */
export const YETKILER = [
  'CONNECT', 'RESOURCE', 'DBA', 'CREATE SESSION', 'CREATE TABLE', 'CREATE VIEW', 'CREATE PROCEDURE', 'CREATE SEQUENCE',
  'CREATE SYNONYM', 'CREATE TRIGGER', 'CREATE TYPE', 'CREATE JOB', 'CREATE DATABASE LINK', 'UNLIMITED TABLESPACE',
  'SELECT ANY TABLE',
] as const;
const ROLLER: readonly string[] = YETKILER.slice(0, 3);

export const DONUS_TIPLERI = ['VARCHAR2', 'NUMBER', 'DATE', 'BOOLEAN', 'CLOB'] as const;

export interface Nitelik {
  ad: string;
  tip: string;
}

export interface SihirbazDurumu {
  tur: YeniObjeTuru;
  owner: string;
  ad: string;
  // function
  donus: string;
  // view, mview
  sorgu: string;
  yontem: 'FORCE' | 'COMPLETE' | 'FAST';
  zaman: 'DEMAND' | 'COMMIT';
  // synonym
  genel: boolean;
  hedefOwner: string;
  hedefAd: string;
  // type
  tipTuru: 'object' | 'varray' | 'table';
  eleman: string;
  boyut: string;
  nitelikler: Nitelik[];
  finalDegil: boolean;
  // dblink
  linkGenel: boolean;
  linkPaylasimli: boolean;
  linkMevcut: boolean;
  uzakKullanici: string;
  dize: string;
  /** The password of the user, the role or the link, whichever the kind has. */
  sifre: string;
  // job
  isTuru: 'PLSQL_BLOCK' | 'STORED_PROCEDURE';
  etkin: boolean;
  eylem: string;
  baslangic: string;
  tekrar: string;
  isAciklama: string;
  // directory
  yol: string;
  okuma: boolean;
  yazma: boolean;
  /** Grantees of the directory or the role, comma-separated. */
  yetkililer: string;
  // user
  profil: string;
  varsayilanTs: string;
  geciciTs: string;
  kota: string;
  kilitli: boolean;
  /** Selected privileges, in the order they were ticked. */
  yetkiler: string[];
}

export function ilkDurum(tur: YeniObjeTuru, varsayilanOwner: string): SihirbazDurumu {
  return {
    tur, owner: varsayilanOwner, ad: '',
    donus: 'VARCHAR2',
    sorgu: '', yontem: 'FORCE', zaman: 'DEMAND',
    genel: false, hedefOwner: varsayilanOwner, hedefAd: '',
    tipTuru: 'object', eleman: '', boyut: '100', nitelikler: [{ ad: '', tip: '' }], finalDegil: false,
    linkGenel: false, linkPaylasimli: false, linkMevcut: false, uzakKullanici: '', dize: '', sifre: '',
    isTuru: 'PLSQL_BLOCK', etkin: true, eylem: '', baslangic: '', tekrar: '', isAciklama: '',
    yol: '', okuma: true, yazma: false, yetkililer: '',
    profil: '', varsayilanTs: '', geciciTs: '', kota: '', kilitli: false, yetkiler: [],
  };
}

/** Whether this form's kind has a password that must be checked. */
function sifreliMi(d: SihirbazDurumu): boolean {
  return d.tur === 'user' || d.tur === 'role' || (d.tur === 'dblink' && !d.linkMevcut);
}

/**
 * The quota as the statement may carry it: UNLIMITED, or a number of bytes with an optional
 * K, M, G, T, P or E. Anything else would put free text inside CREATE USER.
 */
export function kotaGecerliMi(kota: string): boolean {
  const k = kota.trim().toUpperCase();
  return k === '' || k === 'UNLIMITED' || /^\d+[KMGTPE]?$/.test(k);
}

/** Why no statement can be built from this form, as a message key; null when nothing stops it. */
export function formHatasi(d: SihirbazDurumu): 'yeniobje.sifre-tirnak' | 'yeniobje.kota-gecersiz' | null {
  if (sifreliMi(d) && d.sifre.includes('"')) return 'yeniobje.sifre-tirnak';
  if (d.tur === 'user' && !kotaGecerliMi(d.kota)) return 'yeniobje.kota-gecersiz';
  return null;
}

/** Grantee lists: split at commas, each piece trimmed and normalised, empty pieces dropped. */
export function yetkiliListesi(metin: string): string[] {
  return metin.split(',').map((p) => normalAd(p.trim())).filter((p) => p !== '');
}

/** The query as the statement takes it: trimmed, trailing semicolons and blanks dropped. */
export function sorguGovdesi(sorgu: string): string {
  return sorgu.trim().replace(/[;\s]+$/, '');
}

const VARSAYILAN_ELEMAN = 'VARCHAR2(4000)';

function tipIfadesi(d: SihirbazDurumu): string {
  const bas = `CREATE OR REPLACE TYPE ${nitelikliAd(d.owner, normalAd(d.ad))} AS`;
  const eleman = d.eleman.trim() || VARSAYILAN_ELEMAN;
  if (d.tipTuru === 'varray') {
    const n = Math.max(1, Number.parseInt(d.boyut, 10) || 1);
    return `${bas} VARRAY(${n}) OF ${eleman};\n/`;
  }
  if (d.tipTuru === 'table') return `${bas} TABLE OF ${eleman};\n/`;
  const satirlar = d.nitelikler
    .filter((n) => n.ad.trim() !== '')
    .map((n) => `   ${tirnakliAd(normalAd(n.ad))} ${n.tip.trim() || VARSAYILAN_ELEMAN}`);
  const govde = satirlar.length ? satirlar.join(',\n') : '   ID NUMBER';
  return `${bas} OBJECT (\n${govde}\n)${d.finalDegil ? ' NOT FINAL' : ''};\n/`;
}

function isBlogu(d: SihirbazDurumu): string {
  const satirlar = [
    `    job_name        => '${nitelikliAd(d.owner, d.ad)}',`,
    `    job_type        => ${metinSabiti(d.isTuru)},`,
    `    job_action      => ${metinSabiti(d.eylem.trim())},`,
    `    start_date      => ${d.baslangic.trim() ? `TO_TIMESTAMP_TZ(${metinSabiti(d.baslangic.trim())}, 'YYYY-MM-DD HH24:MI:SS TZR')` : 'SYSTIMESTAMP'},`,
  ];
  if (d.tekrar.trim()) satirlar.push(`    repeat_interval => ${metinSabiti(d.tekrar.trim())},`);
  satirlar.push(`    enabled         => ${d.etkin ? 'TRUE' : 'FALSE'},`);
  satirlar.push(`    comments        => ${metinSabiti(d.isAciklama.trim())});`);
  return `BEGIN\n  DBMS_SCHEDULER.CREATE_JOB(\n${satirlar.join('\n')}\nEND;`;
}

/** The statements the form stands for, in the order they run; none while it is incomplete. */
export function ifadeler(d: SihirbazDurumu): string[] {
  if (d.ad.trim() === '' || formHatasi(d) !== null) return [];
  const on = nitelikliAd(d.owner, d.ad);
  const n = tirnakliAd(d.ad);
  switch (d.tur) {
    case 'view':
      return sorguGovdesi(d.sorgu) ? [`CREATE OR REPLACE VIEW ${on} AS\n${sorguGovdesi(d.sorgu)}`] : [];
    case 'mview':
      return sorguGovdesi(d.sorgu)
        ? [`CREATE MATERIALIZED VIEW ${on}\n   BUILD IMMEDIATE\n   REFRESH ${d.yontem} ON ${d.zaman}\nAS\n${sorguGovdesi(d.sorgu)}`]
        : [];
    case 'synonym':
      if (d.hedefAd.trim() === '') return [];
      return [`CREATE OR REPLACE ${d.genel ? `PUBLIC SYNONYM ${n}` : `SYNONYM ${on}`} FOR ${nitelikliAd(d.hedefOwner, d.hedefAd)}`];
    case 'procedure':
      return [`CREATE OR REPLACE PROCEDURE ${on} AS\nBEGIN\n   NULL;\nEND;`];
    case 'function':
      return [`CREATE OR REPLACE FUNCTION ${on} RETURN ${d.donus} AS\nBEGIN\n   RETURN NULL;\nEND;`];
    case 'package':
      return [
        `CREATE OR REPLACE PACKAGE ${on} IS\n\n   PROCEDURE ornek;\n\nEND;`,
        `CREATE OR REPLACE PACKAGE BODY ${on} IS\n\n   PROCEDURE ornek IS\n   BEGIN\n      NULL;\n   END;\n\nEND;`,
      ];
    case 'type':
      return [tipIfadesi(d)];
    case 'dblink': {
      if (d.dize.trim() === '' || (!d.linkMevcut && d.uzakKullanici.trim() === '')) return [];
      const baglan = d.linkMevcut
        ? 'CONNECT TO CURRENT_USER'
        : `CONNECT TO ${tirnakliAd(normalAd(d.uzakKullanici.trim()))} IDENTIFIED BY "${d.sifre}"`;
      return [
        `CREATE ${d.linkPaylasimli ? 'SHARED ' : ''}${d.linkGenel ? 'PUBLIC ' : ''}DATABASE LINK ${tirnakliAd(normalAd(d.ad))}\n  ${baglan}\n  USING ${metinSabiti(d.dize)}`,
      ];
    }
    case 'job':
      return d.eylem.trim() ? [isBlogu(d)] : [];
    case 'directory': {
      if (d.yol.trim() === '') return [];
      const sonuc = [`CREATE OR REPLACE DIRECTORY ${n} AS ${metinSabiti(d.yol)}`];
      const haklar = [d.okuma && 'READ', d.yazma && 'WRITE'].filter(Boolean).join(', ');
      if (haklar) for (const y of yetkiliListesi(d.yetkililer)) sonuc.push(`GRANT ${haklar} ON DIRECTORY ${n} TO ${tirnakliAd(y)}`);
      return sonuc;
    }
    case 'user': {
      if (d.sifre === '') return [];
      let s = `CREATE USER ${n} IDENTIFIED BY "${d.sifre}"`;
      if (d.varsayilanTs.trim()) s += `\n  DEFAULT TABLESPACE ${tirnakliAd(d.varsayilanTs)}`;
      if (d.geciciTs.trim()) s += `\n  TEMPORARY TABLESPACE ${tirnakliAd(d.geciciTs)}`;
      if (d.kota.trim() && d.varsayilanTs.trim()) s += `\n  QUOTA ${d.kota.trim().toUpperCase()} ON ${tirnakliAd(d.varsayilanTs)}`;
      if (d.profil.trim()) s += `\n  PROFILE ${tirnakliAd(d.profil)}`;
      if (d.kilitli) s += '\n  ACCOUNT LOCK';
      const sonuc = [s];
      if (d.yetkiler.length) {
        const roller = d.yetkiler.filter((y) => ROLLER.includes(y));
        const digerleri = d.yetkiler.filter((y) => !ROLLER.includes(y));
        sonuc.push(`GRANT ${[...roller, ...digerleri].join(', ')} TO ${n}`);
      }
      return sonuc;
    }
    case 'role': {
      const sonuc = [`CREATE ROLE ${n}${d.sifre.trim() ? ` IDENTIFIED BY "${d.sifre}"` : ''}`];
      if (d.yetkiler.length) sonuc.push(`GRANT ${d.yetkiler.join(', ')} TO ${n}`);
      for (const y of yetkiliListesi(d.yetkililer)) sonuc.push(`GRANT ${n} TO ${tirnakliAd(y)}`);
      return sonuc;
    }
    default:
      return [];
  }
}

const BIRIM_BASI = /^(?:\s+|--[^\n]*(?:\n|$)|\/\*[\s\S]*?\*\/)*(?:CREATE\s+(?:OR\s+REPLACE\s+)?(?:(?:EDITIONABLE|NONEDITIONABLE)\s+)?(?:PROCEDURE|FUNCTION|PACKAGE|TYPE|TRIGGER)\b|BEGIN\b|DECLARE\b)/i;

/** A PL/SQL unit or an anonymous block: in a script it ends with a line holding only "/". */
export function birimMi(ifade: string): boolean {
  return BIRIM_BASI.test(ifade);
}

/** A block beginning with BEGIN runs as an administrative action, not as DDL. */
export function blokMu(ifade: string): boolean {
  return /^\s*BEGIN\b/i.test(ifade);
}

/** Every password after IDENTIFIED BY as asterisks, quoted or not. */
export function sifreleriGizle(metin: string): string {
  return metin.replace(/(IDENTIFIED\s+BY\s+)(?:"[^"]*"|[^\s"]+)/gi, '$1"********"');
}

/** The statements as one script for the preview and the copy, passwords hidden. */
export function onizlemeMetni(liste: readonly string[]): string {
  const parcalar = liste.map((ham, i) => {
    const s = ham.trim();
    if (birimMi(s)) return /\n\/$/.test(s) ? s : `${s}\n/`;
    return i < liste.length - 1 ? `${s.replace(/;+$/, '')};` : s;
  });
  return sifreleriGizle(parcalar.join('\n\n'));
}

const VARLIK_TIPLERI: Partial<Record<YeniObjeTuru, string>> = {
  view: 'VIEW', synonym: 'SYNONYM', procedure: 'PROCEDURE', function: 'FUNCTION', package: 'PACKAGE', type: 'TYPE', directory: 'DIRECTORY',
};

/** What to ask the existence test for this form; null for kinds that are not checked. */
export function varlikSorusu(d: SihirbazDurumu): { owner: string | null; ad: string; tip: string } | null {
  const tip = VARLIK_TIPLERI[d.tur];
  const ad = normalAd(d.ad);
  if (!tip || ad === '') return null;
  const owner = d.tur === 'directory' ? null : d.tur === 'synonym' && d.genel ? 'PUBLIC' : d.owner;
  return { owner, ad, tip };
}

/** The key a form's existence answer belongs to: an answer for another key is outdated. */
export function varlikAnahtari(d: SihirbazDurumu, baglanti: string | null): string {
  return JSON.stringify([baglanti, d.tur, d.owner, normalAd(d.ad), d.tur === 'synonym' && d.genel]);
}

const ADLA_ANILAN: readonly YeniObjeTuru[] = ['directory', 'user', 'role', 'dblink'];

/** How the object is named in the warning and the success message. */
export function anilanAd(d: SihirbazDurumu): string {
  const ad = normalAd(d.ad);
  return ADLA_ANILAN.includes(d.tur) ? ad : `${d.owner}.${ad}`;
}

const KAYNAK_TIPLERI: Partial<Record<YeniObjeTuru, string>> = {
  view: 'VIEW', procedure: 'PROCEDURE', function: 'FUNCTION', package: 'PACKAGE', type: 'TYPE',
};

/** The source to open once the object exists; null for kinds without one. */
export function acilacakKaynak(d: SihirbazDurumu): { owner: string; tip: string; ad: string } | null {
  const tip = KAYNAK_TIPLERI[d.tur];
  return tip ? { owner: d.owner, tip, ad: normalAd(d.ad) } : null;
}

/** Whether the owner selector is shown; a database link shows it fixed and disabled. */
export function ownerGosterilir(d: SihirbazDurumu): boolean {
  if (d.tur === 'synonym' && d.genel) return false;
  if (d.tur === 'dblink' && d.linkGenel) return false;
  return !['directory', 'user', 'role'].includes(d.tur);
}

/** The target under the title: PUBLIC, the kind's type, the session user or the owner. */
export function baslikHedefi(d: SihirbazDurumu, oturumKullanicisi: string, tipGoster: (tip: string) => string): string {
  if ((d.tur === 'synonym' && d.genel) || (d.tur === 'dblink' && d.linkGenel)) return 'PUBLIC';
  if (d.tur === 'directory' || d.tur === 'user' || d.tur === 'role') return tipGoster(turBilgisi(d.tur)?.tip ?? '');
  if (d.tur === 'dblink') return oturumKullanicisi;
  return d.owner;
}

/** The session user: the connection's own, else its saved user upper-cased, else empty. */
export function oturumKullanicisiBul(oturumdaki: string | null | undefined, kayitli: string | null | undefined): string {
  if (oturumdaki) return oturumdaki;
  return (kayitli ?? '').toUpperCase();
}

/** The owner choices: the default owner, the session user and the catalogue's owners, once each. */
export function ownerSecenekleri(varsayilan: string, oturumKullanicisi: string, katalogOwnerlari: readonly string[]): string[] {
  const sonuc: string[] = [];
  for (const o of [varsayilan, oturumKullanicisi, ...katalogOwnerlari]) {
    if (o && o.trim() !== '' && !sonuc.includes(o)) sonuc.push(o);
  }
  return sonuc;
}
