// A stand-in for the back end's bridge object: records every slot call and
// lets a test answer invokes and fire signals.
import type { KopruSinyali, TsvdlKopru } from '../cerceve/kopru';

export interface SahteSinyal<A extends unknown[]> extends KopruSinyali<A> {
  yay(...argumanlar: A): void;
  /** How many handlers the page has connected. */
  bagliSayisi(): number;
}

function sinyal<A extends unknown[]>(): SahteSinyal<A> {
  const isleyiciler = new Set<(...argumanlar: A) => void>();
  return {
    connect: (f) => void isleyiciler.add(f),
    disconnect: (f) => void isleyiciler.delete(f),
    yay: (...argumanlar) => {
      for (const f of [...isleyiciler]) f(...argumanlar);
    },
    bagliSayisi: () => isleyiciler.size,
  };
}

export interface GonderilenKomut {
  no: number;
  komut: string;
  arguman: unknown;
}

export interface SahteKopru extends TsvdlKopru {
  readonly yanit: SahteSinyal<[number, boolean, string]>;
  readonly olay: SahteSinyal<[string, string]>;
  readonly kapatmaIstendi: SahteSinyal<[]>;
  /** The updater's slots (recorded in `slotlar`) and signals. */
  guncellemeKontrolEt(no: number): void;
  guncellemeKur(no: number, surum: string): void;
  readonly guncellemeYaniti: SahteSinyal<[number, boolean, string]>;
  readonly guncellemeIlerleme: SahteSinyal<[number, string]>;
  /** Every invoke in the order it reached the "back end". */
  readonly komutlar: GonderilenKomut[];
  /** Every other slot call: name and arguments without the callback. */
  readonly slotlar: { slot: string; argumanlar: unknown[] }[];
  /** What `olayYay`, `pencereIslem`, `ac` and `sayfaCokmesi` answer; "" by default. */
  slotYaniti: (slot: string, argumanlar: unknown[]) => string;
  /** Delivers events sent to "" or to this window's label back to this page, as the back end does. */
  gerisiniYay: boolean;
  basarili(no: number, govde: unknown): void;
  basarisiz(no: number, govde: unknown): void;
  /** The number of the latest invoke of this command. */
  noBul(komut: string): number;
}

export function sahteKopruOlustur(etiket = 'main'): SahteKopru {
  const yanit = sinyal<[number, boolean, string]>();
  const olay = sinyal<[string, string]>();
  const kapatmaIstendi = sinyal<[]>();
  const guncellemeYaniti = sinyal<[number, boolean, string]>();
  const guncellemeIlerleme = sinyal<[number, string]>();
  const komutlar: GonderilenKomut[] = [];
  const slotlar: { slot: string; argumanlar: unknown[] }[] = [];

  const k: SahteKopru = {
    etiket,
    yanit,
    olay,
    kapatmaIstendi,
    guncellemeYaniti,
    guncellemeIlerleme,
    komutlar,
    slotlar,
    slotYaniti: () => '',
    gerisiniYay: false,
    invoke(no, komut, argumanJson) {
      komutlar.push({ no, komut, arguman: JSON.parse(argumanJson) });
    },
    olayYay(ad, yukJson, hedef, donus) {
      slotlar.push({ slot: 'olayYay', argumanlar: [ad, yukJson, hedef] });
      const sonuc = k.slotYaniti('olayYay', [ad, yukJson, hedef]);
      // QWebChannel hands slot results back asynchronously.
      queueMicrotask(() => donus?.(sonuc));
      if (sonuc === '' && k.gerisiniYay && (hedef === '' || hedef === etiket)) {
        queueMicrotask(() => olay.yay(ad, yukJson));
      }
    },
    pencereIslem(islem, arg, donus) {
      slotlar.push({ slot: 'pencereIslem', argumanlar: [islem, arg] });
      const sonuc = k.slotYaniti('pencereIslem', [islem, arg]);
      queueMicrotask(() => donus?.(sonuc));
    },
    ac(url, donus) {
      slotlar.push({ slot: 'ac', argumanlar: [url] });
      const sonuc = k.slotYaniti('ac', [url]);
      queueMicrotask(() => donus?.(sonuc));
    },
    cikis(kod) {
      slotlar.push({ slot: 'cikis', argumanlar: [kod] });
    },
    yenidenBaslat() {
      slotlar.push({ slot: 'yenidenBaslat', argumanlar: [] });
    },
    sayfaCokmesi(donus) {
      slotlar.push({ slot: 'sayfaCokmesi', argumanlar: [] });
      const sonuc = k.slotYaniti('sayfaCokmesi', []);
      queueMicrotask(() => donus?.(sonuc));
    },
    guncellemeKontrolEt(no) {
      slotlar.push({ slot: 'guncellemeKontrolEt', argumanlar: [no] });
    },
    guncellemeKur(no, surum) {
      slotlar.push({ slot: 'guncellemeKur', argumanlar: [no, surum] });
    },
    basarili: (no, govde) => yanit.yay(no, true, JSON.stringify(govde)),
    basarisiz: (no, govde) => yanit.yay(no, false, JSON.stringify(govde)),
    noBul(komut) {
      const bulunan = komutlar.filter((c) => c.komut === komut).at(-1);
      if (!bulunan) throw new Error(`${komut} hiç gönderilmedi`);
      return bulunan.no;
    },
  };
  return k;
}

// The tests run on Node; these two of its globals are all they need of it, and
// the page's own code must not see Node's types.
const dugum = globalThis as unknown as {
  setImmediate(f: () => void): void;
  process: {
    on(olay: 'uncaughtException', f: (hata: unknown) => void): void;
    off(olay: 'uncaughtException', f: (hata: unknown) => void): void;
  };
};

/**
 * Lets every promise chain that can move on do so: a macrotask turn runs only
 * after the microtask queue is empty. Uses the real setImmediate, which the
 * tests leave unfaked.
 */
export async function bekleyenleriIlerlet(tur = 10): Promise<void> {
  for (let i = 0; i < tur; i++) await new Promise<void>((coz) => dugum.setImmediate(coz));
}

/** Runs `fn` and collects the errors thrown meanwhile outside any promise chain. */
export async function yakalanmayanHatalar(fn: () => void | Promise<void>): Promise<unknown[]> {
  const hatalar: unknown[] = [];
  const yakala = (hata: unknown) => hatalar.push(hata);
  dugum.process.on('uncaughtException', yakala);
  try {
    await fn();
    await bekleyenleriIlerlet(1);
  } finally {
    dugum.process.off('uncaughtException', yakala);
  }
  return hatalar;
}
