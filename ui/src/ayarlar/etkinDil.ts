// The UI language, read at every lookup from the current settings.
import { ayarlar } from './depo';

export type Dil = 'tr' | 'en';

function tarayiciDili(): string {
  const n = (globalThis as { navigator?: Navigator }).navigator;
  return (n?.language ?? '').toLowerCase();
}

/** "tr" or "en": the chosen language, or for "sistem" the browser's. */
export function etkinDil(): Dil {
  const dil = ayarlar().dil;
  if (dil === 'tr' || dil === 'en') return dil;
  return tarayiciDili().startsWith('tr') ? 'tr' : 'en';
}

/** The locale of every number, date and comparison the UI writes. */
export function dilYereli(): 'tr-TR' | 'en-US' {
  return etkinDil() === 'tr' ? 'tr-TR' : 'en-US';
}
