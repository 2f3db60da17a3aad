import { describe, expect, it, vi } from 'vitest';
import type { GitAyarNotu, GitDiffSonucu, GitDurumGirdisi, GitDurumOzeti } from '../api/komutlar';
import {
  ayarNotuMetni,
  bolumlereAyir,
  bolumSayisi,
  GitIncelemesi,
  suz,
  topluEylem,
  ustbarUzakMetni,
  uzakDugmeleri,
  yolObjesi,
  type IncelemeKomutlari,
  type UzakDugmeleri,
} from './inceleme';

const g = (yol: string, durum: GitDurumGirdisi['durum'], staged = false): GitDurumGirdisi => ({ yol, durum, staged });

/** A promise the test settles by hand, to put replies out of order. */
function bekleyen<T>() {
  let coz!: (v: T) => void;
  let reddet!: (e: unknown) => void;
  const p = new Promise<T>((a, b) => {
    coz = a;
    reddet = b;
  });
  return { p, coz, reddet };
}

const bitir = () => new Promise((r) => setTimeout(r, 0));

function kur(k: Partial<IncelemeKomutlari> = {}) {
  const komutlar: IncelemeKomutlari = {
    durum: vi.fn(() => Promise.resolve([] as GitDurumGirdisi[])),
    diff: vi.fn(() => Promise.resolve({ eski: '', yeni: '' })),
    stage: vi.fn(() => Promise.resolve(null)),
    unstage: vi.fn(() => Promise.resolve(null)),
    commit: vi.fn(() => Promise.resolve({ oid: 'abc', ayar_notlari: [] })),
    kimlikAyarla: vi.fn(() => Promise.resolve(null)),
    geriAl: vi.fn(() => Promise.resolve(null)),
    dalBilgisi: vi.fn(() => Promise.resolve({ aktif: 'main', dallar: ['main'], yalniz_uzak_dallar: [], fetch_hata: null })),
    push: vi.fn(() => Promise.resolve(null)),
    pull: vi.fn(() => Promise.resolve({ degisti: false, mesaj: 'zaten güncel' })),
    ayarNotlari: vi.fn(() => Promise.resolve([])),
    ...k,
  };
  let saat = 0;
  const mesajlar: string[] = [];
  // The summaries as the main window keeps them: the next one each refresh hands out.
  const ozetSirasi: GitDurumOzeti[] = [];
  const ozetler: Record<string, GitDurumOzeti> = {};
  const tazele = vi.fn(async (p: string) => {
    const o = ozetSirasi.shift();
    if (o) ozetler[p] = o;
  });
  const inc = new GitIncelemesi({ komutlar, mesaj: (m) => mesajlar.push(m), simdi: () => saat, ozetler: { al: (p) => ozetler[p], tazele } });
  return { inc, komutlar, mesajlar, ilerlet: (ms: number) => (saat += ms), ozetSirasi, tazele };
}

