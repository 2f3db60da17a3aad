// Opening a dialog from anywhere (the tree, the description view, the new-object wizard): each
// opener mounts its dialog over the page and takes it down when the dialog closes. The caller's
// `kapat` still hears of the close.
import type { ReactElement } from 'react';
import { createRoot } from 'react-dom/client';
import { sonradanDiyalog } from '../ortak/sonradan';
import type { GrantDiyaloguGirdisi } from './GrantDiyalogu';
import type { IndeksDiyaloguGirdisi } from './IndeksDiyalogu';
import type { KisitDiyaloguGirdisi } from './KisitDiyalogu';
import type { KolonDiyaloguGirdisi } from './KolonDiyalogu';
import type { SequenceDiyaloguGirdisi } from './SequenceDiyalogu';
import type { TabloOlusturGirdisi } from './TabloOlusturDiyalogu';
import type { TetikleyiciDiyaloguGirdisi } from './TetikleyiciDiyalogu';

// Each dialog comes in a chunk of its own the first time it opens.
const kapatici = (g: { kapat(): void }) => g.kapat;
const GrantDiyalogu = sonradanDiyalog<GrantDiyaloguGirdisi>(() => import('./GrantDiyalogu').then((m) => m.GrantDiyalogu), kapatici);
const IndeksDiyalogu = sonradanDiyalog<IndeksDiyaloguGirdisi>(() => import('./IndeksDiyalogu').then((m) => m.IndeksDiyalogu), kapatici);
const KisitDiyalogu = sonradanDiyalog<KisitDiyaloguGirdisi>(() => import('./KisitDiyalogu').then((m) => m.KisitDiyalogu), kapatici);
const KolonDiyalogu = sonradanDiyalog<KolonDiyaloguGirdisi>(() => import('./KolonDiyalogu').then((m) => m.KolonDiyalogu), kapatici);
const SequenceDiyalogu = sonradanDiyalog<SequenceDiyaloguGirdisi>(() => import('./SequenceDiyalogu').then((m) => m.SequenceDiyalogu), kapatici);
const TabloOlusturDiyalogu = sonradanDiyalog<TabloOlusturGirdisi>(() => import('./TabloOlusturDiyalogu').then((m) => m.TabloOlusturDiyalogu), kapatici);
const TetikleyiciDiyalogu = sonradanDiyalog<TetikleyiciDiyaloguGirdisi>(() => import('./TetikleyiciDiyalogu').then((m) => m.TetikleyiciDiyalogu), kapatici);

/**
 * The chunks of the dialogs a new object of these kinds opens, for an opener that answers once
 * its dialog is on the page. A chunk that fails is not an error here: its dialog shows it.
 */
export function diyalogHazirla(yer: 'tablo' | 'sequence' | 'indeks' | 'tetikleyici'): Promise<void> {
  const d = { tablo: TabloOlusturDiyalogu, sequence: SequenceDiyalogu, indeks: IndeksDiyalogu, tetikleyici: TetikleyiciDiyalogu }[yer];
  return d.yukle().then(
    () => undefined,
    () => undefined,
  );
}

type Girdi<T> = Omit<T, 'kapat'> & { kapat?(): void };

/** Mounts `ciz(kapat)`; returns a function that closes it from outside. */
export function sayfadaAc(ciz: (kapat: () => void) => ReactElement, kapandi?: () => void): () => void {
  const kap = document.body.appendChild(document.createElement('div'));
  kap.className = 'sema-diyalog-kabi';
  const kok = createRoot(kap);
  let acik = true;
  const kapat = () => {
    if (!acik) return;
    acik = false;
    // after the event that closed it has finished with the dialog's elements
    queueMicrotask(() => {
      kok.unmount();
      kap.remove();
    });
    kapandi?.();
  };
  kok.render(ciz(kapat));
  return kapat;
}

export const indeksDiyalogunuAc = (g: Girdi<IndeksDiyaloguGirdisi>) => sayfadaAc((kapat) => <IndeksDiyalogu {...g} kapat={kapat} />, g.kapat);
export const tetikleyiciDiyalogunuAc = (g: Girdi<TetikleyiciDiyaloguGirdisi>) =>
  sayfadaAc((kapat) => <TetikleyiciDiyalogu {...g} kapat={kapat} />, g.kapat);
export const kisitDiyalogunuAc = (g: Girdi<KisitDiyaloguGirdisi>) => sayfadaAc((kapat) => <KisitDiyalogu {...g} kapat={kapat} />, g.kapat);
export const kolonDiyalogunuAc = (g: Girdi<KolonDiyaloguGirdisi>) => sayfadaAc((kapat) => <KolonDiyalogu {...g} kapat={kapat} />, g.kapat);
export const grantDiyalogunuAc = (g: Girdi<GrantDiyaloguGirdisi>) => sayfadaAc((kapat) => <GrantDiyalogu {...g} kapat={kapat} />, g.kapat);
export const tabloDiyalogunuAc = (g: Girdi<TabloOlusturGirdisi>) => sayfadaAc((kapat) => <TabloOlusturDiyalogu {...g} kapat={kapat} />, g.kapat);
export const sequenceDiyalogunuAc = (g: Girdi<SequenceDiyaloguGirdisi>) => sayfadaAc((kapat) => <SequenceDiyalogu {...g} kapat={kapat} />, g.kapat);
