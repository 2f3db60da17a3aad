import { describe, expect, it, vi } from 'vitest';
import type { OnaySorusu } from '../baglanti/onay';
import { cevir } from '../dil/cevir';
import { KAYIT_GECIKMESI_MS } from './kaydedici';
import { GERI_YUKLEME_SINIRI, KAYIT_ANAHTARI } from './model';
import { tanimSekmesiAc } from '../describe/acilis';
import { kaynakSekmesiAc } from '../kaynak';
import { sekmeYoneticisiOlustur, YER_IMI_GECIKMESI_MS, type SekmeOrtami } from './yonetici';

/**
 * A clock whose timers run only when the test moves it on: each timer due by then, in the order
 * of their times, also those that timers run on the way set.
 */
function saat() {
  let simdi = 0;
  let sira = 0;
  const bekleyen = new Map<number, { zaman: number; f: () => void }>();
  return {
    simdi: () => simdi,
    zamanla(f: () => void, ms: number) {
      const k = ++sira;
      bekleyen.set(k, { zaman: simdi + ms, f });
      return () => void bekleyen.delete(k);
    },
    ilerle(ms: number) {
      const hedef = simdi + ms;
      for (;;) {
        const sonraki = [...bekleyen].filter(([, z]) => z.zaman <= hedef).sort((a, b) => a[1].zaman - b[1].zaman || a[0] - b[0])[0];
        if (!sonraki) break;
        bekleyen.delete(sonraki[0]);
        simdi = Math.max(simdi, sonraki[1].zaman);
        sonraki[1].f();
      }
      simdi = hedef;
    },
  };
}

interface Sahne {
  ortam: SekmeOrtami;
  saat: ReturnType<typeof saat>;
  mesajlar: [string, string | undefined][];
  bildirimler: string[];
  sorular: OnaySorusu[];
  yanitlar: (string | null)[];
  /** The answer of islemli: session names, or null for an answer that did not come. */
  islemli: readonly string[] | null;
  cagrilar: string[];
  yazilan: string[];
  yazmaHatasi: boolean;
  depo: Map<string, string>;
  aktif: string | null;
  /** Events sent to the windows, and the windows opened. */
  yayilan: [string, unknown][];
  pencereler: [number, string, unknown][];
  pencereHatasi: string | null;
  /** The cursor line of each tab's editor, and the moves asked of them. */
  satirlar: Map<string, number>;
  editorGidisleri: [string, number][];
  /** Source tabs whose drafts the window dropped itself. */
  taslakSilinen: string[];
}

function sahne(): Sahne {
  const s: Sahne = {
    ortam: null as unknown as SekmeOrtami,
    saat: saat(),
    mesajlar: [],
    bildirimler: [],
    sorular: [],
    yanitlar: [],
    islemli: [],
    cagrilar: [],
    yazilan: [],
    yazmaHatasi: false,
    depo: new Map(),
    aktif: 'DEV',
    yayilan: [],
    pencereler: [],
    pencereHatasi: null,
    satirlar: new Map(),
    editorGidisleri: [],
    taslakSilinen: [],
  };
  s.ortam = {
    islemli: async (onek) => {
      s.cagrilar.push(`islemli ${onek}`);
      return s.islemli;
    },
    sor: async <T extends string>(soru: OnaySorusu<T>) => {
      s.sorular.push(soru);
      return (s.yanitlar.shift() ?? null) as T | null;
    },
    mesaj: (m, seviye) => void s.mesajlar.push([m, seviye]),
    bildir: (m) => void s.bildirimler.push(m),
    wsKapat: async (b, n) => void s.cagrilar.push(`ws_kapat ${b} ${n}`),
    wsCommit: async (b, n) => void s.cagrilar.push(`ws_commit ${b} ${n}`),
    wsRollback: async (b, n) => void s.cagrilar.push(`ws_rollback ${b} ${n}`),
    yerImleriniSil: (a) => void s.cagrilar.push(`yer-imi ${a}`),
    aktifBaglanti: () => s.aktif,
    geriAcKisayolu: () => 'Ctrl+Shift+T',
    depo: {
      getItem: (k) => s.depo.get(k) ?? null,
      setItem: (k, v) => {
        if (s.yazmaHatasi) throw new DOMException('quota', 'QuotaExceededError');
        s.yazilan.push(v);
        s.depo.set(k, v);
      },
    },
    zamanla: (f, ms) => s.saat.zamanla(f, ms),
    simdi: () => s.saat.simdi(),
    hataMetni: (e) => String(e),
    wsPencereAc: async (no, baslik, istek) => {
      if (s.pencereHatasi) throw s.pencereHatasi;
      s.pencereler.push([no, baslik, istek]);
    },
    yay: (ad, yuk) => void s.yayilan.push([ad, yuk]),
    satiraGit: (satir) => void s.cagrilar.push(`satir ${satir}`),
    baglantiDurumu: () => ({ acikBaglantilar: ['DEV'], kimlikler: { DEV: { kul: 'hr', db: 'TSVDL' } } }),
    taslakSil: (t) => void s.taslakSilinen.push(t.id),
    sekmeSatiri: (id) => s.satirlar.get(id) ?? null,
    editoreGit: (id, satir) => {
      s.editorGidisleri.push([id, satir]);
      s.satirlar.set(id, satir);
    },
  };
  return s;
}

function kur(kayitli?: unknown[], { geriYukle = true, paneller }: { geriYukle?: boolean; paneller?: unknown } = {}) {
  const s = sahne();
  if (kayitli) s.depo.set(KAYIT_ANAHTARI, JSON.stringify(kayitli));
  const y = sekmeYoneticisiOlustur(s.ortam);
  y.baslat(geriYukle, paneller);
  return { s, y };
}

