// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = <T extends HTMLElement = HTMLElement>(secici: string) => document.querySelector<T>(secici);
const hepsi = (secici: string) => [...document.querySelectorAll<HTMLElement>(secici)];
const tikla = (e: Element | null) => act(() => (e as HTMLElement).click());
const metin = (secici: string) => bul(secici)?.textContent ?? null;
const aktarDugmesi = () => bul<HTMLButtonElement>('[data-eylem="aktar"]')!;

async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

const yanitla = async (komut: string, govde: unknown) => {
  await sonunda(() => kopru.komutlar.some((k) => k.komut === komut));
  await act(async () => {
    kopru.basarili(kopru.noBul(komut), govde);
    await bekleyenleriIlerlet();
  });
};
const reddet = async (komut: string, govde: unknown) => {
  await sonunda(() => kopru.komutlar.some((k) => k.komut === komut));
  await act(async () => {
    kopru.basarisiz(kopru.noBul(komut), govde);
    await bekleyenleriIlerlet();
  });
};

const KOLONLAR = [
  { COLUMN_NAME: 'ID', DATA_TYPE: 'NUMBER', NULLABLE: 'N', DATA_DEFAULT: null, DATA_LENGTH: 22 },
  { COLUMN_NAME: 'AD', DATA_TYPE: 'VARCHAR2', NULLABLE: 'Y', DATA_DEFAULT: null, DATA_LENGTH: 40, CHAR_LENGTH: 10 },
  { COLUMN_NAME: 'MAAS', DATA_TYPE: 'NUMBER', NULLABLE: 'Y', DATA_DEFAULT: null, DATA_LENGTH: 22 },
];

function b64(s: string): string {
  return btoa(String.fromCharCode(...new TextEncoder().encode(s)));
}

async function ac(prod = false) {
  const { VeriAktarDiyalogu } = await import('./VeriAktarDiyalogu');
  const olanlar: string[] = [];
  act(() =>
    kok.render(
      <VeriAktarDiyalogu
        baglanti="DEV"
        owner="HR"
        tablo="CALISAN"
        prod={prod}
        kapat={() => olanlar.push('kapat')}
        bitti={(m) => olanlar.push(`bitti ${m}`)}
      />,
    ),
  );
  return olanlar;
}

async function dosyaYukle(ad: string, icerik: string) {
  tikla(bul('[data-eylem="dosya-sec"]'));
  await yanitla('veri_dosyasi_ac', { yol: `/tmp/${ad}`, ad, icerikB64: b64(icerik) });
}

/** Presses "Choose file…" once more and waits for that new call. */
async function yeniSecim() {
  const once = kopru.komutlar.filter((k) => k.komut === 'veri_dosyasi_ac').length;
  tikla(bul('[data-eylem="dosya-sec"]'));
  await sonunda(() => kopru.komutlar.filter((k) => k.komut === 'veri_dosyasi_ac').length > once);
}

