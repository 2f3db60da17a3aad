// A window starts hidden and is shown once its content has been painted, so that the user never
// sees an empty frame.
import { gecerliPencere } from '../cerceve/pencere';

/**
 * Runs `fn` once the content has been painted: after two animation frames. A window that is
 * still hidden gets no frames at all, and its content is laid out by the time effects run, so
 * there it goes at once.
 */
export function boyamadanSonra(fn: () => void): () => void {
  let bitti = false;
  const birKez = () => {
    if (bitti) return;
    bitti = true;
    fn();
  };
  let ikinci = 0;
  const ilk = requestAnimationFrame(() => {
    ikinci = requestAnimationFrame(birKez);
  });
  const gizliyken = document.visibilityState === 'hidden' ? setTimeout(birKez, 0) : undefined;
  return () => {
    bitti = true;
    cancelAnimationFrame(ilk);
    cancelAnimationFrame(ikinci);
    clearTimeout(gizliyken);
  };
}

/**
 * Shows this window and, once it is shown, focuses it; failures are ignored (the shell shows
 * the main window after 4 s). A window that could not be shown is not given the focus.
 */
export async function pencereyiAc(baslik?: string): Promise<void> {
  const pencere = gecerliPencere();
  if (baslik !== undefined) await pencere.baslikAyarla(baslik).catch(() => undefined);
  const gosterildi = await pencere.goster().then(
    () => true,
    () => false,
  );
  if (gosterildi) await pencere.odakla().catch(() => undefined);
}