const basliklar = (y: ReturnType<typeof kur>['y']) => y.al().sekmeler.map((t) => t.baslik);

describe('opening worksheets', () => {
  it('starts with the welcome tab and a first empty worksheet; the first new one gets the sample', () => {
    const { y } = kur();
    expect(y.al().sekmeler.map((t) => [t.tur, t.baslik])).toEqual([
      ['hosgeldin', cevir('sekme.hosgeldin')],
      ['worksheet', 'Worksheet 1'],
    ]);
    expect(y.metin(y.al().aktif)).toBe('');
    const ikinci = y.yeni();
    // The sample names the run keys of the default profile.
    expect(y.metin(ikinci.id)).toBe(cevir('ornek.sql', 'F8', 'Shift+F8'));
    expect(y.metin(ikinci.id)).toContain('F8, the whole script with Shift+F8');
    expect(ikinci.baglanti).toBe('DEV');
    expect(y.metin(y.yeni().id)).toBe('');
  });

  it('gives no sample after restoring worksheets', () => {
    const { y } = kur([{ baslik: 'a', wsId: 1, icerik: 'select 1 from dual' }]);
    expect(y.al().aktif).toBe('hosgeldin');
    expect(y.metin(y.yeni().id)).toBe('');
  });

  it('duplicates with the latest text, the connection and a new number', () => {
    const { y } = kur();
    const ilk = y.al().sekmeler[1];
    y.metinBildir(ilk.id, 'select sysdate from dual');
    y.guncelle(ilk.id, { baglanti: 'TEST' });
    y.cogalt(ilk.id);
    const kopya = y.al().sekmeler[2];
    expect(kopya).toMatchObject({ baslik: 'Worksheet 1 (copy)', wsId: 2, baglanti: 'TEST' });
    expect(y.metin(kopya.id)).toBe('select sysdate from dual');
    expect(y.al().aktif).toBe(kopya.id);
  });

  it('shows a file that is already open instead of opening it twice', () => {
    const { s, y } = kur();
    y.dosyalariAc([
      { yol: '/t/a.sql', ad: 'a.sql', icerik: 'A' },
      { yol: '/t/b.sql', ad: 'b.sql', icerik: 'B' },
      { yol: '/t/a.sql', ad: 'a.sql', icerik: 'A' },
    ]);
    expect(basliklar(y)).toEqual([cevir('sekme.hosgeldin'), 'Worksheet 1', 'a.sql', 'b.sql']);
    expect(s.mesajlar).toContainEqual([cevir('ws.dosya-zaten-acik', 'a.sql'), 'bilgi']);
    expect(y.al().aktif).toBe(y.al().sekmeler[2].id);
  });
});

describe('closing one tab', () => {
  it('brings the welcome tab back when the last one closes, and drops text, session and bookmarks', async () => {
    const { s, y } = kur();
    const ws = y.al().sekmeler[1];
    y.metinBildir(ws.id, 'select 1 from dual');
    expect(await y.kapat('hosgeldin')).toBe(true);
    expect(await y.kapat(ws.id)).toBe(true);
    expect(y.al().sekmeler.map((t) => t.tur)).toEqual(['hosgeldin']);
    expect(y.al().aktif).toBe('hosgeldin');
    expect(s.cagrilar).toEqual(['islemli DEV::ws1', 'ws_kapat DEV 1', 'yer-imi ws:1']);
    expect(s.bildirimler).toEqual([cevir('sekme.kapatildi-geri-al', 'Worksheet 1', 'Ctrl+Shift+T')]);
  });

  it('does not close a pinned tab', async () => {
    const { s, y } = kur();
    const ws = y.al().sekmeler[1];
    y.sabitDegistir(ws.id);
    expect(await y.kapat(ws.id)).toBe(false);
    expect(s.mesajlar).toEqual([[cevir('sekme.sabit-kapanamaz', 'Worksheet 1'), 'uyari']]);
    expect(y.al().sekmeler).toHaveLength(2);
  });

  it.each([
    ['an open transaction, commit', ['DEV::ws1'], 'commit', 'islem.sekme-mesaj', ['ws_commit DEV 1'], true],
    ['an open transaction, roll back', ['DEV::ws1'], 'rollback', 'islem.sekme-mesaj', ['ws_rollback DEV 1'], true],
    ['an open transaction, cancel', ['DEV::ws1'], null, 'islem.sekme-mesaj', [], false],
    ['an answer that did not come', null, 'commit', 'islem.sekme-bilinmiyor-mesaj', ['ws_commit DEV 1'], true],
  ] as const)('asks on %s', async (_ad, islemli, yanit, mesaj, cagrilar, kapandi) => {
    const { s, y } = kur();
    const ws = y.al().sekmeler[1];
    s.islemli = islemli;
    s.yanitlar = [yanit];
    expect(await y.kapat(ws.id)).toBe(kapandi);
    expect(s.sorular.map((q) => q.mesaj)).toEqual([cevir(mesaj, 'Worksheet 1')]);
    expect(s.cagrilar.filter((c) => /ws_(commit|rollback)/.test(c))).toEqual(cagrilar);
    expect(y.al().sekmeler.some((t) => t.id === ws.id)).toBe(!kapandi);
  });

  it('counts only the session of this worksheet, not one whose name merely starts the same', async () => {
    const { s, y } = kur();
    s.islemli = ['DEV::ws10'];
    expect(await y.kapat(y.al().sekmeler[1].id)).toBe(true);
    expect(s.sorular).toEqual([]);
  });

  it.each([
    ['running', { kosuyor: true }, 'islem.kosuyor-mesaj'],
    ['dirty with a file', { kirli: true, yol: '/t/a.sql' }, 'islem.kirli-mesaj'],
  ])('asks before closing a %s worksheet', async (_ad, durum, mesaj) => {
    const { s, y } = kur();
    const ws = y.al().sekmeler[1];
    if ('kosuyor' in durum) y.kosuyorBildir(ws.id, true);
    else y.guncelle(ws.id, durum);
    s.yanitlar = [null];
    expect(await y.kapat(ws.id)).toBe(false);
    expect(s.sorular.map((q) => q.mesaj)).toEqual([cevir(mesaj, 'Worksheet 1')]);
  });

  it('closes a dirty worksheet with a file only once it was saved', async () => {
    const { s, y } = kur();
    const ws = y.al().sekmeler[1];
    y.guncelle(ws.id, { kirli: true, yol: '/t/a.sql' });
    let kayitSonucu: string | null = null;
    y.kaydetmeKaydet(ws.id, async () => kayitSonucu);
    s.yanitlar = ['kaydet'];
    expect(await y.kapat(ws.id)).toBe(false);
    kayitSonucu = '/t/a.sql';
    s.yanitlar = ['kaydet'];
    expect(await y.kapat(ws.id)).toBe(true);
  });
});

