import { useEffect } from 'react';
import { gecerliPencere } from '../cerceve/pencere';
import { AnaGorunum } from './AnaGorunum';
import { IkincilYok } from './IkincilYok';
import type { Gorunum } from './gorunum';

const UYGULAMA_ADI = 'Tessaravondel';

// The window starts hidden; it is shown only once it has something painted,
// so the user never sees an empty white frame.
async function pencereyiAc(anaPencere: boolean): Promise<void> {
  const pencere = gecerliPencere();
  if (anaPencere) await pencere.baslikAyarla(UYGULAMA_ADI).catch(() => undefined);
  await pencere.goster();
  await pencere.odakla();
}

// Runs `fn` once the content has been painted: after two animation frames. A
// window that starts hidden gets no frames at all until it is shown, and its
// content is laid out by the time effects run, so there it goes at once.
function boyamadanSonra(fn: () => void): () => void {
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

export function Kok({ gorunum, cerceveEtiketi }: { gorunum: Gorunum; cerceveEtiketi: string | null }) {
  useEffect(
    () => boyamadanSonra(() => void pencereyiAc(cerceveEtiketi === 'main').catch(() => undefined)),
    [cerceveEtiketi],
  );

  return gorunum.tur === 'ana' ? <AnaGorunum /> : <IkincilYok etiket={gorunum.etiket} />;
}
