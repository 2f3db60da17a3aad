// How the worksheet view hears of its run state. A script changes the state once per statement
// (and once per tick of its clock); each change rendered at once would put a render and a layout
// of the view between every reply and the sending of the next statement, so a long script would
// run at the speed of its rendering, slower with every result tab it adds. While a run goes on,
// its changes are heard together, at most every 100 ms, as often as its clock ticks; the start
// and the end of a run, and every change between runs, are heard at once.
import type { Depo } from '../ortak/depo';
import type { WsDurumu } from './kosucu';

/** Calls `fn` once, a little later; the returned function calls it off. */
export type SonraIste = (fn: () => void) => () => void;

/** A subscribe function for useSyncExternalStore over the run state, batching a run's changes. */
export function seyrekAbonelik(depo: Depo<WsDurumu>, sonraIste: SonraIste): (dinleyici: () => void) => () => void {
  return (dinleyici) => {
    let son = depo.al();
    let bekleyen: (() => void) | null = null;
    const bildir = () => {
      bekleyen = null;
      dinleyici();
    };
    const kapat = depo.dinle((yeni) => {
      const surer = son.kosuyor && yeni.kosuyor;
      son = yeni;
      if (surer) {
        bekleyen ??= sonraIste(bildir);
        return;
      }
      bekleyen?.();
      bekleyen = null;
      dinleyici();
    });
    return () => {
      kapat();
      bekleyen?.();
      bekleyen = null;
    };
  };
}

/** The worksheet's pace while a run goes on: its clock's tick. */
export const KOSU_YENILEME_MS = 100;

export const pencereZamanlayicisi: SonraIste = (fn) => {
  const zaman = setTimeout(fn, KOSU_YENILEME_MS);
  return () => clearTimeout(zaman);
};