describe('bulk closing and reopening', () => {
  it('close-all skips a pinned tab and one holding a transaction, and reports both', async () => {
    const { s, y } = kur();
    const [, w1] = y.al().sekmeler;
    const w2 = y.yeni();
    const w3 = y.yeni();
    const w4 = y.yeni();
    for (const w of [w1, w2, w3, w4]) y.metinBildir(w.id, `select ${w.wsId} from dual`);
    y.sabitDegistir(w2.id);
    s.islemli = ['DEV::ws3'];
    await y.topluKapat('tumu', null);
    expect(basliklar(y)).toEqual(['Worksheet 2', 'Worksheet 3']);
    expect(s.cagrilar.filter((c) => c.startsWith('islemli'))).toEqual(['islemli ']);
    expect(s.mesajlar).toEqual([
      [cevir('sekme.sabit-atlandi', 'Worksheet 2'), 'bilgi'],
      [cevir('islem.atlandi', 'Worksheet 3'), 'uyari'],
    ]);
    expect(s.bildirimler).toEqual([cevir('sekme.toplu-kapatildi-geri-al', 2, 'Ctrl+Shift+T')]);
    expect(y.al().aktif).toBe(w3.id);
    // The leftmost closed comes back first.
    y.geriAc();
    y.geriAc();
    expect(basliklar(y)).toEqual(['Worksheet 2', 'Worksheet 3', 'Worksheet 1', 'Worksheet 4']);
    y.geriAc();
    expect(s.mesajlar.at(-1)).toEqual([cevir('sekme.geri-ac-yok'), 'bilgi']);
  });

  it('keeps worksheets with a session open when the transactions could not be checked', async () => {
    const { s, y } = kur();
    const w2 = y.yeni();
    y.guncelle(w2.id, { baglanti: null });
    s.islemli = null;
    await y.topluKapat('digerleri', 'hosgeldin');
    expect(basliklar(y)).toEqual([cevir('sekme.hosgeldin'), 'Worksheet 1']);
    expect(s.mesajlar).toContainEqual([cevir('islem.atlandi-bilinmiyor'), 'uyari']);
  });

  it('stops everything at the first dirty worksheet that is not saved', async () => {
    const { s, y } = kur();
    const w2 = y.yeni();
    y.guncelle(w2.id, { kirli: true });
    y.kaydetmeKaydet(w2.id, async () => null);
    s.yanitlar = ['kaydet'];
    await y.topluKapat('sagdakiler', 'hosgeldin');
    expect(y.al().sekmeler).toHaveLength(3);
    expect(s.sorular[0].mesaj).toBe(cevir('islem.toplu-kirli-mesaj', 1, 'Worksheet 2'));
    expect(s.mesajlar.at(-1)).toEqual([cevir('islem.toplu-kaydet-iptal', 'Worksheet 2'), 'uyari']);
  });

  it('reopens under "Worksheet" and a new number when the title is in use', async () => {
    const { y } = kur();
    const w = y.al().sekmeler[1];
    y.metinBildir(w.id, 'select 1 from dual');
    y.yenidenAdlandir(w.id, '  report  ');
    await y.kapat(w.id);
    const baska = y.yeni();
    y.yenidenAdlandir(baska.id, 'report');
    y.geriAc();
    expect(basliklar(y)).toEqual([cevir('sekme.hosgeldin'), 'report', 'Worksheet 2']);
    expect(y.metin(y.al().aktif)).toBe('select 1 from dual');
  });
});

describe('strip order and split view', () => {
  it('moves a dragged tab to the target place, but never a pinned one', () => {
    const { y } = kur();
    const w2 = y.yeni();
    const w3 = y.yeni();
    y.tasi(w3.id, 'hosgeldin');
    expect(basliklar(y)).toEqual(['Worksheet 3', cevir('sekme.hosgeldin'), 'Worksheet 1', 'Worksheet 2']);
    y.sabitDegistir(w2.id);
    y.tasi(w2.id, w3.id);
    expect(basliklar(y)[3]).toBe('Worksheet 2');
  });

  it('splits with the last other tab, swaps on a click on the partner and ends when the partner closes', async () => {
    const { y } = kur();
    const w2 = y.yeni();
    y.etkinlestir('hosgeldin');
    y.bolDegistir();
    expect(y.al()).toMatchObject({ aktif: 'hosgeldin', ortak: w2.id });
    y.etkinlestir(w2.id);
    expect(y.al()).toMatchObject({ aktif: w2.id, ortak: 'hosgeldin' });
    await y.kapat('hosgeldin');
    expect(y.al().ortak).toBeNull();
  });

  it('wraps around with previous and next', () => {
    const { y } = kur();
    y.etkinlestir('hosgeldin');
    y.onceki();
    expect(y.al().aktif).toBe(y.al().sekmeler[1].id);
    y.sonraki();
    expect(y.al().aktif).toBe('hosgeldin');
  });
});

