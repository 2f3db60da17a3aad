// The project form of the git settings window: its fields, the record it sends and the rules
// that hold between the automatic steps.
import type { GitAuthYontemi, GitProje } from '../api/komutlar';

export type AuthYontemAdi = GitAuthYontemi['yontem'];

export const PROJE_FORM_SURUMU = 2;

export const AUTH_YONTEMLERI: readonly { yontem: AuthYontemAdi; anahtar: string }[] = [
  { yontem: 'credential_helper', anahtar: 'git.auth-helper' },
  { yontem: 'ssh_anahtar_dosyasi', anahtar: 'git.auth-ssh-dosya' },
  { yontem: 'ssh_agent', anahtar: 'git.auth-ssh-agent' },
  { yontem: 'https_kullanici_sifre', anahtar: 'git.auth-https' },
];

export interface GitProjeFormu {
  ad: string;
  baglanti: string;
  klasorYolu: string;
  remoteUrl: string;
  authYontem: AuthYontemAdi;
  kullanici: string;
  ozelAnahtarYolu: string;
  genelAnahtarYolu: string;
  sir: string;
  otomatikSenkron: boolean;
  bildirim: boolean;
  otomatikStage: boolean;
  otomatikCommit: boolean;
  otomatikPush: boolean;
  ddlPollDk: string;
}

export type FormAlani = keyof GitProjeFormu;
export type AlanHatalari = Partial<Record<FormAlani, string>>;

export function bosProjeFormu(aktifBaglanti: string | null): GitProjeFormu {
  return {
    ad: '',
    baglanti: aktifBaglanti ?? '',
    klasorYolu: '',
    remoteUrl: '',
    authYontem: 'credential_helper',
    kullanici: '',
    ozelAnahtarYolu: '',
    genelAnahtarYolu: '',
    sir: '',
    otomatikSenkron: true,
    bildirim: true,
    otomatikStage: false,
    otomatikCommit: false,
    otomatikPush: false,
    ddlPollDk: '',
  };
}

export function projedenForm(p: GitProje): GitProjeFormu {
  const a = p.auth;
  const stage = p.otomatik_stage === true;
  const commit = stage && p.otomatik_commit === true;
  return {
    ad: p.ad,
    baglanti: p.baglanti,
    klasorYolu: p.klasor_yolu,
    remoteUrl: p.remote_url ?? '',
    authYontem: a.yontem,
    kullanici: a.yontem === 'credential_helper' ? '' : a.kullanici,
    ozelAnahtarYolu: a.yontem === 'ssh_anahtar_dosyasi' ? a.ozel_anahtar_yolu : '',
    genelAnahtarYolu: a.yontem === 'ssh_anahtar_dosyasi' ? (a.genel_anahtar_yolu ?? '') : '',
    sir: '',
    otomatikSenkron: p.otomatik_senkron ?? true,
    bildirim: p.bildirim ?? true,
    otomatikStage: stage,
    otomatikCommit: commit,
    otomatikPush: commit && p.otomatik_push === true,
    ddlPollDk: p.ddl_poll_araligi_dk ? String(p.ddl_poll_araligi_dk) : '',
  };
}

/** A field changed: stage off takes commit off, commit off takes push off. */
export function alanDegistir<K extends FormAlani>(f: GitProjeFormu, alan: K, deger: GitProjeFormu[K]): GitProjeFormu {
  const y = { ...f, [alan]: deger };
  if (!y.otomatikStage) y.otomatikCommit = false;
  if (!y.otomatikCommit) y.otomatikPush = false;
  return y;
}

export function formdanAuth(f: GitProjeFormu): GitAuthYontemi {
  const kullanici = f.kullanici.trim();
  switch (f.authYontem) {
    case 'ssh_anahtar_dosyasi':
      return {
        yontem: 'ssh_anahtar_dosyasi',
        kullanici,
        ozel_anahtar_yolu: f.ozelAnahtarYolu.trim(),
        genel_anahtar_yolu: f.genelAnahtarYolu.trim() || null,
      };
    case 'ssh_agent':
      return { yontem: 'ssh_agent', kullanici };
    case 'https_kullanici_sifre':
      return { yontem: 'https_kullanici_sifre', kullanici };
    default:
      return { yontem: 'credential_helper' };
  }
}

