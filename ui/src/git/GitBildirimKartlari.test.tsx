// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { GitProje } from '../api/komutlar';
import { kopruAyarla } from '../cerceve/kopru';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import { gitBildirimleri, GitBildirimKartlari } from './GitBildirimKartlari';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;
let mesajlar: string[];

const proje = (p: Partial<GitProje>) => ({ ad: 'crm', baglanti: 'DEV', otomatik_commit: true, otomatik_push: true, ...p }) as GitProje;

beforeEach(async () => {
  await import('../cerceve/cekirdek');
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur();
  kopruAyarla(kopru);
  kap = document.createElement('div');
  document.body.append(kap);
  kok = createRoot(kap);
  mesajlar = [];
});

afterEach(() => {
  act(() => kok.unmount());
  for (const k of gitBildirimleri.al()) gitBildirimleri.kapat(k.proje);
  kap.remove();
});

async function ciz(projeler: GitProje[]) {
  await act(async () => kok.render(<GitBildirimKartlari projeler={projeler} mesaj={(m) => mesajlar.push(m)} />));
  await act(() => bekleyenleriIlerlet());
}
async function olay(yuk: unknown) {
  await act(async () => {
    kopru.olay.yay('git-degisiklik', JSON.stringify(yuk));
    await bekleyenleriIlerlet();
  });
}
const dugme = (eylem: string) => document.querySelector<HTMLButtonElement>(`[data-eylem="${eylem}"]`);
async function bas(eylem: string) {
  await act(async () => {
    dugme(eylem)!.click();
    await bekleyenleriIlerlet();
  });
}
async function yanitla(komut: string, govde: unknown) {
  await act(async () => {
    kopru.basarili(kopru.noBul(komut), govde);
    await bekleyenleriIlerlet();
  });
}
const gonderilen = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut);

const iki = [
  { owner: 'HR', tip: 'PACKAGE', ad: 'P1' },
  { owner: 'HR', tip: 'VIEW', ad: 'V1' },
];

describe('the git notice cards', () => {
  it('Commit & Push asks first and commits only the files of the card', async () => {
    await ciz([proje({})]);
    await olay({ proje_id: 'crm', degisen_objeler: iki, toplam_sayi: 2, bildirim: true, otomatik: null });
    expect(kap.textContent).toContain('2 tracked database objects have changed.');
    await bas('git-bildirim-commit-push');
    expect(gonderilen('git_durum')).toHaveLength(1);
    // a file staged by hand would go into the commit: refused, as the automatic commit refuses
    await yanitla('git_durum', [
      { yol: 'HR/PACKAGE/P1.sql', durum: 'degisti', staged: false },
      { yol: 'BASKA.txt', durum: 'degisti', staged: true },
    ]);
    expect(kap.textContent).toContain('1 other file(s) were staged by hand');
    expect(document.querySelector('[data-eylem="git-onay-evet"]')).toBeNull();
    await bas('git-bildirim-commit-push');
    await yanitla('git_durum', [
      { yol: 'HR/PACKAGE/P1.sql', durum: 'degisti', staged: false },
      { yol: 'BASKA.txt', durum: 'degisti', staged: false },
      { yol: 'HR/VIEW/V1.sql', durum: 'degisti', staged: true },
    ]);
    // the question names the card's files; nothing is committed before the answer
    expect(document.body.textContent).toContain('2 file(s) will be committed and pushed to the remote of "crm".');
    expect(gonderilen('git_commit')).toHaveLength(0);
    await bas('git-onay-vazgec');
    expect(gonderilen('git_commit')).toHaveLength(0);

    await bas('git-bildirim-commit-push');
    await yanitla('git_durum', [
      { yol: 'HR/PACKAGE/P1.sql', durum: 'degisti', staged: false },
      { yol: 'BASKA.txt', durum: 'degisti', staged: false },
      { yol: 'HR/VIEW/V1.sql', durum: 'degisti', staged: false },
    ]);
    await bas('git-onay-evet');
    expect(gonderilen('git_commit').map((k) => k.arguman)).toEqual([
      { projeAd: 'crm', dosyaListesi: ['HR/PACKAGE/P1.sql', 'HR/VIEW/V1.sql'], mesaj: 'Auto sync: 2 tracked object(s) updated' },
    ]);
    expect(gonderilen('git_push')).toHaveLength(0);
    await yanitla('git_commit', { oid: 'abc', ayar_notlari: [] });
    expect(gonderilen('git_push')).toHaveLength(1);
    await yanitla('git_push', null);
    expect(mesajlar).toContain('Git (crm): Pushed successfully.');
    expect(document.querySelector('[data-bolum="git-bildirimler"]')).toBeNull();
  });

  it('offer Commit & Push only to a project that commits and pushes, when nothing was committed', async () => {
    const durumlar: [Partial<GitProje>, unknown, boolean][] = [
      [{}, null, true],
      [{ otomatik_push: false }, null, false],
      [{}, { stage_edilen: ['HR/VIEW/V1.sql'], commit: '0123456789012345678901234567890123456789', push_edildi: false, hata_asama: 'push', hata: 'remote-yok' }, false],
      [{}, { stage_edilen: ['HR/VIEW/V1.sql'], commit: null, push_edildi: false, hata_asama: 'commit', hata: 'baska-staged:1' }, true],
    ];
    for (const [p, otomatik, teklif] of durumlar) {
      await ciz([proje(p)]);
      await olay({ proje_id: 'crm', degisen_objeler: [iki[1]], toplam_sayi: 1, bildirim: true, otomatik });
      expect(!!dugme('git-bildirim-commit-push'), JSON.stringify([p, otomatik])).toBe(teklif);
      gitBildirimleri.kapat('crm');
    }
  });

  it('show one object by name and Review asks for the git tab on it', async () => {
    const { gitHedefi } = await import('./hedef');
    await ciz([proje({})]);
    await olay({ proje_id: 'crm', degisen_objeler: [iki[0]], toplam_sayi: 1, bildirim: true, otomatik: null });
    expect(kap.textContent).toContain('P1 PACKAGE · HR');
    expect(kap.textContent).toContain('This object is tracked by "crm" and has changed.');
    await bas('git-bildirim-incele');
    expect(gitHedefi()).toMatchObject({ proje: 'crm', yol: 'HR/PACKAGE/P1.sql' });
    expect(gitBildirimleri.al()).toEqual([]);
  });
});