describe('saving the open tabs', () => {
  it('writes once, 300 ms after the last of several changes', () => {
    const { s, y } = kur();
    const w = y.al().sekmeler[1];
    s.yazilan.length = 0;
    y.metinBildir(w.id, 'a');
    s.saat.ilerle(KAYIT_GECIKMESI_MS - 1);
    y.metinBildir(w.id, 'ab');
    s.saat.ilerle(KAYIT_GECIKMESI_MS - 1);
    expect(s.yazilan).toEqual([]);
    s.saat.ilerle(1);
    expect(s.yazilan).toHaveLength(1);
    expect(JSON.parse(s.yazilan[0])[0].icerik).toBe('ab');
  });

  it('writes at once when the page goes away, and not again afterwards', () => {
    const { s, y } = kur();
    s.yazilan.length = 0;
    y.metinBildir(y.al().sekmeler[1].id, 'select 2 from dual');
    y.kayitBosalt();
    expect(s.yazilan).toHaveLength(1);
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    expect(s.yazilan).toHaveLength(1);
  });

  it('leaves out a write of the list stored already, and writes again after one that failed', () => {
    const { s, y } = kur();
    const w = y.al().sekmeler[1];
    y.metinBildir(w.id, 'select 1 from dual');
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    s.yazilan.length = 0;
    // typed and taken back before the wait ended; then a record replaced by an equal one
    y.metinBildir(w.id, 'select 12 from dual');
    y.metinBildir(w.id, 'select 1 from dual');
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    y.guncelle(w.id, { sabit: true });
    y.guncelle(w.id, { sabit: false });
    y.kayitBosalt();
    expect(s.yazilan).toEqual([]);
    s.yazmaHatasi = true;
    y.metinBildir(w.id, 'select 2 from dual');
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    s.yazmaHatasi = false;
    y.guncelle(w.id, { sabit: true });
    y.guncelle(w.id, { sabit: false });
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    expect(s.yazilan.map((m) => JSON.parse(m)[0].icerik)).toEqual(['select 2 from dual']);
  });

  it('keeps the stored list when a write fails and warns once', () => {
    const { s, y } = kur([{ baslik: 'kept', wsId: 1, icerik: 'select 1 from dual' }]);
    const onceki = s.depo.get(KAYIT_ANAHTARI);
    s.yazmaHatasi = true;
    const w = y.al().sekmeler[1];
    for (const m of ['x', 'xy']) {
      y.metinBildir(w.id, m);
      s.saat.ilerle(KAYIT_GECIKMESI_MS);
    }
    expect(s.depo.get(KAYIT_ANAHTARI)).toBe(onceki);
    expect(s.mesajlar).toEqual([[cevir('sekme.kayit-dolu'), 'uyari']]);
  });

  it('counts the worksheets of a connection for the disconnect question', () => {
    const { y } = kur();
    y.yeni();
    y.guncelle(y.yeni().id, { baglanti: 'TEST' });
    expect([y.baglantiSekmeSayisi('DEV'), y.baglantiSekmeSayisi('TEST'), y.baglantiSekmeSayisi('X')]).toEqual([2, 1, 0]);
  });
});

