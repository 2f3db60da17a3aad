import { useSyncExternalStore } from 'react';
import { ayarDinle, ayarlar } from './depo';
import type { ArayuzAyarlari } from './varsayilan';

/** The current settings record; the component renders again on every change. */
export function useAyarlar(): ArayuzAyarlari {
  return useSyncExternalStore(ayarDinle, ayarlar, ayarlar);
}
