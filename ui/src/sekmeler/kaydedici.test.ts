import { describe, expect, it } from 'vitest';
import { KAYIT_GECIKMESI_MS, kaydediciOlustur } from './kaydedici';

/**
 * A clock of timers run by the test: `gorev` runs the next timer, moving the clock on to it;
 * `ilerle` moves it on and runs every timer due by then, also those set on the way.
 */
function saat() {
  let simdi = 0;
  let sira = 0;
  const bekleyen = new Map<number, { zaman: number; f: () => void }>();
  const gorev = (sinir: number) => {
    const ilk = [...bekleyen].filter(([, z]) => z.zaman <= sinir).sort((a, b) => a[1].zaman - b[1].zaman || a[0] - b[0])[0];
    if (!ilk) return false;
    bekleyen.delete(ilk[0]);
    simdi = Math.max(simdi, ilk[1].zaman);
    ilk[1].f();
    return true;
  };
  return {
    zamanla(f: () => void, ms: number) {
      const k = ++sira;
      bekleyen.set(k, { zaman: simdi + ms, f });
      return () => void bekleyen.delete(k);
    },
    gorev: () => gorev(Infinity),
    ilerle(ms: number) {
      const hedef = simdi + ms;
      while (gorev(hedef));
      simdi = hedef;
    },
    bekleyenSayisi: () => bekleyen.size,
  };
}

type Adim = ['degis', string] | ['ilerle', number] | ['gorev'] | ['bosalt'] | ['birak'] | ['dolu', boolean];

function kur() {
  const s = { saat: saat(), liste: '[]', yazilan: [] as string[], depoda: null as string | null, dolu: false, uyari: 0 };
  const k = kaydediciOlustur(
    'anahtar',
    () => s.liste,
    {
      depo: {
        setItem: (a, v) => {
          expect(a).toBe('anahtar');
          if (s.dolu) throw new DOMException('quota', 'QuotaExceededError');
          s.yazilan.push(v);
          s.depoda = v;
        },
      },
      zamanla: (f, ms) => s.saat.zamanla(f, ms),
      uyar: () => void s.uyari++,
    },
  );
  const yap = (a: Adim) => {
    if (a[0] === 'degis') {
      s.liste = a[1];
      k.planla();
    } else if (a[0] === 'ilerle') s.saat.ilerle(a[1]);
    else if (a[0] === 'gorev') s.saat.gorev();
    else if (a[0] === 'bosalt') k.bosalt();
    else if (a[0] === 'birak') k.birak();
    else s.dolu = a[1];
  };
  return { s, yap };
}

describe('the tab-list saver', () => {
  // Each row: steps, each with the writes made by then.
  it.each<[string, [Adim, string[]][]]>([
    [
      'makes the text 300 ms after the last change and writes it in the next task',
      [
        [['degis', 'A'], []],
        [['ilerle', KAYIT_GECIKMESI_MS - 1], []],
        [['degis', 'B'], []],
        [['ilerle', KAYIT_GECIKMESI_MS - 1], []],
        [['gorev'], []],
        [['gorev'], ['B']],
      ],
    ],
    [
      'leaves out a made text when a change comes before its write, and writes the newer list',
      [
        [['degis', 'A'], []],
        [['gorev'], []],
        [['degis', 'B'], []],
        [['gorev'], []],
        [['gorev'], ['B']],
      ],
    ],
    [
      'writes at once what is due when the page goes away, whichever step the save is at',
      [
        [['degis', 'A'], []],
        [['bosalt'], ['A']],
        [['degis', 'B'], ['A']],
        [['gorev'], ['A']],
        [['bosalt'], ['A', 'B']],
        [['bosalt'], ['A', 'B']],
        [['ilerle', KAYIT_GECIKMESI_MS], ['A', 'B']],
      ],
    ],
    [
      'does not write the list stored already',
      [
        [['degis', 'A'], []],
        [['ilerle', KAYIT_GECIKMESI_MS], ['A']],
        [['degis', 'A'], ['A']],
        [['ilerle', KAYIT_GECIKMESI_MS], ['A']],
        [['degis', 'A'], ['A']],
        [['bosalt'], ['A']],
      ],
    ],
    [
      'drops what is due when let go',
      [
        [['degis', 'A'], []],
        [['gorev'], []],
        [['birak'], []],
        [['bosalt'], []],
        [['ilerle', KAYIT_GECIKMESI_MS], []],
      ],
    ],
  ])('%s', (_, adimlar) => {
    const { s, yap } = kur();
    for (const [adim, yazilan] of adimlar) {
      yap(adim);
      expect(s.yazilan, JSON.stringify(adim)).toEqual(yazilan);
    }
    expect(s.saat.bekleyenSayisi()).toBe(0);
  });

  it('keeps the stored list when a write fails, warns once, and writes again once it can', () => {
    const { s, yap } = kur();
    for (const a of [['degis', 'A'], ['ilerle', KAYIT_GECIKMESI_MS], ['dolu', true], ['degis', 'B'], ['ilerle', KAYIT_GECIKMESI_MS], ['degis', 'C'], ['bosalt']] as Adim[]) yap(a);
    expect([s.depoda, s.uyari]).toEqual(['A', 1]);
    for (const a of [['dolu', false], ['degis', 'D'], ['ilerle', KAYIT_GECIKMESI_MS], ['dolu', true], ['degis', 'E'], ['ilerle', KAYIT_GECIKMESI_MS]] as Adim[]) yap(a);
    expect([s.yazilan, s.uyari]).toEqual([['A', 'D'], 2]);
  });
});