describe('detached worksheets', () => {
  it('moves a worksheet to its window with its text and connection, and not while it runs', async () => {
    const { s, y } = kur();
    const w = y.al().sekmeler[1];
    y.metinBildir(w.id, 'select 1 from dual');
    y.kosuyorBildir(w.id, true);
    expect(await y.ayir(w.id)).toBe(false);
    expect(s.mesajlar.at(-1)).toEqual([cevir('wsp.kosarken-ayrilmaz', 'Worksheet 1'), 'uyari']);
    y.kosuyorBildir(w.id, false);
    expect(await y.ayir(w.id)).toBe(true);
    expect(s.pencereler).toEqual([
      [1, 'Worksheet 1', { sekmeId: w.id, wsId: 1, baslik: 'Worksheet 1', icerik: 'select 1 from dual', baglanti: 'DEV', oneri: null, yol: null, kirli: false, acikBaglantilar: ['DEV'], kimlikler: { DEV: { kul: 'hr', db: 'TSVDL' } } }],
    ]);
    expect(y.al().sekmeler.map((t) => t.tur)).toEqual(['hosgeldin']);
    expect(y.al().aktif).toBe('hosgeldin');
    // Its number stays taken while it is away, and it is saved with the others.
    expect(y.yeni().wsId).toBe(2);
    y.kayitBosalt();
    expect(JSON.parse(s.depo.get(KAYIT_ANAHTARI)!).map((k: { baslik: string }) => k.baslik)).toEqual(['Worksheet 2', 'Worksheet 1']);
  });

  it('keeps the tab when the window cannot be opened', async () => {
    const { s, y } = kur();
    s.pencereHatasi = 'no display';
    expect(await y.ayir()).toBe(false);
    expect(y.al().ayrik).toEqual([]);
    expect(s.mesajlar.at(-1)).toEqual([cevir('wsp.acilamadi', 'no display'), 'hata']);
  });

  it.each([
    ['the window sends it back with its text', 'geri', 'typed there'],
    ['the window is destroyed: the last synced text', 'kapandi', 'synced'],
  ])('takes the tab back when %s', async (_ad, yol, beklenen) => {
    const { y } = kur();
    const w = y.al().sekmeler[1];
    await y.ayir(w.id);
    y.ayrikOlaylari.icerik({ sekmeId: w.id, metin: 'synced' });
    y.ayrikOlaylari.degisti({ sekmeId: w.id, baslik: 'a.sql', yol: '/t/a.sql', kirli: false });
    if (yol === 'geri') y.ayrikOlaylari.geri({ sekmeId: w.id, metin: 'typed there' });
    else y.ayrikOlaylari.kapandi('ws-1');
    const geri = y.al().sekmeler.at(-1)!;
    expect(geri).toMatchObject({ id: w.id, baslik: 'a.sql', yol: '/t/a.sql', tasindi: true });
    expect(y.metin(w.id)).toBe(beklenen);
    expect(y.al().aktif).toBe(w.id);
    expect(y.al().ayrik).toEqual([]);
  });

  it('asks a detached worksheet to come back instead of closing it', async () => {
    const { s, y } = kur();
    const w = y.al().sekmeler[1];
    await y.ayir(w.id);
    expect(await y.kapat(w.id)).toBe(false);
    expect(s.yayilan).toEqual([['wsp-geri-iste', w.id]]);
  });

  it('counts a dirty detached worksheet with a file when quitting, and saves it as a tab', async () => {
    const { s, y } = kur();
    const w = y.al().sekmeler[1];
    await y.ayir(w.id);
    y.ayrikOlaylari.kosuyor({ sekmeId: w.id, kosuyor: true });
    expect(y.kosanSayisi()).toBe(1);
    y.ayrikOlaylari.kosuyor({ sekmeId: w.id, kosuyor: false });
    y.ayrikOlaylari.degisti({ sekmeId: w.id, baslik: 'b.sql', yol: '/t/b.sql' });
    y.ayrikOlaylari.degisti({ sekmeId: w.id, kirli: true });
    expect(y.kirliDosyalar()).toEqual(['b.sql']);
    const kaydedilen: string[] = [];
    const sonuc = y.hepsiniKaydet();
    await Promise.resolve();
    expect(s.yayilan).toEqual([['wsp-geri-iste', w.id]]);
    y.ayrikOlaylari.geri({ sekmeId: w.id, metin: 'edited' });
    // The returned tab's view registers its save function once it is shown.
    y.kaydetmeKaydet(w.id, async () => {
      kaydedilen.push(y.metin(w.id));
      return '/t/b.sql';
    });
    expect(await sonuc).toBe(true);
    expect(kaydedilen).toEqual(['edited']);
  });
});


describe('describe tabs', () => {
  const girdi = (y: ReturnType<typeof kur>['y'], id: string) => y.al().sekmeler.find((t) => t.id === id)?.describe;

  it('opens a table once under "d-" with a session number no worksheet has, and gives it back on close', async () => {
    const { s, y } = kur([{ baslik: 'Worksheet 2', wsId: 2, icerik: 'x' }]);
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES');
    const t = y.al().sekmeler.find((x) => x.tur === 'describe')!;
    expect(t).toMatchObject({ id: 'd-HR.EMPLOYEES', baslik: 'EMPLOYEES (describe)', wsId: 1 });
    expect(y.al().aktif).toBe(t.id);
    // the next worksheet must not share the describe tab's session
    expect(y.yeni().wsId).toBe(3);
    s.islemli = [];
    expect(await y.kapat(t.id)).toBe(true);
    // its session is on the active connection and its data view closes it: the tab host
    // sends no second ws_kapat; once closed its number is free again
    expect(s.cagrilar).toEqual(['islemli DEV::ws1']);
    expect(y.yeni().wsId).toBe(1);
  });

  it('shows the open tab again: a named tab raises the request counter, no name leaves it where it was', () => {
    const { y } = kur();
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES');
    const ws = y.yeni();
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES', 'bagimliliklar');
    expect(y.al().aktif).toBe('d-HR.EMPLOYEES');
    expect(girdi(y, 'd-HR.EMPLOYEES')).toEqual({ owner: 'HR', ad: 'EMPLOYEES', sekme: 'bagimliliklar', n: 1 });
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES', 'bagimliliklar');
    expect(girdi(y, 'd-HR.EMPLOYEES')).toMatchObject({ sekme: 'bagimliliklar', n: 2 });
    y.etkinlestir(ws.id);
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES');
    expect(y.al().aktif).toBe('d-HR.EMPLOYEES');
    expect(girdi(y, 'd-HR.EMPLOYEES')).toMatchObject({ sekme: 'bagimliliklar', n: 2 });
    expect(y.al().sekmeler.filter((t) => t.tur === 'describe').map((t) => t.wsId)).toEqual([2]);
  });

  it('comes back after a restart with its number, and opening the table again finds it', () => {
    const ilk = kur();
    tanimSekmesiAc(ilk.y, 'HR', 'JOBS');
    ilk.y.kayitBosalt();
    const ikinci = kur(JSON.parse(ilk.s.depo.get(KAYIT_ANAHTARI)!));
    const geri = ikinci.y.al().sekmeler.filter((t) => t.tur === 'describe');
    expect(geri).toEqual([expect.objectContaining({ baslik: 'JOBS (describe)', wsId: 2, describe: { owner: 'HR', ad: 'JOBS', n: 0 } })]);
    tanimSekmesiAc(ikinci.y, 'HR', 'JOBS', 'ddl');
    expect(ikinci.y.al().sekmeler.filter((t) => t.tur === 'describe')).toHaveLength(1);
    expect(ikinci.y.al().aktif).toBe(geri[0].id);
  });

  it('asks about an open transaction of its data session before closing', async () => {
    const { s, y } = kur();
    tanimSekmesiAc(y, 'HR', 'EMPLOYEES');
    s.islemli = ['DEV::ws2'];
    s.yanitlar = [null];
    expect(await y.kapat('d-HR.EMPLOYEES')).toBe(false);
    expect(s.sorular).toHaveLength(1);
    s.yanitlar = ['rollback'];
    expect(await y.kapat('d-HR.EMPLOYEES')).toBe(true);
    expect(s.cagrilar).toContain('ws_rollback DEV 2');
  });
});

