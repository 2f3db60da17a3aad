import { useEffect } from 'react';
import { AnaUygulama } from '../ana/AnaUygulama';
import { AyarlarPenceresi } from '../ayarlar-penceresi/AyarlarPenceresi';
import type { Guncelleyici } from '../durum/guncelleme';
import { temaDurumu } from '../tema/mod';
import type { Gorunum } from './gorunum';
import { HataSiniri } from './HataSiniri';
import { IkincilYok } from './IkincilYok';
import { KosullarKapisi } from './KosullarKapisi';
import { boyamadanSonra, pencereyiAc } from './pencereyiGoster';

function GorunumYok({ etiket }: { etiket: string }) {
  // Nothing will come to reveal this window, so it shows itself with its note.
  useEffect(() => boyamadanSonra(() => void pencereyiAc()), []);
  return <IkincilYok etiket={etiket} />;
}

export interface KokOzellikleri {
  gorunum: Gorunum;
  guncelleyici?: Guncelleyici;
}

/** The view of this window, in the theme of the moment. */
export function Kok({ gorunum, guncelleyici }: KokOzellikleri) {
  const tema = temaDurumu();
  if (gorunum.tur === 'ana') {
    return (
      <KosullarKapisi>
        <HataSiniri>
          <AnaUygulama tema={tema} guncelleyici={guncelleyici} />
        </HataSiniri>
      </KosullarKapisi>
    );
  }
  if (gorunum.etiket === 'ayarlar') return <AyarlarPenceresi />;
  return <GorunumYok etiket={gorunum.etiket} />;
}
