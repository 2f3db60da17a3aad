// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { TumunuAktarDurumu } from './TumunuAktarDiyalogu';

let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kopru = sahteKopruOlustur();
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
});

type Isleyici = (arg: Record<string, unknown>) => { govde: unknown; hata?: boolean };

/** Runs an export against a scripted back end that answers each command as it arrives. */
async function calistir(isleyiciler: Record<string, Isleyici>, iptalSonra = Infinity, degiskenler?: Record<string, unknown>) {
  const { tumunuAktar } = await import('./TumunuAktarDiyalogu');
  const durumlar: TumunuAktarDurumu[] = [];
  let parcalar = 0;
  let bitti = false;
  const is = tumunuAktar({
    baglanti: 'HR',
    sql: 'select * from t',
    degiskenler,
    oturum: 'HR::ws3',
    onerilenAd: 'T_2026-12-04_0905.xlsx',
    iptalMi: () => parcalar >= iptalSonra,
    bildir: (d) => durumlar.push(d),
    oku: async () => btoa('\x01\x02\x03'),
  }).then(() => (bitti = true));
  let yanitlanan = 0;
  while (!bitti) {
    await bekleyenleriIlerlet();
    for (; yanitlanan < kopru.komutlar.length; yanitlanan++) {
      const k = kopru.komutlar[yanitlanan];
      if (k.komut === 'disa_aktar_parca') parcalar++;
      const y = isleyiciler[k.komut]?.(k.arguman as Record<string, unknown>) ?? { govde: null };
      if (y.hata) kopru.basarisiz(k.no, y.govde);
      else kopru.basarili(k.no, y.govde);
    }
  }
  await is;
  return { durumlar, komutlar: kopru.komutlar.map((k) => [k.komut, k.arguman]) };
}

const blok = (bas: number, adet: number, bitti: boolean, ek: object = {}) => ({
  kolonlar: ['N', 'B'],
  tipler: ['NUMBER', 'BLOB'],
  satirlar: Array.from({ length: adet }, (_, i) => ({ N: String(bas + i), B: null })),
  bitti,
  ...ek,
});