/** The poll interval: a whole number above 0, else none. */
export function pollOku(metin: string): number | null {
  const t = metin.trim();
  if (t === '') return null;
  const n = Number(t);
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : null;
}

export function formuProjeye(f: GitProjeFormu, duzenlenen: GitProje | null): GitProje {
  const remote = f.remoteUrl.trim();
  return {
    ad: f.ad.trim(),
    baglanti: f.baglanti,
    klasor_yolu: f.klasorYolu.trim(),
    remote_url: remote === '' ? null : remote,
    owner_listesi: duzenlenen ? duzenlenen.owner_listesi : [],
    auth: formdanAuth(f),
    tracked_objects: duzenlenen ? duzenlenen.tracked_objects : [],
    otomatik_senkron: f.otomatikSenkron,
    bildirim: f.bildirim,
    otomatik_stage: f.otomatikStage,
    otomatik_commit: f.otomatikStage && f.otomatikCommit,
    otomatik_push: f.otomatikStage && f.otomatikCommit && f.otomatikPush,
    ddl_poll_araligi_dk: pollOku(f.ddlPollDk),
    surum: PROJE_FORM_SURUMU,
  };
}

/** The field errors that need no question to the back end. */
export function alanHatalari(f: GitProjeFormu): AlanHatalari {
  const h: AlanHatalari = {};
  if (f.ad.trim() === '') h.ad = 'git.form-hata-zorunlu';
  if (f.baglanti === '') h.baglanti = 'git.form-hata-zorunlu';
  if (f.klasorYolu.trim() === '') h.klasorYolu = 'git.form-hata-zorunlu';
  if (f.authYontem !== 'credential_helper' && f.kullanici.trim() === '') h.kullanici = 'git.form-hata-kullanici';
  if (f.authYontem === 'ssh_anahtar_dosyasi' && f.ozelAnahtarYolu.trim() === '') h.ozelAnahtarYolu = 'git.form-hata-anahtar';
  return h;
}

export const sirAlaniVar = (y: AuthYontemAdi) => y === 'ssh_anahtar_dosyasi' || y === 'https_kullanici_sifre';

/** The folder question an error text asks for, with its path; null for any other error. */
export function klasorSorusu(metin: string): { anahtar: string; yol: string } | null {
  const k = /git-klasor-yok:([\s\S]+)$/.exec(metin);
  if (k) return { anahtar: 'git.klasor-yok-soru', yol: k[1] };
  const d = /git-depo-yok:([\s\S]+)$/.exec(metin);
  if (d) return { anahtar: 'git.depo-yok-soru', yol: d[1] };
  return null;
}

/** The label key of a project's method. */
export const yontemAnahtari = (y: AuthYontemAdi) => AUTH_YONTEMLERI.find((a) => a.yontem === y)?.anahtar ?? 'git.auth-helper';

/**
 * Whether a remote URL is plain http:// to a host other than this machine's 127.0.0.1, localhost
 * or ::1: the program sends no password or token there, and the form says so.
 */
export function acikHttpMi(url: string): boolean {
  const m = /^http:\/\/([^/?#]*)/i.exec(url.trim());
  if (!m) return false;
  let sunucu = m[1].slice(m[1].lastIndexOf('@') + 1);
  sunucu = sunucu.startsWith('[') ? sunucu.slice(1, sunucu.indexOf(']') >>> 0) : sunucu.split(':')[0];
  sunucu = sunucu.replace(/[A-Z]/g, (c) => c.toLowerCase());
  return sunucu !== '127.0.0.1' && sunucu !== 'localhost' && sunucu !== '::1';
}
