// Small pieces the parts of the settings window share.
import { cekirdekAl } from '../api/olay';
import { cevir, mesajVarMi } from '../dil/cevir';
import { kisayolGoster } from '../kisayol/kayit';
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import type { Satir } from './satirlar';

/** What one sample may cost at this interval: 2 % of it, within 100 to 1000 ms (the sampler's rule). */
export function orneklemeButcesiMs(aralikSn: number): number {
  return Math.min(1000, Math.max(100, aralikSn * 1000 * 0.02));
}

/** A key's text, or the label itself when it is a name that is not translated. */
export function yazi(etiket: string, argumanlar?: readonly unknown[]): string {
  return mesajVarMi(etiket) ? cevir(etiket, ...(argumanlar ?? [])) : etiket;
}

/** The hint of a row; the zoom keys and the active connection are filled in as they are now. */
export function satirIpucu(satir: Satir, aktifBaglanti: string | null, kayit?: ArayuzAyarlari): string | undefined {
  if (satir.kimlik === 'izlemeAralikSn' && kayit) return cevir('ayar.izleme-aralik-ipucu', String(Math.round(orneklemeButcesiMs(kayit.izlemeAralikSn))));
  if (satir.kimlik === 'zoom') return cevir('ayar.olcek-ipucu', ['cmd+=', 'cmd+-', 'cmd+0'].map((k) => kisayolGoster(k)).join(' / '));
  if (satir.kimlik === 'metadataSimdi') return aktifBaglanti ? cevir('ayar.metadata-simdi-not', aktifBaglanti) : cevir('ayar.metadata-simdi-yok');
  return satir.ipucu ? yazi(satir.ipucu, satir.ipucuArgumanlari) : undefined;
}


/** A window event to the other windows; a failure is ignored. */
export function olayGonder(ad: string, yuk?: unknown): void {
  cekirdekAl()
    .then((c) => c.emit(ad, yuk))
    .catch(() => undefined);
}

