// One import dialog per window, opened from anywhere on the page (the object tree, a table's
// description) with `veriAktarAc`; the window mounts `VeriAktarKatmani` once.
import { depoOlustur, useDepo } from '../ortak/depo';
import { sonradanDiyalog } from '../ortak/sonradan';
import type { VeriAktarOzellikleri } from './VeriAktarDiyalogu';

// The dialog and its file readers come in a chunk of their own when it first opens.
const VeriAktarDiyalogu = sonradanDiyalog<VeriAktarOzellikleri>(
  () => import('./VeriAktarDiyalogu').then((m) => m.VeriAktarDiyalogu),
  (o) => o.kapat,
);

export interface VeriAktarIstegi {
  baglanti: string;
  owner: string;
  tablo: string;
  prod: boolean;
}

const istek = depoOlustur<VeriAktarIstegi | null>(null);

/** Opens the import dialog for one table; a dialog already open is replaced. */
export function veriAktarAc(yeni: VeriAktarIstegi): void {
  istek.ayarla({ ...yeni });
}

export function VeriAktarKatmani({ bitti }: { bitti(metin: string): void }) {
  const acik = useDepo(istek);
  if (!acik) return null;
  return (
    <VeriAktarDiyalogu
      key={`${acik.baglanti}|${acik.owner}|${acik.tablo}`}
      {...acik}
      kapat={() => istek.ayarla(null)}
      bitti={bitti}
    />
  );
}
