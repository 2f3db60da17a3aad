// Opening a dialog from anywhere (the tree, the description view, the new-object wizard): each
// opener mounts its dialog over the page and takes it down when the dialog closes. The caller's
// `kapat` still hears of the close.
import type { ReactElement } from 'react';
import { createRoot } from 'react-dom/client';
import { GrantDiyalogu, type GrantDiyaloguGirdisi } from './GrantDiyalogu';
import { IndeksDiyalogu, type IndeksDiyaloguGirdisi } from './IndeksDiyalogu';
import { KisitDiyalogu, type KisitDiyaloguGirdisi } from './KisitDiyalogu';
import { KolonDiyalogu, type KolonDiyaloguGirdisi } from './KolonDiyalogu';
import { SequenceDiyalogu, type SequenceDiyaloguGirdisi } from './SequenceDiyalogu';
import { TabloOlusturDiyalogu, type TabloOlusturGirdisi } from './TabloOlusturDiyalogu';
import { TetikleyiciDiyalogu, type TetikleyiciDiyaloguGirdisi } from './TetikleyiciDiyalogu';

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
