import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';

type Modul = typeof import('./gitHatasi');
let m: Modul;
let cevir: (anahtar: string, ...a: unknown[]) => string;

async function yukle(dil: 'en' | 'tr') {
  vi.resetModules();
  vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil }) }));
  m = await import('./gitHatasi');
  cevir = (await import('../dil/cevir')).cevir;
}

beforeEach(() => yukle('en'));
afterEach(() => vi.unstubAllGlobals());

describe('gitHatasiniCoz', () => {
  it('turns every code and pattern into its kind, with the raw text as details', () => {
    const durumlar: [string, string | null, string][] = [
      ['git-e-kimlik:the server rejected the credentials for https://h/r', 'kimlik', 'git.hata-kimlik'],
      ["git-e-sir-yok:no password/token stored for user 'u'", 'sir-yok', 'git.hata-sir-yok'],
      ['git-e-ssh-algoritma:x; class=Ssh (23)', 'ssh-algoritma', 'git.hata-ssh-algoritma'],
      ['git-e-host-anahtari:x', 'host-anahtari', 'git.hata-host-anahtari'],
      ['git-e-ag:failed to connect; class=Net (12)', 'ag', 'git.hata-uzak-erisilemez'],
      ['git-e-uzak-depo-yok:x', 'uzak-depo-yok', 'git.hata-uzak-depo-yok'],
      ['git-e-push-red:refs/heads/main: hook declined', 'push-red', 'git.hata-push-red'],
      ['git-e-kilitli:x; class=Index (10); code=Locked (-14)', 'kilitli', 'git.hata-kilitli'],
      ['git-e-cakisma:x', 'cakisma', 'git.hata-cakisma'],
      ['failed to lock index.lock; class=Index (10)', 'kilitli', 'git.hata-kilitli'],
      ['1 conflict prevents checkout; class=Checkout (20)', 'cakisma', 'git.hata-cakisma'],
      ['unexpected http status code: 404; class=Http (34)', 'uzak-depo-yok', 'git.hata-uzak-depo-yok'],
      ['Connection refused; class=Os (2)', 'ag', 'git.hata-uzak-erisilemez'],
      ['x; class=Callback (26); code=Auth (-16)', 'kimlik', 'git.hata-kimlik'],
      ['x; class=Ssl (16); code=Certificate (-17)', 'host-anahtari', 'git.hata-host-anahtari'],
    ];
    for (const [metin, tur, anahtar] of durumlar) {
      const h = m.gitHatasiniCoz(metin);
      expect([metin, h.tur, h.metin]).toEqual([metin, tur, cevir(anahtar)]);
      expect(h.ayrinti).not.toMatch(/class=|code=/);
      expect(h.ayrinti).not.toBeNull();
    }
  });

  it('offers a pull for a push behind the remote', () => {
    const h = m.gitHatasiniCoz('git-e-push-geride:refs/heads/main: fetch first');
    expect(h).toEqual({ metin: cevir('git.hata-push-geride'), ayrinti: 'refs/heads/main: fetch first', tur: 'push-geride', eylem: 'pull' });
    expect(m.gitHatasiniCoz(new Error('cannot push non-fastforwardable reference; class=Reference (4)')).eylem).toBe('pull');
  });

  it('fills the arguments of the key, branch and folder texts', () => {
    expect(m.gitHatasiniCoz('git-e-anahtar-yok:/k/id_rsa').metin).toBe(cevir('git.hata-anahtar-yok', '/k/id_rsa'));
    expect(m.gitHatasiniCoz('git-e-anahtar-yok:').metin).toBe(cevir('git.hata-anahtar-yok', '—'));
    expect(m.gitHatasiniCoz('Unable to open private key file: /k/x; class=Ssh (23)').metin).toBe(cevir('git.hata-anahtar-yok', '/k/x'));
    expect(m.gitHatasiniCoz("git-e-dal-adi:the given reference name 'refs/heads/a b' is not valid").metin).toBe(cevir('git.hata-dal-adi', 'a b'));
    expect(m.gitHatasiniCoz("git-e-dal-var:failed to write reference 'refs/heads/x': a reference with that name already exists").metin).toBe(
      cevir('git.hata-dal-var', 'x'),
    );
    const k = m.gitHatasiniCoz('git-klasor-yok:/srv/a b');
    expect([k.tur, k.metin, k.ayrinti]).toEqual(['klasor-yok', cevir('git.hata-klasor-yok', '/srv/a b'), null]);
    expect(m.gitHatasiniCoz('git-depo-yok:/srv/x').metin).toBe(cevir('git.hata-depo-yok', '/srv/x'));
    expect(m.gitHatasiniCoz("failed to resolve path '/srv/y': No such file or directory; class=Os (2); code=NotFound (-3)").metin).toBe(
      cevir('git.hata-klasor-yok', '/srv/y'),
    );
    expect(m.gitHatasiniCoz("could not find repository at '/srv/z'; class=Repository (6); code=NotFound (-3)").metin).toBe(
      cevir('git.hata-depo-yok', '/srv/z'),
    );
  });

  it('names HEAD for an unborn branch without a name, and the branch when there is one', () => {
    expect(m.gitHatasiniCoz('reference is unborn; class=Reference (4); code=UnbornBranch (-9)').metin).toBe(cevir('git.hata-dal-bos', 'HEAD'));
    expect(m.gitHatasiniCoz('git-dal-bos:main').metin).toBe(cevir('git.hata-dal-bos', 'main'));
  });

  it('keeps unmarked texts as they are and calls a classified one unknown', () => {
    expect(m.gitHatasiniCoz('ORA-00942: table or view does not exist')).toMatchObject({ ayrinti: null, tur: null, eylem: null });
    const b = m.gitHatasiniCoz('something odd; class=Odb (9); code=Ambiguous (-5)');
    expect(b).toEqual({ metin: cevir('git.hata-bilinmeyen'), ayrinti: 'something odd', tur: null, eylem: null });
    expect(m.gitHatasiniCoz('git-e-bilinmez:x').tur).toBeNull();
  });

  it('recognises a closed connection in either language', async () => {
    for (const dil of ['en', 'tr'] as const) {
      await yukle(dil);
      for (const metin of [
        'not connected: HR (closed)',
        'bağlantı yok: HR (kapatıldı)',
        'not connected: HR ',
        'bağlantı yok: HR',
        "'HR' is not connected — nothing was run. Connect first.",
        "'HR' bağlantısı açık değil — sorgu koşmadı. Önce bağlan.",
      ]) {
        const h = m.gitHatasiniCoz(metin);
        expect([dil, metin, h.tur, h.metin]).toEqual([dil, metin, 'baglanti-kapali', cevir('git.hata-baglanti-kapali', 'HR')]);
      }
    }
  });

  it('appends the details in the detailed form', () => {
    const h = m.gitHatasiniCoz('git-e-kimlik:rejected');
    expect(m.gitHataAyrintili(h)).toBe(`${cevir('git.hata-kimlik')} ${cevir('git.hata-ayrinti-ek', 'rejected')}`);
    expect(m.gitHataAyrintili({ metin: 'x', ayrinti: null, tur: null, eylem: null })).toBe('x');
    expect(m.gitHataMetni('git-e-kimlik:rejected')).toBe(cevir('git.hata-kimlik'));
  });
});
