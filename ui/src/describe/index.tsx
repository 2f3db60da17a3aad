// A table's description as a tab of the main window: its opening and the tab's view.
import type { Sekme } from '../sekmeler/model';
import { prodMu } from '../baglanti/tanim';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { sonradan } from '../ortak/sonradan';
import type { TabloTanimGorunumuOzellikleri } from './TabloTanimGorunumu';
import { tanimGirdisiOku } from './acilis';

export type { TabloTanimGorunumuOzellikleri } from './TabloTanimGorunumu';
export { tanimAgacCagrilari, type TanimAgacOrtami } from './agacEylemleri';
export { tanimGirdisiOku, tanimSekmeKimligi, tanimSekmesiAc, type TanimAcici, type TanimGirdisi } from './acilis';

// The description view comes in a chunk of its own, with its data grid and dialogs.
const TabloTanimGorunumu = sonradan<TabloTanimGorunumuOzellikleri>(() => import('./TabloTanimGorunumu').then((m) => m.TabloTanimGorunumu), {
  bekleme: <div className="ws-bilgi">{cevir('desc.yukleniyor')}</div>,
});

// One function for every view: the view reloads its description when this changes.
const mesaj = (m: string) => mesajEkle(m, 'durum');

export interface TanimGorunumBaglami {
  baglantilar: BaglantiDurumu;
  onObjeAc: (owner: string, tip: string, ad: string) => void;
}

/** The view of a "describe" tab; null for any other kind. Its session is on the active connection. */
export function tanimGorunumu(s: Sekme, b: TanimGorunumBaglami) {
  if (s.tur !== 'describe') return null;
  const g = tanimGirdisiOku(s.describe);
  if (!g) return null;
  const { aktif, acik, tanimlar } = b.baglantilar;
  const baglanti = aktif !== null && acik.includes(aktif) ? aktif : null;
  return (
    <TabloTanimGorunumu
      key={s.id}
      owner={g.owner}
      ad={g.ad}
      aktifBaglanti={baglanti}
      prodMu={prodMu(tanimlar.find((t) => t.ad === baglanti))}
      sekme={g.sekme}
      n={g.n}
      veriWsId={s.wsId}
      onMesaj={mesaj}
      onObjeAc={b.onObjeAc}
    />
  );
}
