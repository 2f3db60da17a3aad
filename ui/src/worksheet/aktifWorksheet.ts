// The active worksheet as the window's menus and shortcuts reach it: the handle its view
// publishes while it is active, the menu-state record it announces with the DOM event
// "tsvdl-ws-baglami", and which menu items that record enables.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

export type AktarmaTuru = 'csv' | 'xlsx' | 'json' | 'insert' | 'tumu';

/** What the main window's menu and shortcut handlers call on the active worksheet. */
export interface AktifWorksheet {
  statementKos(): void;
  scriptKos(): void;
  kaydet(): Promise<string | null>;
  ac(): void;
  planGoster(): void;
  debug(): void;
  tuning(): void;
  buyutmeDondur(): void;
  iptal(): void;
  commit(): void;
  rollback(): void;
  bul(): void;
  degistir(): void;
  bicimlendir(): void;
  gecmis(): void;
  aktar(tur: AktarmaTuru): void;
  satiraGit(satir: number): void;
}

export interface WsBaglami {
  kosuyor: boolean;
  islemAcik: boolean;
  sonucVar: boolean;
}

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-ws-baglami': WsBaglami | null;
  }
}

let aktif: AktifWorksheet | null = null;

export function aktifWorksheet(): AktifWorksheet | null {
  return aktif;
}

/** Publishes the handle; the returned function withdraws it (only if it is still this one). */
export function aktifWorksheetYayinla(tutamac: AktifWorksheet): () => void {
  aktif = tutamac;
  return () => {
    if (aktif === tutamac) aktif = null;
  };
}

export function wsBaglamiDuyur(baglam: WsBaglami | null): void {
  sayfaOlayiYay('tsvdl-ws-baglami', baglam);
}

export const MENU_MADDELERI = [
  'calistir-statement',
  'calistir-script',
  'plan',
  'debug',
  'tuning',
  'iptal',
  'commit',
  'rollback',
  'aktar-csv',
  'aktar-xlsx',
  'aktar-json',
  'aktar-insert',
  'aktar-tumu',
  'baglanti-kapat',
  'dba',
  'gecmis',
  'bul',
  'degistir',
  'bicimlendir',
  'satira-git',
  'yer-imi',
  'yer-imi-sonraki',
  'yer-imi-onceki',
  'editor-buyut',
] as const;

export type MenuMaddesi = (typeof MENU_MADDELERI)[number];

/**
 * Which menu items are enabled, from the active worksheet's record (null: no worksheet is
 * active) and whether the window has an active connection. Tuning has no command behind it in
 * this version: it stays disabled whatever the worksheet says.
 */
export function menuDurumlari(baglam: WsBaglami | null, baglantiVar: boolean): Record<MenuMaddesi, boolean> {
  const w = baglam !== null;
  const kosuyor = baglam?.kosuyor ?? false;
  const calistirilabilir = w && baglantiVar && !kosuyor;
  const aktarilabilir = w && (baglam?.sonucVar ?? false) && !kosuyor;
  return {
    'calistir-statement': calistirilabilir,
    'calistir-script': calistirilabilir,
    plan: calistirilabilir,
    debug: calistirilabilir,
    tuning: false,
    iptal: w && kosuyor,
    commit: w && baglantiVar && (baglam?.islemAcik ?? false),
    rollback: w && baglantiVar && (baglam?.islemAcik ?? false),
    'aktar-csv': aktarilabilir,
    'aktar-xlsx': aktarilabilir,
    'aktar-json': aktarilabilir,
    'aktar-insert': aktarilabilir,
    'aktar-tumu': aktarilabilir && baglantiVar,
    'baglanti-kapat': baglantiVar,
    dba: baglantiVar,
    gecmis: w && baglantiVar,
    bul: w,
    degistir: w,
    bicimlendir: w,
    'satira-git': w,
    'yer-imi': w,
    'yer-imi-sonraki': w,
    'yer-imi-onceki': w,
    'editor-buyut': w,
  };
}

/** The items whose state differs from what was last sent (all of them the first time). */
export function degisenMaddeler(
  onceki: Partial<Record<MenuMaddesi, boolean>>,
  simdiki: Record<MenuMaddesi, boolean>,
): [MenuMaddesi, boolean][] {
  return MENU_MADDELERI.filter((m) => onceki[m] !== simdiki[m]).map((m) => [m, simdiki[m]]);
}