describe('export of all rows', () => {
  it('runs the query again with the worksheet\'s binds', async () => {
    const r = await calistir(
      {
        dosya_yolu_sor: () => ({ govde: '/ev/t.xlsx' }),
        disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 1, true), ayniOturum: false } }),
        disa_aktar_bitir: () => ({ govde: { yol: '/ev/t.xlsx', satirSayisi: 1 } }),
      },
      Infinity,
      { d: 20, ad: 'x' },
    );
    expect(r.komutlar[1]).toEqual(['disa_aktar_sorgu_baslat', { baglanti: 'HR', sql: 'select * from t', oturum: 'HR::ws3', degiskenler: { d: 20, ad: 'x' } }]);
    expect(r.durumlar.at(-1)).toEqual({ tur: 'bitti', sayi: 1, yol: '/ev/t.xlsx', ayniOturum: false });
  });

  it('streams every block on the worksheet session and finishes with the count', async () => {
    let yazilan = 0;
    const r = await calistir({
      dosya_yolu_sor: () => ({ govde: '/ev/t.xlsx' }),
      disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 2, false), ayniOturum: true, satirlar: [{ N: '1', B: { __ikili: true, hex: '01', boyut: 3, kesildi: true, token: 't' } }, { N: '2', B: null }] } }),
      disa_aktar_parca: (a) => ({ govde: (yazilan += (a.satirlar as unknown[]).length) }),
      disa_aktar_sorgu_devam: () => ({ govde: blok(3, 1, true) }),
      disa_aktar_bitir: () => ({ govde: { yol: '/ev/t.xlsx', satirSayisi: 3 } }),
    });
    expect(r.komutlar).toEqual([
      ['dosya_yolu_sor', { onerilenAd: 'T_2026-12-04_0905.xlsx' }],
      ['disa_aktar_sorgu_baslat', { baglanti: 'HR', sql: 'select * from t', oturum: 'HR::ws3' }],
      ['disa_aktar_baslat', { yol: '/ev/t.xlsx', kolonlar: ['N', 'B'], tipler: ['NUMBER', 'BLOB'] }],
      // A truncated binary cell goes as the full hex of its bytes.
      ['disa_aktar_parca', { satirlar: [{ N: '1', B: '010203' }, { N: '2', B: null }] }],
      ['disa_aktar_sorgu_devam', { baglanti: 'HR', oturum: 'HR::ws3' }],
      ['disa_aktar_parca', { satirlar: [{ N: '3', B: null }] }],
      ['disa_aktar_bitir', {}],
      ['disa_aktar_sorgu_kapat', { baglanti: 'HR', oturum: 'HR::ws3' }],
    ]);
    expect(r.durumlar.at(-1)).toEqual({ tur: 'bitti', sayi: 3, yol: '/ev/t.xlsx', ayniOturum: true });
    expect(r.durumlar.filter((d) => d.tur === 'yaziliyor').map((d) => (d as { yazilan: number }).yazilan)).toEqual([0, 0, 2, 3]);
  });

  it('a cancelled file dialog opens no query', async () => {
    const r = await calistir({ dosya_yolu_sor: () => ({ govde: null }) });
    expect(r.komutlar.map((k) => k[0])).toEqual(['dosya_yolu_sor']);
    expect(r.durumlar.at(-1)).toEqual({ tur: 'kapandi' });
  });

  it('0 rows sends no batch and finishes with 0', async () => {
    const r = await calistir({
      dosya_yolu_sor: () => ({ govde: '/ev/b.xlsx' }),
      disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 0, true), ayniOturum: true } }),
      disa_aktar_bitir: () => ({ govde: { yol: '/ev/b.xlsx', satirSayisi: 0 } }),
    });
    expect(r.komutlar.map((k) => k[0])).toEqual(['dosya_yolu_sor', 'disa_aktar_sorgu_baslat', 'disa_aktar_baslat', 'disa_aktar_bitir', 'disa_aktar_sorgu_kapat']);
    expect(r.durumlar.at(-1)).toMatchObject({ tur: 'bitti', sayi: 0 });
  });

  it('a side session passes no session name on; cancel after a batch drops the file and closes the query', async () => {
    const r = await calistir(
      {
        dosya_yolu_sor: () => ({ govde: '/ev/i.xlsx' }),
        disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 5000, false), ayniOturum: false } }),
        disa_aktar_parca: () => ({ govde: 5000 }),
      },
      1,
    );
    expect(r.komutlar.slice(3)).toEqual([
      ['disa_aktar_parca', expect.anything()],
      ['disa_aktar_iptal', {}],
      ['disa_aktar_sorgu_kapat', { baglanti: 'HR', oturum: null }],
    ]);
    expect(r.durumlar.at(-1)).toEqual({ tur: 'iptal', ayniOturum: false });
  });

  it('a failing later block drops the file and shows the error', async () => {
    const r = await calistir({
      dosya_yolu_sor: () => ({ govde: '/ev/h.xlsx' }),
      disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 1, false), ayniOturum: true } }),
      disa_aktar_parca: () => ({ govde: 1 }),
      disa_aktar_sorgu_devam: () => ({ govde: 'ORA-03113: end-of-file on communication channel', hata: true }),
    });
    expect(r.komutlar.slice(-2)).toEqual([
      ['disa_aktar_iptal', {}],
      ['disa_aktar_sorgu_kapat', { baglanti: 'HR', oturum: 'HR::ws3' }],
    ]);
    expect(r.durumlar.at(-1)).toMatchObject({ tur: 'hata', ayniOturum: true });
    expect((r.durumlar.at(-1) as { metin: string }).metin).toContain('ORA-03113');
  });

  it('a second export refused by the back end leaves the query closed and nothing to drop', async () => {
    const r = await calistir({
      dosya_yolu_sor: () => ({ govde: '/ev/x.xlsx' }),
      disa_aktar_sorgu_baslat: () => ({ govde: { ...blok(1, 1, true), ayniOturum: true } }),
      disa_aktar_baslat: () => ({ govde: 'Bir dışa aktarma zaten sürüyor', hata: true }),
    });
    expect(r.komutlar.map((k) => k[0]).slice(-2)).toEqual(['disa_aktar_baslat', 'disa_aktar_sorgu_kapat']);
    expect(r.durumlar.at(-1)).toMatchObject({ tur: 'hata', metin: 'Bir dışa aktarma zaten sürüyor' });
  });
});