describe('the changes of the git tab', () => {
  it('split into changes and staged changes, each in the order the status gave', () => {
    const l = [g('b', 'degisti'), g('a', 'yeni', true), g('c', 'silindi'), g('d', 'degisti', true)];
    const { degisiklik, staged } = bolumlereAyir(l);
    expect(degisiklik.map((x) => x.yol)).toEqual(['b', 'c']);
    expect(staged.map((x) => x.yol)).toEqual(['a', 'd']);
  });

  it('name an object only for owner/type/name.sql', () => {
    const durumlar: [string, ReturnType<typeof yolObjesi>][] = [
      ['HR/PACKAGE BODY/PAKET.sql', { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PAKET' }],
      ['HR/VIEW/V.SQL', { owner: 'HR', tip: 'VIEW', ad: 'V' }],
      ['HR/VIEW/alt/V.sql', null],
      ['HR/V.sql', null],
      ['HR/VIEW/.sql', null],
      ['HR//V.sql', null],
      ['HR/VIEW/V.txt', null],
      // the back end's escapes of a name that cannot be a file name as it is
      ['HR/TABLE/Z%0AHOST touch x%0A--.sql', { owner: 'HR', tip: 'TABLE', ad: 'Z\nHOST touch x\n--' }],
      ['HR/PACKAGE/%43ON.sql', { owner: 'HR', tip: 'PACKAGE', ad: 'CON' }],
      ['HR/VIEW/A%2525B%.sql', { owner: 'HR', tip: 'VIEW', ad: 'A%25B%' }],
      ['HR/VIEW/%C3%87al%C4%B1%C5%9Fan%2E.sql', { owner: 'HR', tip: 'VIEW', ad: 'Çalışan.' }],
    ];
    for (const [yol, beklenen] of durumlar) expect(yolObjesi(yol), yol).toEqual(beklenen);
  });

  it('count a filtered section as matching rows over all rows, in any case', () => {
    const l = [g('HR/PACKAGE/Paket_A.sql', 'degisti'), g('HR/PACKAGE/B.sql', 'degisti'), g('SCOTT/VIEW/paket_c.sql', 'yeni')];
    const s = suz(l, '  PAKET ');
    expect(s.map((x) => x.yol)).toEqual(['HR/PACKAGE/Paket_A.sql', 'SCOTT/VIEW/paket_c.sql']);
    expect(bolumSayisi(s.length, l.length, 'paket')).toBe('2/3');
    expect(bolumSayisi(3, 3, '   ')).toBe('3');
    expect(suz(l, 'yok')).toEqual([]);
  });

  it('Stage All stages every path while one is unstaged, and unstages all once every change is staged', () => {
    expect(topluEylem([g('a', 'yeni', true), g('b', 'degisti')])).toEqual({ tur: 'stage', yollar: ['a', 'b'] });
    expect(topluEylem([g('a', 'yeni', true), g('b', 'silindi', true)])).toEqual({ tur: 'unstage', yollar: ['a', 'b'] });
  });

  it('Stage All through the review calls the command with every listed path and reads the changes again', async () => {
    const listeler = [[g('a', 'yeni', true), g('b', 'degisti')], [g('a', 'yeni', true), g('b', 'degisti', true)], [g('a', 'yeni'), g('b', 'degisti')]];
    const { inc, komutlar } = kur({ durum: vi.fn(() => Promise.resolve(listeler.shift() ?? [])) });
    inc.projeSec('crm');
    await bitir();
    await inc.tumunuDegistir();
    expect(komutlar.stage).toHaveBeenCalledWith('crm', ['a', 'b']);
    expect(inc.al().degisiklikler?.every((x) => x.staged)).toBe(true);
    await inc.tumunuDegistir();
    expect(komutlar.unstage).toHaveBeenCalledWith('crm', ['a', 'b']);
    expect(inc.al().degisiklikler?.some((x) => x.staged)).toBe(false);
  });
});

describe('late replies', () => {
  it('of another project are dropped, and so is an older read of the same project', async () => {
    const crm = bekleyen<GitDurumGirdisi[]>();
    const hr = bekleyen<GitDurumGirdisi[]>();
    const { inc } = kur({ durum: vi.fn((p: string) => (p === 'crm' ? crm.p : hr.p)) });
    inc.projeSec('crm');
    inc.projeSec('hr');
    hr.coz([g('hr.sql', 'yeni')]);
    await bitir();
    crm.coz([g('crm.sql', 'yeni')]);
    await bitir();
    expect(inc.al().proje).toBe('hr');
    expect(inc.al().degisiklikler).toEqual([g('hr.sql', 'yeni')]);

    const eski = bekleyen<GitDurumGirdisi[]>();
    const yeni = bekleyen<GitDurumGirdisi[]>();
    const sira = [eski.p, yeni.p];
    const ikinci = kur({ durum: vi.fn(() => sira.shift()!) });
    ikinci.inc.projeSec('crm');
    void ikinci.inc.degisiklikleriOku(true);
    yeni.coz([g('yeni.sql', 'yeni')]);
    await bitir();
    eski.coz([g('eski.sql', 'yeni')]);
    await bitir();
    expect(ikinci.inc.al().degisiklikler).toEqual([g('yeni.sql', 'yeni')]);
  });

  it('of a diff for a file no longer chosen are dropped', async () => {
    const a = bekleyen<GitDiffSonucu>();
    const b = bekleyen<GitDiffSonucu>();
    const { inc } = kur({
      durum: vi.fn(() => Promise.resolve([g('a', 'degisti'), g('b', 'degisti')])),
      diff: vi.fn((_p: string, y: string) => (y === 'a' ? a.p : b.p)),
    });
    inc.projeSec('crm');
    await bitir();
    void inc.dosyaSec('a');
    void inc.dosyaSec('b');
    b.coz({ eski: 'B0', yeni: 'B1' });
    await bitir();
    a.coz({ eski: 'A0', yeni: 'A1' });
    await bitir();
    expect(inc.al().secili).toEqual({ yol: 'b', fark: { eski: 'B0', yeni: 'B1' }, hata: null });
  });

  it('a failed status read empties the list and keeps the translated error', async () => {
    const { inc } = kur({ durum: vi.fn(() => Promise.reject(new Error("could not find repository at '/srv/x'"))) });
    inc.projeSec('crm');
    await bitir();
    expect(inc.al().degisiklikler).toEqual([]);
    expect(inc.al().durumHatasi?.metin).toMatch(/No Git repository in this folder: \/srv\/x/);
  });
});

describe('the commit', () => {
  const kimlikYok = 'commit için git kimliği yok: user.name/user.email ayarlanmamış';

  it('without an identity opens the form; saving it repeats the commit once, and a second refusal is shown', async () => {
    const commit = vi.fn(() => Promise.reject(new Error(kimlikYok)));
    const { inc, komutlar, mesajlar } = kur({ commit, durum: vi.fn(() => Promise.resolve([g('a', 'yeni', true), g('b', 'degisti')])) });
    inc.projeSec('crm');
    await bitir();
    inc.commitMesajiAyarla('  ilk commit  ');
    await inc.commit();
    expect(commit).toHaveBeenCalledWith('crm', ['a'], 'ilk commit');
    expect(inc.al().kimlikFormu).toBe(true);
    expect(inc.al().eylemHatasi).toBeNull();

    await inc.kimlikKaydetVeDene('  Ayşe ', ' a@e.com ');
    expect(komutlar.kimlikAyarla).toHaveBeenCalledWith('crm', 'Ayşe', 'a@e.com');
    expect(commit).toHaveBeenCalledTimes(2);
    expect(inc.al().kimlikFormu).toBe(false);
    expect(inc.al().eylemHatasi?.metin).toContain('user.name/user.email');
    expect(mesajlar.at(-1)).toContain('user.name/user.email');
  });

  it('after the identity the commit passes: the message is cleared and the changes read again', async () => {
    const commit = vi.fn().mockRejectedValueOnce(new Error(kimlikYok)).mockResolvedValueOnce({ oid: 'abc', ayar_notlari: [] });
    const durum = vi.fn().mockResolvedValueOnce([g('a', 'yeni', true)]).mockResolvedValue([]);
    const { inc, mesajlar } = kur({ commit, durum });
    inc.projeSec('crm');
    await bitir();
    inc.commitMesajiAyarla('m');
    await inc.commit();
    await inc.kimlikKaydetVeDene('A', 'a@e');
    expect(commit).toHaveBeenCalledTimes(2);
    expect(inc.al()).toMatchObject({ commitMesaji: '', kimlikFormu: false, degisiklikler: [], eylemHatasi: null });
    expect(mesajlar).toEqual(['Committed.']);
  });

  it('needs staged files and a message that is not blank', async () => {
    const { inc, komutlar } = kur({ durum: vi.fn(() => Promise.resolve([g('a', 'yeni')])) });
    inc.projeSec('crm');
    await bitir();
    inc.commitMesajiAyarla('m');
    expect(inc.commitYapilabilir()).toBe(false);
    await inc.commit();
    expect(komutlar.commit).not.toHaveBeenCalled();
  });
});

describe('the settings the program leaves unapplied', () => {
  const notlar: GitAyarNotu[] = [
    { tur: 'imza', ad: 'commit.gpgsign' },
    { tur: 'kanca', ad: 'pre-commit' },
    { tur: 'suzgec', ad: 'lfs' },
  ];
  const METIN =
    'This repository asks git for commit signing (commit.gpgsign), the pre-commit hook, the clean filter "lfs". ' +
    'Tessaravondel does not run them: its commits here are made without them. Where they matter, commit with the git command line.';

  it('are named in the page\'s language, or not at all when there are none', () => {
    expect(ayarNotuMetni(notlar)).toBe(METIN);
    expect(ayarNotuMetni([])).toBeNull();
  });

  it('show a note when the project is chosen; once closed, neither the note nor a commit says them again', async () => {
    const ayarNotlari = vi.fn(() => Promise.resolve(notlar));
    const commit = vi.fn(() => Promise.resolve({ oid: 'abc', ayar_notlari: notlar }));
    const { inc, mesajlar } = kur({ ayarNotlari, commit, durum: vi.fn(() => Promise.resolve([g('a', 'yeni', true)])) });
    inc.projeSec('crm');
    await bitir();
    expect(ayarNotlari).toHaveBeenCalledWith('crm');
    expect(inc.al().ayarNotlari).toEqual(notlar);
    inc.ayarNotunuKapat();
    expect(inc.al().ayarNotlari).toEqual([]);
    inc.commitMesajiAyarla('m');
    await inc.commit();
    expect(mesajlar).toEqual(['Committed.']);
    // chosen again: already said for this project
    inc.projeSec('baska');
    await bitir();
    inc.projeSec('crm');
    await bitir();
    expect(inc.al().ayarNotlari).toEqual([]);
    expect(ayarNotlari).toHaveBeenCalledTimes(2);
  });

  it('are said by the first commit that the program made without them, and only by that one', async () => {
    const commit = vi.fn(() => Promise.resolve({ oid: 'abc', ayar_notlari: notlar.slice(1, 2) }));
    const { inc, mesajlar } = kur({ commit, durum: vi.fn(() => Promise.resolve([g('a', 'yeni', true)])) });
    inc.projeSec('crm');
    await bitir();
    expect(inc.al().ayarNotlari).toEqual([]);
    for (const m of ['bir', 'iki']) {
      inc.commitMesajiAyarla(m);
      await inc.commit();
    }
    expect(commit).toHaveBeenCalledTimes(2);
    const not = mesajlar.filter((m) => m.startsWith('This repository asks git for the pre-commit hook.'));
    expect(not).toHaveLength(1);
    expect(inc.al().ayarNotlari).toEqual(notlar.slice(1, 2));
  });

  it('of a project left before its answer came are not shown for another', async () => {
    const cevap = bekleyen<GitAyarNotu[]>();
    const ayarNotlari = vi.fn((p: string) => (p === 'crm' ? cevap.p : Promise.resolve([])));
    const { inc } = kur({ ayarNotlari });
    inc.projeSec('crm');
    inc.projeSec('baska');
    cevap.coz(notlar);
    await bitir();
    expect(inc.al()).toMatchObject({ proje: 'baska', ayarNotlari: [] });
  });
});

describe('focus and targets', () => {
  it('a focus re-reads the changes and the branch at most every 3 seconds', async () => {
    const { inc, komutlar, ilerlet } = kur();
    inc.projeSec('crm');
    await bitir();
    expect(komutlar.durum).toHaveBeenCalledTimes(1);
    ilerlet(2999);
    inc.odaklandi();
    expect(komutlar.durum).toHaveBeenCalledTimes(1);
    ilerlet(1);
    inc.odaklandi();
    inc.odaklandi();
    expect(komutlar.durum).toHaveBeenCalledTimes(2);
    expect(komutlar.dalBilgisi).toHaveBeenCalledTimes(2);
  });

  it('a target of another project switches to it and chooses the path once the changes list it', async () => {
    const { inc, komutlar } = kur({ durum: vi.fn((p: string) => Promise.resolve(p === 'hr' ? [g('HR/VIEW/V.sql', 'degisti')] : [])) });
    inc.projeSec('crm');
    await bitir();
    inc.hedefAc('hr', 'HR/VIEW/V.sql');
    await bitir();
    await bitir();
    expect(inc.al().proje).toBe('hr');
    expect(inc.al().secili?.yol).toBe('HR/VIEW/V.sql');
    expect(komutlar.diff).toHaveBeenCalledWith('hr', 'HR/VIEW/V.sql');
  });

  it('a revert of the chosen file drops the selection and reads the changes again', async () => {
    const durum = vi.fn().mockResolvedValueOnce([g('a', 'degisti')]).mockResolvedValue([]);
    const { inc, komutlar, mesajlar } = kur({ durum });
    inc.projeSec('crm');
    await bitir();
    await inc.dosyaSec('a');
    await inc.geriAl('a');
    expect(komutlar.geriAl).toHaveBeenCalledWith('crm', 'a');
    expect(inc.al().secili).toBeNull();
    expect(inc.al().degisiklikler).toEqual([]);
    expect(mesajlar).toEqual(['Reverted.']);
  });
});

describe('the remote actions of the git tab', () => {
  const ozet = (ileride: number | null, geride: number | null, fetch_hata: string | null = null): GitDurumOzeti => ({
    degisen_sayisi: 2,
    ileride,
    geride,
    fetch_hata,
  });

  it('are disabled without a remote, and Push also with nothing ahead and no fetch error', () => {
    const durumlar: [boolean, GitDurumOzeti | undefined, UzakDugmeleri][] = [
      [false, ozet(3, 0), { fetch: 'git.push-remote-yok', pull: 'git.push-remote-yok', push: 'git.push-remote-yok', commitPush: 'git.push-remote-yok' }],
      [true, ozet(0, 4), { fetch: null, pull: null, push: 'git.g1-push-yok', commitPush: null }],
      [true, ozet(null, null, 'git-e-ag:x'), { fetch: null, pull: null, push: null, commitPush: null }],
      [true, ozet(1, 0), { fetch: null, pull: null, push: null, commitPush: null }],
      [true, undefined, { fetch: null, pull: null, push: null, commitPush: null }],
    ];
    for (const [remote, o, beklenen] of durumlar) expect(uzakDugmeleri(remote, o), JSON.stringify(o)).toEqual(beklenen);
  });

  it('show in the top bar the fetch error, the commits ahead and behind, or an up-to-date fetch', () => {
    expect(ustbarUzakMetni(ozet(2, 1), false)).toBe('2 commit(s) not pushed, 1 commit(s) not pulled from remote.');
    expect(ustbarUzakMetni(ozet(0, 0), false)).toBeNull();
    expect(ustbarUzakMetni(ozet(0, 0), true)).toBe('Up to date');
    expect(ustbarUzakMetni(ozet(null, null, 'git-e-ag:failed to connect'), true)).toBe(
      'The remote repository could not be reached — check the network/VPN and the remote URL.',
    );
  });

  it('Fetch reports what the new summary found', async () => {
    const { inc, mesajlar, ozetSirasi } = kur();
    inc.projeSec('crm');
    await bitir();
    ozetSirasi.push(ozet(0, 1), ozet(0, 0), ozet(null, null, 'git-e-kimlik:the server rejected the credentials for https://h/d.git'));
    await inc.fetch();
    expect(mesajlar.at(-1)).toBe('0 ahead, 1 behind.');
    expect(inc.al().fetchGuncel).toBe(false);
    await inc.fetch();
    expect(mesajlar.at(-1)).toBe('Up to date');
    expect(inc.al().fetchGuncel).toBe(true);
    await inc.fetch();
    expect(mesajlar.at(-1)).toMatch(/^Fetch: Authentication was rejected/);
    expect(inc.al().fetchGuncel).toBe(false);
  });

  it('Pull tells a fast-forward from up to date, and a failed one is wrapped and offers nothing else', async () => {
    const pull = vi
      .fn()
      .mockResolvedValueOnce({ degisti: true, mesaj: 'fast-forward tamamlandı' })
      .mockResolvedValueOnce({ degisti: false, mesaj: 'zaten güncel' })
      .mockRejectedValueOnce('git-e-cakisma:1 conflict prevents checkout');
    const { inc, mesajlar, komutlar, tazele } = kur({ pull });
    inc.projeSec('crm');
    await bitir();
    await inc.pull();
    // the back end's own text of the result is Turkish: the English page says it in English
    expect(mesajlar.at(-1)).toBe('Pull complete: fast-forwarded to the remote branch.');
    await inc.pull();
    expect(mesajlar.at(-1)).toBe('Already up to date.');
    const okumalar = (komutlar.durum as ReturnType<typeof vi.fn>).mock.calls.length;
    await inc.pull();
    expect(inc.al().eylemHatasi?.metin).toBe('Pull failed: Your uncommitted changes would be overwritten — commit or discard them first, then try again.');
    // Every pull reads the changes and the summary again, a failed one too.
    expect((komutlar.durum as ReturnType<typeof vi.fn>).mock.calls.length).toBe(okumalar + 1);
    expect(tazele).toHaveBeenCalledTimes(4);
  });

  it('a push the remote refused for being behind offers Pull in the action error', async () => {
    const { inc } = kur({ push: vi.fn(() => Promise.reject('git-e-push-geride:refs/heads/main: fetch first')) });
    inc.projeSec('crm');
    await bitir();
    await inc.push();
    expect(inc.al().eylemHatasi).toMatchObject({ tur: 'push-geride', eylem: 'pull' });
    expect(inc.al().uzakSuruyor).toBeNull();
  });

  it('Commit & Push without an identity pushes once, after the one retry the identity form allows', async () => {
    const commit = vi
      .fn()
      .mockRejectedValueOnce('git kullanıcı adı/e-postası ayarlı değil (git config user.name/user.email)')
      .mockResolvedValue({ oid: 'abc', ayar_notlari: [] });
    const { inc, komutlar, mesajlar } = kur({ commit, durum: vi.fn(() => Promise.resolve([g('a', 'yeni', true)])) });
    inc.projeSec('crm');
    await bitir();
    inc.commitMesajiAyarla('  ilk  ');
    await inc.commitVePush();
    expect(inc.al().kimlikFormu).toBe(true);
    expect(komutlar.push).not.toHaveBeenCalled();
    await inc.kimlikKaydetVeDene(' Ali ', 'a@e');
    expect(komutlar.kimlikAyarla).toHaveBeenCalledWith('crm', 'Ali', 'a@e');
    expect(commit).toHaveBeenCalledTimes(2);
    expect(commit).toHaveBeenLastCalledWith('crm', ['a'], 'ilk');
    expect(komutlar.push).toHaveBeenCalledTimes(1);
    expect(mesajlar.at(-1)).toBe('Committed and pushed.');
    expect(inc.al().commitSuruyor).toBe(false);
  });
});
