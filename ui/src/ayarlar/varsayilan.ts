// The UI's settings record and its defaults.
import { windowsMu } from '../cerceve/platform';

export type VurguRengi = 'amber' | 'mavi' | 'yesil' | 'mor';
export type KoyuStil = 'tessaravondel' | 'neon' | 'monokai' | 'solarized';

/** Identifier of the shortcut profile whose run keys are F8, Shift+F8 and Shift+F10. */
export const STANDART_PROFIL = 'standart';
/** The profile whose run keys are F9, F5 and F10. */
export const TSVDL_PROFIL = 'tessaravondel';

export const VARSAYILAN_FONT_AILESI = 'SF Mono, ui-monospace, Menlo, Cascadia Mono, Consolas, monospace';
/** An earlier default; records that still carry it get the current list. */
export const ESKI_FONT_AILESI = 'SF Mono, ui-monospace, Menlo, monospace';

export interface ArayuzAyarlari {
  vurguRengi: VurguRengi;
  koyuStil: KoyuStil;
  aracCubuguStili: 'etiketli' | 'ikon';
  editorFontBoyu: number;
  editorFontAilesi: string;
  editorSatirNumarasi: boolean;
  editorSozcukKaydir: boolean;
  editorBosluklar: boolean;
  editorKatlama: boolean;
  editorParantezEsle: boolean;
  editorMinimap: boolean;
  editorSagKenar: number;
  editorGirinti: number;
  editorOneriGecikmeMs: number;
  aktarAyrac: 'otomatik' | ',' | ';' | 'tab' | '|';
  aktarBaslikSatiri: boolean;
  aktarSarmalayici: '"' | "'" | 'yok';
  aktarSatirSonu: 'crlf' | 'lf';
  aktarXlsxSayfaAdi: string;
  iceAktarKodlama: 'utf-8' | 'windows-1254' | 'iso-8859-1';
  sqlDevParola: 'sor' | 'atla';
  sqlDevOrtam: 'dev' | 'test' | 'prod';
  iceAktarOnizlemeSatir: number;
  iceAktarOndalik: 'otomatik' | ',' | '.';
  tarihFormati: string;
  zamanDamgasiFormati: string;
  plsqlUyarilar: 'hepsi' | 'severe' | 'performance' | 'informational' | 'kapali';
  plsqlOptimizasyon: number;
  plsqlDebugBilgisi: boolean;
  plscope: 'kapali' | 'hepsi';
  ilkSayfaSatir: number;
  fetchTampon: number;
  bosDegerGoster: boolean;
  sayiBicimi: 'yerel' | 'ham';
  kisayolProfili: string;
  otomatikSenkron: boolean;
  senkronAralikDk: number;
  bostaOturumDk: number;
  otomatikCommit: boolean;
  oturumGeriYukle: boolean;
  sorguZamanAsimiSn: number;
  dil: 'sistem' | 'en' | 'tr';
  otomatikBuyukHarf: boolean;
  kisayolOzel: Record<string, string>;
  gelistiriciModu: boolean;
  izlemeAralikSn: number;
  izlemeSaklamaGun: number;
  izlemeLisansliKatman: boolean;
}

export const VARSAYILAN: Readonly<ArayuzAyarlari> = Object.freeze({
  vurguRengi: 'amber',
  koyuStil: 'tessaravondel',
  aracCubuguStili: 'etiketli',
  editorFontBoyu: 12.5,
  editorFontAilesi: VARSAYILAN_FONT_AILESI,
  editorSatirNumarasi: true,
  editorSozcukKaydir: false,
  editorBosluklar: false,
  editorKatlama: true,
  editorParantezEsle: true,
  editorMinimap: true,
  editorSagKenar: 0,
  editorGirinti: 3,
  editorOneriGecikmeMs: 10,
  aktarAyrac: 'otomatik',
  aktarBaslikSatiri: true,
  aktarSarmalayici: '"',
  aktarSatirSonu: windowsMu() ? 'crlf' : 'lf',
  aktarXlsxSayfaAdi: 'Sonuc',
  iceAktarKodlama: 'utf-8',
  sqlDevParola: 'sor',
  sqlDevOrtam: 'dev',
  iceAktarOnizlemeSatir: 5,
  iceAktarOndalik: 'otomatik',
  tarihFormati: 'YYYY-MM-DD HH24:MI:SS',
  zamanDamgasiFormati: 'YYYY-MM-DD HH24:MI:SS.FF3',
  plsqlUyarilar: 'hepsi',
  plsqlOptimizasyon: 2,
  plsqlDebugBilgisi: false,
  plscope: 'kapali',
  ilkSayfaSatir: 500,
  fetchTampon: 1000,
  bosDegerGoster: true,
  sayiBicimi: 'yerel',
  kisayolProfili: STANDART_PROFIL,
  otomatikSenkron: true,
  senkronAralikDk: 0,
  bostaOturumDk: 10,
  otomatikCommit: false,
  oturumGeriYukle: true,
  sorguZamanAsimiSn: 0,
  dil: 'en',
  otomatikBuyukHarf: true,
  kisayolOzel: Object.freeze({}) as Record<string, string>,
  gelistiriciModu: false,
  izlemeAralikSn: 10,
  izlemeSaklamaGun: 7,
  izlemeLisansliKatman: false,
});

export type AyarAdi = keyof ArayuzAyarlari;
