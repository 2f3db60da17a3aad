import { describe, expect, it } from 'vitest';
import { depoOlustur } from '../ortak/depo';
import { pencereHazirlayicisi } from './hazirlayici';
import { seyrekAbonelik, type SonraIste } from './seyrekDurum';
import { BOS_WS_DURUMU, WorksheetKosucu, type KosuOrtami, type WsDurumu } from './kosucu';

/** A later that comes only when the test says so. */
function sonralar() {
  const bekleyenler = new Set<() => void>();
  const iste: SonraIste = (fn) => {
    bekleyenler.add(fn);
    return () => bekleyenler.delete(fn);
  };
  const gel = () => {
    const l = [...bekleyenler];
    bekleyenler.clear();
    for (const fn of l) fn();
  };
  return { iste, gel, bekleyen: () => bekleyenler.size };
}

function kur(ilk: Partial<WsDurumu> = {}) {
  const depo = depoOlustur<WsDurumu>({ ...BOS_WS_DURUMU, ...ilk });
  const k = sonralar();
  let duyulan = 0;
  const birak = seyrekAbonelik(depo, k.iste)(() => (duyulan += 1));
  const ayarla = (kismi: Partial<WsDurumu>) => depo.ayarla({ ...depo.al(), ...kismi });
  return { depo, k, duyulan: () => duyulan, ayarla, birak };
}

describe('the run state as the view hears it', () => {
  it.each([
    ['a change between runs', {}, { islemAcik: true }],
    ['the start of a run', {}, { kosuyor: true }],
    ['the end of a run', { kosuyor: true }, { kosuyor: false }],
  ] as const)('%s is heard at once', (_ad, ilk, degisim) => {
    const t = kur(ilk);
    t.ayarla(degisim);
    expect(t.duyulan()).toBe(1);
    expect(t.k.bekleyen()).toBe(0);
  });

  it('the changes while a run goes on are heard once, later', () => {
    const t = kur({ kosuyor: true });
    for (let i = 1; i <= 3; i++) t.ayarla({ gecenMs: i * 100 });
    expect(t.duyulan()).toBe(0);
    t.k.gel();
    expect(t.duyulan()).toBe(1);
    t.k.gel();
    expect(t.duyulan()).toBe(1);
  });

  it('the end of a run is heard at once and the later call is called off', () => {
    const t = kur({ kosuyor: true });
    t.ayarla({ gecenMs: 100 });
    t.ayarla({ kosuyor: false });
    expect(t.duyulan()).toBe(1);
    expect(t.k.bekleyen()).toBe(0);
  });

  it('nothing is heard after unsubscribing, not even a later call already asked for', () => {
    const t = kur({ kosuyor: true });
    t.ayarla({ gecenMs: 100 });
    t.birak();
    t.k.gel();
    t.ayarla({ kosuyor: false });
    expect(t.duyulan()).toBe(0);
  });
});

describe('a script through the real run logic', () => {
  it('is heard at its start and its end only while the later call does not come, and ends with every result', async () => {
    const ortam: KosuOrtami = {
      calistir: async (_b, _n, sql) => ({ kolonlar: [], etkilenen: 1, sql }) as never,
      devam: async () => ({ satirlar: [], bitti: true }),
      iptal: async () => null,
      commit: async () => null,
      rollback: async () => null,
      islemDurumu: async () => ({ islemli: ['HR::ws1'], kopuk: [] }),
      indeksTazele: async () => 1,
      sonAcilanEkle: () => undefined,
      mesaj: () => undefined,
      cikti: () => undefined,
      olcum: () => undefined,
      otomatikCommit: () => false,
      hataMetni: String,
      simdi: () => 0,
      aralik: () => () => undefined,
    };
    const hazirlayici = pencereHazirlayicisi({ degiskenler: async () => ({ degerler: {}, tipler: {} }), tehlike: async () => true });
    const kosucu = new WorksheetKosucu(ortam, hazirlayici, () => ({ no: 1, baslik: 'Worksheet 1', baglanti: 'HR', prod: false, varsayilanOwner: 'HR', oneri: null }));
    const k = sonralar();
    const gorulen: WsDurumu[] = [];
    seyrekAbonelik(kosucu.depo, k.iste)(() => gorulen.push(kosucu.durum));
    const metin = Array.from({ length: 5 }, (_, i) => `insert into t values (${i});`).join('\n');
    await kosucu.kos('script', { metin, imlec: 0, secim: null });
    expect(gorulen.map((d) => [d.kosuyor, d.sonuclar.length])).toEqual([
      [true, 0],
      [false, 5],
      [false, 5],
    ]);
    expect(gorulen.at(-1)?.islemAcik).toBe(true);
    expect(gorulen.at(-1)?.sonuclar.map((s) => s.etiket)).toEqual(Array.from({ length: 5 }, (_, i) => `${i + 1} · insert into t values (${i})`));
  });
});
