import { Suspense, useEffect } from 'react';
import type { Guncelleyici } from '../durum/guncelleme';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { temaDurumu } from '../tema/mod';
import type { Gorunum } from './gorunum';
import { IkincilYok } from './IkincilYok';
import { pencereTanimi } from './pencereler';

function GorunumYok({ ad }: { ad: string }) {
  // Nothing will come to reveal this window, so it shows itself with its note.
  useEffect(() => boyamadanSonra(() => void pencereyiAc()), []);
  return <IkincilYok ad={ad} />;
}

export interface KokOzellikleri {
  gorunum: Gorunum;
  guncelleyici?: Guncelleyici;
}

/** The view of this window, in the theme of the moment. */
export function Kok({ gorunum, guncelleyici }: KokOzellikleri) {
  const tema = temaDurumu();
  const { etiket, tanim } = pencereTanimi(gorunum);
  const { Gorunum } = tanim;
  if (!Gorunum) return <GorunumYok ad={tanim.ad(etiket)} />;
  // A window whose view is still on its way shows nothing: it is revealed by the view itself.
  return (
    <Suspense fallback={null}>
      <Gorunum etiket={etiket} tema={tema} guncelleyici={guncelleyici} />
    </Suspense>
  );
}
