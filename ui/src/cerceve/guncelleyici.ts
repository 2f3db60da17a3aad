// The updater as the page reaches it: a check, and a download that reports its progress. Both
// go over the bridge's own updater slots and come back under a number this module picks, so
// several calls may overlap.
import {
  jsonCoz,
  kopruAl,
  yanitiTeslimEt,
  type Bekleyen as KopruBekleyeni,
  type KopruSinyali,
  type TsvdlKopru,
} from './kopru';
import { yenidenBaslat } from './surec';

export interface Guncelleme {
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
}

export type GuncellemeIlerleme = { tur: 'basla'; toplam: number } | { tur: 'ilerleme'; parca: number } | { tur: 'bitti' };

interface GuncelleyiciKoprusu extends TsvdlKopru {
  guncellemeKontrolEt(no: number): void;
  guncellemeKur(no: number, surum: string): void;
  readonly guncellemeYaniti: KopruSinyali<[no: number, basarili: boolean, govdeJson: string]>;
  readonly guncellemeIlerleme: KopruSinyali<[no: number, olayJson: string]>;
}

interface Bekleyen extends KopruBekleyeni {
  ilerleme?: (olay: GuncellemeIlerleme) => void;
}

interface Durum {
  sonNo: number;
  bekleyenler: Map<number, Bekleyen>;
}

// One state per bridge object: a test that swaps the bridge starts afresh, and the signals of
// one bridge are connected once.
const durumlar = new WeakMap<TsvdlKopru, Durum>();

function guncelleyiciMi(kopru: TsvdlKopru): kopru is GuncelleyiciKoprusu {
  const k = kopru as Partial<GuncelleyiciKoprusu>;
  return (
    typeof k.guncellemeKontrolEt === 'function' &&
    typeof k.guncellemeKur === 'function' &&
    k.guncellemeYaniti !== undefined &&
    k.guncellemeIlerleme !== undefined
  );
}

function ilerlemeOlayi(deger: unknown): GuncellemeIlerleme | null {
  if (typeof deger !== 'object' || deger === null) return null;
  const o = deger as Record<string, unknown>;
  if (o.tur === 'basla' && typeof o.toplam === 'number') return { tur: 'basla', toplam: o.toplam };
  if (o.tur === 'ilerleme' && typeof o.parca === 'number') return { tur: 'ilerleme', parca: o.parca };
  if (o.tur === 'bitti') return { tur: 'bitti' };
  return null;
}

function durumAl(kopru: GuncelleyiciKoprusu): Durum {
  const var_ = durumlar.get(kopru);
  if (var_) return var_;
  const d: Durum = { sonNo: 0, bekleyenler: new Map() };
  kopru.guncellemeYaniti.connect((no, basarili, govdeJson) => yanitiTeslimEt(d.bekleyenler, no, basarili, govdeJson));
  kopru.guncellemeIlerleme.connect((no, olayJson) => {
    const bekleyen = d.bekleyenler.get(no);
    const olay = ilerlemeOlayi(jsonCoz(olayJson));
    if (!bekleyen?.ilerleme || !olay) return;
    try {
      bekleyen.ilerleme(olay);
    } catch (hata) {
      // The caller's progress display failing does not stop the download; the page's error
      // recorder still sees it.
      queueMicrotask(() => {
        throw hata;
      });
    }
  });
  durumlar.set(kopru, d);
  return d;
}

async function cagir(
  gonder: (kopru: GuncelleyiciKoprusu, no: number) => void,
  ilerleme?: (olay: GuncellemeIlerleme) => void,
): Promise<unknown> {
  const kopru = await kopruAl();
  if (!guncelleyiciMi(kopru)) throw new Error('güncelleyici bu pencerenin köprüsünde yok');
  const d = durumAl(kopru);
  const no = ++d.sonNo;
  return new Promise((coz, reddet) => {
    d.bekleyenler.set(no, { coz, reddet, ilerleme });
    try {
      gonder(kopru, no);
    } catch (hata) {
      d.bekleyenler.delete(no);
      reddet(hata);
    }
  });
}

/** Asks the update endpoints; resolves with the offered update, or null when there is none. */
export async function guncellemeKontrolEt(): Promise<Guncelleme | null> {
  const sonuc = await cagir((k, no) => k.guncellemeKontrolEt(no));
  return (sonuc ?? null) as Guncelleme | null;
}

/**
 * Downloads the offered update and has its signature checked, reporting the download's start
 * (total length, 0 when unknown), every chunk and the end. The back end says whether a restart
 * would run the new version: only then is the program restarted. Where there is no installer
 * the package is kept and the back end tells the user where; the promise then simply resolves.
 */
export async function guncellemeKurVeYenidenBaslat(
  g: Guncelleme,
  ilerleme: (o: GuncellemeIlerleme) => void,
): Promise<void> {
  const sonuc = (await cagir((k, no) => k.guncellemeKur(no, g.version), ilerleme)) as {
    yenidenBaslat?: unknown;
  } | null;
  if (sonuc?.yenidenBaslat === true) await yenidenBaslat();
}