describe('source tabs of one object on two connections', () => {
  const pkg = { owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG' };
  const kaynaklar = (y: ReturnType<typeof kur>['y']) => y.al().sekmeler.filter((t) => t.tur === 'kaynak').map((t) => [t.id, t.baglanti]);

  it('opens the second beside the first, never moving an open tab to another connection, and finds each again', () => {
    const { y } = kur();
    const m = vi.fn();
    kaynakSekmesiAc(y, pkg, 'DEV', m);
    kaynakSekmesiAc(y, pkg, 'PROD', m);
    expect(kaynaklar(y)).toEqual([
      ['k-HR.PACKAGE BODY.PKG', 'DEV'],
      ['k-HR.PACKAGE BODY.PKG~2', 'PROD'],
    ]);
    expect(y.al().aktif).toBe('k-HR.PACKAGE BODY.PKG~2');
    kaynakSekmesiAc(y, pkg, 'DEV', m);
    expect(y.al().aktif).toBe('k-HR.PACKAGE BODY.PKG');
    kaynakSekmesiAc(y, pkg, 'PROD', m);
    expect(y.al().aktif).toBe('k-HR.PACKAGE BODY.PKG~2');
    expect(kaynaklar(y)).toHaveLength(2);
    expect(m).not.toHaveBeenCalled();
  });
});

describe('going to a worksheet bookmark', () => {
  it('shows the worksheet of "ws:N" and moves its cursor only once its editor had time to show', () => {
    const { s, y } = kur();
    const birinci = y.al().aktif;
    y.yeni();
    expect(y.yerImineGit(`ws:${y.al().sekmeler.find((t) => t.id === birinci)?.wsId}`, 12)).toBe(true);
    expect(y.al().aktif).toBe(birinci);
    s.saat.ilerle(YER_IMI_GECIKMESI_MS - 1);
    expect(s.cagrilar).toEqual([]);
    s.saat.ilerle(1);
    expect(s.cagrilar).toEqual(['satir 12']);
  });

  it.each([
    // keys that name no open worksheet: nothing moves
    ['ws:99'],
    ['k-HR.PACKAGE.PAKET'],
    ['ws:'],
    ['ws:1x'],
  ])('ignores %s', (anahtar) => {
    const { s, y } = kur();
    y.yeni();
    const once = y.al().aktif;
    expect(y.yerImineGit(anahtar, 3)).toBe(false);
    s.saat.ilerle(YER_IMI_GECIKMESI_MS);
    expect(y.al().aktif).toBe(once);
    expect(s.cagrilar).toEqual([]);
  });

  it('brings the window of a detached worksheet forward', async () => {
    const { s, y } = kur();
    const no = y.al().sekmeler.find((t) => t.id === y.al().aktif)?.wsId;
    await y.ayir();
    s.pencereler.length = 0;
    expect(y.yerImineGit(`ws:${no}`, 4)).toBe(true);
    expect(s.pencereler.map(([n]) => n)).toEqual([no]);
  });
});

describe('restoring a great many tabs', () => {
  const liste = (n: number) => Array.from({ length: n }, (_, i) => ({ tur: 'worksheet', baslik: `t${i}`, icerik: `select ${i} from dual`, wsId: i + 1 }));

  it('opens at most the bound, says how many were left closed, and keeps those saved after the open ones', () => {
    const kayitli = liste(GERI_YUKLEME_SINIRI + 25);
    const { s, y } = kur(kayitli);
    expect(y.al().sekmeler).toHaveLength(GERI_YUKLEME_SINIRI + 1);
    expect(y.al().sekmeler.at(-1)!.baslik).toBe(`t${GERI_YUKLEME_SINIRI - 1}`);
    expect(s.mesajlar).toEqual([[cevir('sekme.kapali-birakildi', '25', String(GERI_YUKLEME_SINIRI)), 'uyari']]);
    // a change writes the open tabs with it and the closed ones after them, unchanged
    const ilk = y.al().sekmeler[1];
    y.metinBildir(ilk.id, 'select 0 from dual -- edited');
    y.kesinKapat(y.al().sekmeler[2].id);
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    const yazilan = JSON.parse(s.yazilan.at(-1)!) as { baslik: string; icerik: string }[];
    expect(yazilan).toHaveLength(GERI_YUKLEME_SINIRI + 24);
    expect(yazilan[0].icerik).toBe('select 0 from dual -- edited');
    expect(yazilan.slice(GERI_YUKLEME_SINIRI - 1)).toEqual(kayitli.slice(GERI_YUKLEME_SINIRI));
    // the next start opens as many again: one of those left closed comes back
    const { s: s2, y: y2 } = kur(yazilan);
    expect(y2.al().sekmeler.at(-1)!.baslik).toBe(`t${GERI_YUKLEME_SINIRI}`);
    expect(s2.mesajlar).toEqual([[cevir('sekme.kapali-birakildi', '24', String(GERI_YUKLEME_SINIRI)), 'uyari']]);
  });

  it('says nothing when every saved tab opens', () => {
    const { s, y } = kur(liste(GERI_YUKLEME_SINIRI));
    expect(y.al().sekmeler).toHaveLength(GERI_YUKLEME_SINIRI + 1);
    expect(s.mesajlar).toEqual([]);
  });

  it('warns once with the reason when writes fail on their way, and writes the list again with the next change', async () => {
    const { s, y } = kur();
    // each write waits until the test settles it, oldest first
    const yolda: { c: () => void; r: (e: unknown) => void }[] = [];
    const red = { shift: () => yolda.shift()!.r };
    const tamam = { shift: () => yolda.shift()!.c };
    const gonderilen: string[] = [];
    s.ortam.depo!.setItem = (_k, v) =>
      new Promise<void>((c, r) => {
        gonderilen.push(v);
        yolda.push({ c, r });
      });
    const w = y.al().sekmeler[1];
    for (const m of ['a', 'ab']) {
      y.metinBildir(w.id, m);
      s.saat.ilerle(KAYIT_GECIKMESI_MS);
      red.shift()('disk full');
      await Promise.resolve();
    }
    expect(s.mesajlar).toEqual([[cevir('sekme.kayit-yazilamadi', 'disk full'), 'uyari']]);
    // the list that failed is not "written already": the same list goes again
    y.guncelle(w.id, { sabit: true });
    y.guncelle(w.id, { sabit: false });
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    expect(gonderilen.map((m) => JSON.parse(m)[0].icerik)).toEqual(['a', 'ab', 'ab']);
    tamam.shift()();
    await Promise.resolve();
    // after a write got through, a new failure warns again
    y.metinBildir(w.id, 'abc');
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    red.shift()('disk full');
    await Promise.resolve();
    expect(s.mesajlar).toHaveLength(2);
  });
});

describe('panel tabs across a reload of the page', () => {
  const turler = (y: ReturnType<typeof kur>['y']) => y.al().sekmeler.map((t) => t.tur);

  it('keeps the open panels and the active one, and brings them back without the saved list', () => {
    const { y } = kur([{ tur: 'worksheet', baslik: 'Worksheet 1', icerik: 'x' }, { tur: 'git', baslik: 'git' }, { tur: 'dba', baslik: 'DBA' }]);
    y.etkinlestir('dba');
    const durum = y.panelDurumu();
    expect(durum).toEqual({ turler: ['dba', 'git'], aktif: 'dba' });
    // the page comes back with the restore setting off: the panels are still there, DBA in front
    const { y: sonra } = kur(undefined, { geriYukle: false, paneller: JSON.parse(JSON.stringify(durum)) });
    expect(turler(sonra)).toEqual(['hosgeldin', 'worksheet', 'dba', 'git']);
    expect(sonra.al().aktif).toBe('dba');
    expect(sonra.al().sekmeler.find((t) => t.tur === 'git')?.baslik).toBe(cevir('git.sekme-baslik'));
  });

  it('adds no second copy of a panel the saved list brought back', () => {
    const { y } = kur([{ tur: 'eklentiler', baslik: 'x' }], { paneller: { turler: ['eklentiler', 'dba'], aktif: null } });
    expect(turler(y)).toEqual(['hosgeldin', 'eklentiler', 'worksheet', 'dba']);
  });

  it.each([
    // what the session storage may hold: nothing usable leaves the strip as it was
    [undefined],
    [null],
    ['dba'],
    [{ turler: 'dba', aktif: 'dba' }],
    [{ turler: ['worksheet', 'hosgeldin'], aktif: 'worksheet' }],
  ])('ignores %o', (kayit) => {
    const { y } = kur(undefined, { paneller: kayit });
    expect(turler(y)).toEqual(['hosgeldin', 'worksheet']);
    expect(y.al().sekmeler.find((t) => t.id === y.al().aktif)?.tur).toBe('worksheet');
  });

  it('says no panel is active while a worksheet is', () => {
    const { y } = kur([{ tur: 'git', baslik: 'git' }]);
    y.yeni();
    expect(y.panelDurumu()).toEqual({ turler: ['git'], aktif: null });
  });
});

describe('closing a source tab with uncompiled edits', () => {
  const gorunum = { owner: 'HR', tip: 'VIEW', obje: 'V_EMP' };
  function kaynakKur({ kirli = true, gorunumVar = true } = {}) {
    const r = kur();
    kaynakSekmesiAc(r.y, gorunum, 'DEV', vi.fn());
    const id = r.y.al().aktif;
    if (kirli) r.y.guncelle(id, { kirli: true });
    const atilan: string[] = [];
    if (gorunumVar) r.y.taslakAticiKaydet(id, () => void atilan.push(id));
    return { ...r, id, atilan };
  }
  const acik = (y: ReturnType<typeof kur>['y'], id: string) => y.al().sekmeler.some((t) => t.id === id);

  it.each([
    ['Cancel keeps the tab and its draft', 'vazgec', false],
    ['Escape or the close mark keeps the tab and its draft', null, false],
    ['discarding closes the tab and drops its draft', 'kapat', true],
  ] as const)('asks first: %s', async (_ad, yanit, kapandi) => {
    const { s, y, id, atilan } = kaynakKur();
    s.yanitlar = [yanit];
    expect(await y.kapat(id)).toBe(kapandi);
    expect(s.sorular).toEqual([
      {
        baslik: cevir('islem.derlenmemis-baslik'),
        mesaj: cevir('islem.kaynak-kirli-mesaj', 'V_EMP'),
        dugmeler: [
          { deger: 'vazgec', etiket: cevir('ortak.vazgec') },
          { deger: 'kapat', etiket: cevir('islem.kaynak-kirli-kapat') },
        ],
      },
    ]);
    expect(acik(y, id)).toBe(!kapandi);
    expect(atilan).toEqual(kapandi ? [id] : []);
    expect(s.taslakSilinen).toEqual([]);
  });

  it('closes a source tab without edits at once and leaves drafts alone', async () => {
    const { s, y, id, atilan } = kaynakKur({ kirli: false });
    expect(await y.kapat(id)).toBe(true);
    expect(s.sorular).toEqual([]);
    expect(atilan).toEqual([]);
    expect(s.taslakSilinen).toEqual([]);
  });

  it('drops the draft through the window when the tab has no view to do it', async () => {
    const { s, y, id } = kaynakKur({ gorunumVar: false });
    s.yanitlar = ['kapat'];
    expect(await y.kapat(id)).toBe(true);
    expect(s.taslakSilinen).toEqual([id]);
  });

  it.each([
    ['closing all without saving drops the drafts of the sources that close', 'kapat', false],
    ['saving keeps the dirty sources open with their drafts', 'kaydet', true],
  ] as const)('several tabs keep the one question: %s', async (_ad, yanit, kaynakKalir) => {
    const { s, y, id, atilan } = kaynakKur();
    const ws = y.al().sekmeler[1];
    y.guncelle(ws.id, { kirli: true });
    y.kaydetmeKaydet(ws.id, async () => '/t/a.sql');
    s.yanitlar = [yanit];
    await y.topluKapat('tumu', null);
    expect(s.sorular.map((q) => q.mesaj)).toEqual([cevir('islem.toplu-kirli-mesaj', 2, `Worksheet 1, V_EMP`)]);
    expect(acik(y, id)).toBe(kaynakKalir);
    expect(atilan).toEqual(kaynakKalir ? [] : [id]);
  });
});

describe('back and forward', () => {
  it('retraces tab switches and a go-to-definition, steps over a closed tab and puts the cursor back where it was', async () => {
    const { s, y } = kur();
    const ws1 = y.al().aktif;
    const ws2 = y.yeni().id;
    kaynakSekmesiAc(y, { owner: 'HR', tip: 'VIEW', obje: 'V_EMP' }, 'DEV', vi.fn());
    const gorunum = y.al().aktif;
    y.etkinlestir(ws1);
    s.satirlar.set(ws1, 3);
    // go to definition from line 3 of the first worksheet
    kaynakSekmesiAc(y, { owner: 'HR', tip: 'PROCEDURE', obje: 'P_IKI' }, 'DEV', vi.fn());
    const proc = y.al().aktif;
    s.satirlar.set(proc, 7);
    expect(await y.kapat(gorunum)).toBe(true);
    const adimlar: [boolean, string][] = [];
    for (const yon of ['geri', 'geri', 'geri', 'geri', 'ileri', 'ileri', 'ileri', 'ileri'] as const) adimlar.push([y[yon](), y.al().aktif]);
    // the places: the first worksheet at start, the second, (the view, closed), the first, the procedure
    expect(adimlar).toEqual([
      [true, ws1],
      [true, ws2],
      [true, ws1],
      [false, ws1],
      [true, ws2],
      [true, ws1],
      [true, proc],
      [false, proc],
    ]);
    // lines are put back only where one was left: the worksheet's 3, the procedure's 7
    expect(s.editorGidisleri).toEqual([
      [ws1, 3],
      [ws1, 3],
      [proc, 7],
    ]);
  });

  it('a jump to a bookmarked line is a place of its own, after the line the cursor left', () => {
    const { s, y } = kur();
    const ws1 = y.al().aktif;
    s.satirlar.set(ws1, 2);
    expect(y.yerImineGit('ws:1', 40)).toBe(true);
    s.satirlar.set(ws1, 40);
    expect(y.geri()).toBe(true);
    expect(s.editorGidisleri).toEqual([[ws1, 2]]);
    expect(y.ileri()).toBe(true);
    expect(s.editorGidisleri).toEqual([
      [ws1, 2],
      [ws1, 40],
    ]);
  });

  it('a step back is no new place: forward still leads where the user was', () => {
    const { y } = kur();
    const ws1 = y.al().aktif;
    const ws2 = y.yeni().id;
    y.geri();
    expect(y.al().aktif).toBe(ws1);
    y.ileri();
    expect(y.al().aktif).toBe(ws2);
    expect(y.gezinti().girdiler.map((k) => k.sekme)).toEqual([ws1, ws2]);
  });
});

describe('worksheets that act once connected', () => {
  it('opens SQL to run or with an action, keeps both out of the saved list and off a worksheet back from its window', async () => {
    const { s, y } = kur();
    const kos = y.sqlAc('Rapor', 'select 1 from dual', 'script');
    expect(kos).toMatchObject({ baslik: 'Rapor', otoKos: 'script', baglanti: 'DEV' });
    expect(y.al().aktif).toBe(kos.id);
    const plan = y.eylemliSqlAc('select 2 from dual', 'Plan', 'TEST', 'plan');
    expect(plan).toMatchObject({ baslik: 'Plan', otoEylem: 'plan', baglanti: 'TEST' });
    expect(y.metin(plan.id)).toBe('select 2 from dual');
    s.saat.ilerle(KAYIT_GECIKMESI_MS);
    const kayit = JSON.parse(s.depo.get(KAYIT_ANAHTARI)!) as Record<string, unknown>[];
    expect(kayit.filter((k) => 'otoKos' in k || 'otoEylem' in k)).toEqual([]);
    expect(await y.ayir(kos.id)).toBe(true);
    y.ayrikOlaylari.geri({ sekmeId: kos.id, metin: 'select 1 from dual' });
    const geri = y.al().sekmeler.find((t) => t.id === kos.id);
    expect(geri?.tasindi).toBe(true);
    expect(geri).not.toHaveProperty('otoKos');
  });
});
