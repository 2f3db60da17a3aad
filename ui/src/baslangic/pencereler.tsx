// Every window of the program by its label: the name the user knows it by and, where this
// version has one, its view. A new window is one row here (and its label in gorunum.ts).
import { useEffect, type ComponentType } from 'react';
import { ekPencereAc } from '../api/komutlar';
import { AnaUygulama } from '../ana/AnaUygulama';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import type { Guncelleyici } from '../durum/guncelleme';
import { anaPencereGirdisi } from '../hata-bildir/girdi';
import { HATA_BILDIR_AC_OLAYI } from '../ortak/hataBildir';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { sonradan } from '../ortak/sonradan';
import type { TemaDurumu } from '../tema/mod';
import type { Gorunum } from './gorunum';
import { HataSiniri } from './HataSiniri';
import { KosullarKapisi } from './KosullarKapisi';

/**
 * A window whose view could not be loaded says so and shows itself: a window is revealed by its
 * view, so without this it would stay hidden.
 */
function YuklenemeyenPencere({ metin }: { metin: string }) {
  useEffect(() => boyamadanSonra(() => void pencereyiAc()), []);
  return (
    <div className="sonradan-hata" role="alert">
      {metin}
    </div>
  );
}

const pencereGorunumu = (yukle: () => Promise<ComponentType<PencereOzellikleri>>) =>
  sonradan(yukle, { hata: (metin) => <YuklenemeyenPencere metin={metin} /> });

// The main window's view is in the first chunk; the other windows' views come in chunks of their
// own, so that the main window's start does not parse them.
const AyarlarPenceresi = pencereGorunumu(() => import('../ayarlar-penceresi/AyarlarPenceresi').then((m) => m.AyarlarPenceresi));
const BaglantilarPenceresi = pencereGorunumu(() => import('../baglantilar/BaglantilarPenceresi').then((m) => m.BaglantilarPenceresi));
const ExportPenceresi = pencereGorunumu(() => import('../export-penceresi/ExportPenceresi').then((m) => m.ExportPenceresi));
const GitAyarlarPenceresi = pencereGorunumu(() => import('../git-ayarlar/GitAyarlarPenceresi').then((m) => m.GitAyarlarPenceresi));
const IzlenenObjelerPenceresi = pencereGorunumu(() =>
  import('../git-izlenen/IzlenenObjelerPenceresi').then((m) => m.IzlenenObjelerPenceresi),
);
const HataBildirPenceresi = pencereGorunumu(() => import('../hata-bildir/HataBildirPenceresi').then((m) => m.HataBildirPenceresi));
const AyrikPencere = pencereGorunumu(() => import('../sekmeler/AyrikPencere').then((m) => m.AyrikPencere));

export interface PencereOzellikleri {
  etiket: string;
  tema: TemaDurumu;
  guncelleyici?: Guncelleyici;
}

export interface PencereTanimi {
  /** The window's name in the UI language. */
  ad: (etiket: string) => string;
  /** Null while this version has no view for the window. */
  Gorunum: ComponentType<PencereOzellikleri> | null;
}

/**
 * The main window behind the terms of use and its error boundary. The report request is heard
 * here, outside the boundary, so that the crash card that replaced the view can still ask.
 */
function AnaPencere({ tema, guncelleyici }: PencereOzellikleri) {
  useEffect(
    () =>
      sayfaOlayiDinle(HATA_BILDIR_AC_OLAYI, (olay) => {
        ekPencereAc('hata-bildir', { olay, girdi: anaPencereGirdisi(olay ?? { baglam: null, ekran: null }), ePosta: null }).catch((e: unknown) => console.warn('[hata-bildir]', e));
      }),
    [],
  );
  return (
    <KosullarKapisi>
      <HataSiniri>
        <AnaUygulama tema={tema} guncelleyici={guncelleyici} />
      </HataSiniri>
    </KosullarKapisi>
  );
}

const adi = (anahtar: string) => () => cevir(anahtar);

const PENCERELER: Readonly<Record<string, PencereTanimi>> = {
  main: { ad: adi('pencere.main'), Gorunum: AnaPencere },
  ayarlar: { ad: adi('pencere.ayarlar'), Gorunum: AyarlarPenceresi },
  baglantilar: { ad: adi('pencere.baglantilar'), Gorunum: BaglantilarPenceresi },
  export: { ad: adi('pencere.export'), Gorunum: ExportPenceresi },
  'git-ayarlar': { ad: adi('pencere.git-ayarlar'), Gorunum: GitAyarlarPenceresi },
  'git-izlenen': { ad: adi('pencere.git-izlenen'), Gorunum: IzlenenObjelerPenceresi },
  'hata-bildir': { ad: adi('pencere.hata-bildir'), Gorunum: HataBildirPenceresi },
};

/** A worksheet taken out into a window of its own: "ws-" and its number. */
const AYRIK_WORKSHEET: PencereTanimi = { ad: (etiket) => cevir('pencere.ws', etiket.slice(3)), Gorunum: AyrikPencere };

/** The window a view selection stands for; a label of no known window is named by itself. */
export function pencereTanimi(gorunum: Gorunum): { etiket: string; tanim: PencereTanimi } {
  const etiket = gorunum.tur === 'ana' ? 'main' : gorunum.etiket;
  const tanim = Object.hasOwn(PENCERELER, etiket) ? PENCERELER[etiket] : /^ws-\d+$/.test(etiket) ? AYRIK_WORKSHEET : { ad: () => etiket, Gorunum: null };
  return { etiket, tanim };
}
