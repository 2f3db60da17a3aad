import { describe, expect, it } from 'vitest';
import { dalEylemi, gecistenSonra, type DalListeleri } from './dallar';
import { acikHttpMi } from './mantik';

describe('the branch row of the git settings window', () => {
  const l: DalListeleri = { aktif: 'main', dallar: ['dev', 'main'], uzak: ['ozellik/x', 'yarisan'] };

  it('does nothing for the active branch, switches to a local one and takes a remote-only one over', () => {
    expect(dalEylemi(l, 'main')).toBe('yok');
    expect(dalEylemi(l, 'dev')).toBe('degistir');
    expect(dalEylemi(l, 'ozellik/x')).toBe('uzaktan');
  });

  it('after taking a branch over, lists it as local and no longer as remote-only', () => {
    const okunan = { aktif: 'ozellik/x', dallar: ['dev', 'main', 'ozellik/x'], yalniz_uzak_dallar: [], fetch_hata: null };
    expect(gecistenSonra(l, okunan, 'ozellik/x')).toEqual({ aktif: 'ozellik/x', dallar: ['dev', 'main', 'ozellik/x'], uzak: ['yarisan'] });
  });
});

describe('the remote URL warning of the project form', () => {
  it('warns for plain http to any host but this machine', () => {
    const durumlar: [string, boolean][] = [
      ['http://git.example.com/d.git', true],
      ['HTTP://git.example.com/d', true],
      ['http://127.0.0.2:8080/d', true],
      ['http://u@127.0.0.1.example/d', true],
      ['http://127.0.0.1:9418/d.git', false],
      ['http://LocalHost/d', false],
      ['http://[::1]:80/d', false],
      ['https://git.example.com/d.git', false],
      ['git@h:d.git', false],
      ['', false],
    ];
    for (const [url, beklenen] of durumlar) expect(acikHttpMi(url), url).toBe(beklenen);
  });
});