describe('VeriAktarDiyalogu', () => {
  it('maps a CSV by title, detects the comma, and sends the normalised rows with the statement', async () => {
    const olanlar = await ac();
    expect(metin('.veri-aktar-bilgi')).toBe('Loading the table’s columns…');
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    expect(kopru.komutlar.find((k) => k.komut === 'describe_getir')?.arguman).toEqual({ baglanti: 'DEV', owner: 'HR', ad: 'CALISAN' });
    expect(aktarDugmesi().disabled).toBe(true);
    await dosyaYukle('calisan.csv', 'id;ad;maaş;not\n1;Ali;1.234,50;x\n2;Şükrü;12,5;y\n');
    await sonunda(() => bul('.veri-aktar-ifade') !== null);
    expect(metin('.veri-aktar-ifade')).toBe('INSERT INTO "HR"."CALISAN" ("ID", "AD") VALUES (:1, :2)');
    // "maaş" does not read as MAAS: the user maps it by hand.
    const secim = bul<HTMLSelectElement>('[data-kolon="MAAS"] select')!;
    act(() => {
      secim.value = '2';
      secim.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(metin('.veri-aktar-ifade')).toBe('INSERT INTO "HR"."CALISAN" ("ID", "AD", "MAAS") VALUES (:1, :2, :3)');
    expect(bul<HTMLSelectElement>('[data-alan="ondalik"]')!.options[0].textContent).toBe('Automatic (detected: ,)');
    expect(metin('.veri-aktar-sayi')).toContain('2 rows will be inserted in one transaction');
    expect(aktarDugmesi().disabled).toBe(false);
    tikla(aktarDugmesi());
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'veri_ice_aktar'));
    expect(kopru.komutlar.find((k) => k.komut === 'veri_ice_aktar')?.arguman).toEqual({
      baglanti: 'DEV',
      sql: 'INSERT INTO "HR"."CALISAN" ("ID", "AD", "MAAS") VALUES (:1, :2, :3)',
      satirlar: [
        ['1', 'Ali', '1234.50'],
        ['2', 'Şükrü', '12.5'],
      ],
    });
    expect(metin('[data-eylem="aktar"]')).toBe('Importing…');
    expect(bul<HTMLButtonElement>('[data-eylem="vazgec"]')!.disabled).toBe(true);
    await yanitla('veri_ice_aktar', { eklenen: 2, sureMs: 17 });
    expect(olanlar).toEqual(['bitti 2 rows imported into HR.CALISAN (17 ms)', 'kapat']);
  });

  it('marks bad cells, keeps Import disabled until bad rows are skipped, and sends only the good ones', async () => {
    await ac();
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle('c.csv', 'ID,AD,MAAS\n1,Ali,10\nx,Veli,20\n3,Çok uzun bir ad,30\n');
    await sonunda(() => bul('.veri-aktar-hatali') !== null);
    expect(hepsi('td.hatali').map((td) => td.title)).toEqual(['ID: not a number', 'AD: longer than 10 characters']);
    expect(metin('.veri-aktar-hatali p')).toBe('2 rows have problems (marked in the preview).');
    expect(aktarDugmesi().disabled).toBe(true);
    tikla(bul('[data-alan="hatalilari-atla"]'));
    expect(aktarDugmesi().disabled).toBe(false);
    tikla(aktarDugmesi());
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'veri_ice_aktar'));
    expect((kopru.komutlar.find((k) => k.komut === 'veri_ice_aktar')?.arguman as { satirlar: unknown }).satirlar).toEqual([['1', 'Ali', '10']]);
  });

  it('names an unmapped required column and keeps Import disabled; a production table waits for the confirmation', async () => {
    await ac(true);
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle('c.csv', 'AD,MAAS\nAli,10\n');
    await sonunda(() => bul('.veri-aktar-uyari') !== null);
    expect(metin('.veri-aktar-uyari')).toBe('Required columns not mapped: ID');
    expect(aktarDugmesi().disabled).toBe(true);
    const secim = bul<HTMLSelectElement>('[data-kolon="ID"] select')!;
    act(() => {
      secim.value = '1';
      secim.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(bul('.veri-aktar-uyari')).toBeNull();
    expect(aktarDugmesi().disabled).toBe(true);
    tikla(bul('[data-alan="prod-onay"]'));
    expect(aktarDugmesi().disabled).toBe(false);
  });

  it.each([
    ['an empty file', 'bos.csv', '', 'The file has no rows'],
    ['a broken workbook', 'bozuk.XLSX', 'not a zip', 'The file could not be parsed: zip: end of central directory not found'],
  ])('shows %s and keeps no rows', async (_, ad, icerik, beklenen) => {
    await ac();
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle(ad, icerik);
    await sonunda(() => bul('.veri-aktar-hata') !== null);
    expect(metin('.veri-aktar-hata')).toBe(beklenen);
    expect(metin('.veri-aktar-dosya-adi')).toBe('Choose a CSV or XLSX file to preview it.');
  });

  it('shows a failed import in the dialog, stays open and lets the user try again', async () => {
    const olanlar = await ac();
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle('c.csv', 'ID\n1\n');
    await sonunda(() => !aktarDugmesi().disabled);
    tikla(aktarDugmesi());
    await reddet('veri_ice_aktar', 'ORA-00001: unique constraint (HR.CALISAN_PK) violated (row 1)');
    expect(metin('.veri-aktar-hata')).toContain('ORA-00001');
    expect(olanlar).toEqual([]);
    expect(aktarDugmesi().disabled).toBe(false);
  });

  it('warns of a quote left open and shows the start of a long cell only', async () => {
    await ac();
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle('acik.csv', `ID;AD\n1;"${'ş'.repeat(2000)}`);
    await sonunda(() => bul('.veri-aktar-onizleme') !== null);
    expect(metin('[data-alan="acik-tirnak"]')).toBe(
      'A quoted field is not closed: the file ends inside quotes, and its last field holds the rest of the file',
    );
    expect(hepsi('.veri-aktar-onizleme td').map((td) => td.textContent)).toEqual(['1', `${'ş'.repeat(500)}…`]);
    // A closed file after it takes the warning away.
    await yeniSecim();
    await yanitla('veri_dosyasi_ac', { yol: '/tmp/kapali.csv', ad: 'kapali.csv', icerikB64: b64('ID;AD\n1;"a;b"\n') });
    await sonunda(() => metin('.veri-aktar-dosya-adi') === 'kapali.csv');
    expect(bul('[data-alan="acik-tirnak"]')).toBeNull();
    expect(hepsi('.veri-aktar-onizleme td').map((td) => td.textContent)).toEqual(['1', 'a;b']);
  });

  it('shows the refusal of a file too large to read and keeps the file read before', async () => {
    await ac();
    await yanitla('describe_getir', { kolonlar: KOLONLAR });
    await dosyaYukle('c.csv', 'ID\n1\n');
    await sonunda(() => metin('.veri-aktar-dosya-adi') === 'c.csv');
    await yeniSecim();
    await reddet('veri_dosyasi_ac', 'buyuk.csv cannot be imported: it is larger than 64 MB, the most the import reads');
    expect(metin('.veri-aktar-hata')).toBe('buyuk.csv cannot be imported: it is larger than 64 MB, the most the import reads');
    expect(metin('.veri-aktar-dosya-adi')).toBe('c.csv');
  });

  it('shows a failed description', async () => {
    await ac();
    await reddet('describe_getir', 'ORA-00942: table or view does not exist');
    expect(metin('.veri-aktar-hata')).toContain('ORA-00942');
  });
});
