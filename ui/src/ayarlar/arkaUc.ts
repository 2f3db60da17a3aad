// Settings the back end keeps in memory only: the main window sends them after every start and
// every change. A failed call is ignored; the next change sends them again.
import { derlemeAyarla, izlemeLisans, nlsAyarla, oracleRpc } from '../api/komutlar';
import { ayarDinle, ayarlar } from './depo';
import type { ArayuzAyarlari } from './varsayilan';

const UYARI_ESLEMESI: Readonly<Record<string, string>> = {
  hepsi: 'ENABLE:ALL',
  severe: 'ENABLE:SEVERE',
  performance: 'ENABLE:PERFORMANCE',
  informational: 'ENABLE:INFORMATIONAL',
  kapali: 'DISABLE:ALL',
};

export function plsqlUyariMetni(secim: string): string {
  return UYARI_ESLEMESI[secim] ?? UYARI_ESLEMESI.hepsi;
}

export function plscopeMetni(secim: string): string {
  return secim === 'hepsi' ? 'IDENTIFIERS:ALL' : 'IDENTIFIERS:NONE';
}

/** Sends every back-end setting of the record; resolves when all calls have settled. */
export async function ayarlariArkaUcaGonder(a: ArayuzAyarlari = ayarlar()): Promise<void> {
  const yut = () => undefined;
  await Promise.all([
    nlsAyarla(a.tarihFormati, a.zamanDamgasiFormati).catch(yut),
    derlemeAyarla(plsqlUyariMetni(a.plsqlUyarilar), a.plsqlOptimizasyon, plscopeMetni(a.plscope), a.plsqlDebugBilgisi).catch(yut),
    izlemeLisans(a.izlemeLisansliKatman).catch(yut),
    oracleRpc('zamanAsimi', { ms: (a.sorguZamanAsimiSn || 0) * 1000 }).catch(yut),
  ]);
}

/** Sends now and after every change; returns what stops the sending. */
export function arkaUcAyarlariniIzle(): () => void {
  void ayarlariArkaUcaGonder();
  return ayarDinle((a) => void ayarlariArkaUcaGonder(a));
}

/**
 * Periodic re-synchronisation of the active connection: every `dakika` minutes `baslat` runs
 * unless a synchronisation is already running. Returns what stops the timer; nothing runs
 * without a connection or with 0 minutes.
 */
export function periyodikSenkronKur(
  baglanti: string | null,
  dakika: number,
  baslat: (baglanti: string) => void,
  suruyorMu: () => boolean,
): () => void {
  if (!baglanti || !(dakika > 0)) return () => undefined;
  const zamanlayici = setInterval(() => {
    if (!suruyorMu()) baslat(baglanti);
  }, dakika * 60_000);
  return () => clearInterval(zamanlayici);
}
