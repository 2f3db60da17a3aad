import { describe, expect, it } from 'vitest';
import type { GitProje } from '../api/komutlar';
import { alanDegistir, alanHatalari, bosProjeFormu, formuProjeye, klasorSorusu, pollOku, projedenForm } from './mantik';

const proje = (p: Partial<GitProje> = {}): GitProje => ({
  ad: 'crm',
  baglanti: 'HR',
  klasor_yolu: '/srv/crm',
  remote_url: null,
  owner_listesi: ['HR'],
  auth: { yontem: 'credential_helper' },
  tracked_objects: [],
  otomatik_senkron: true,
  bildirim: true,
  otomatik_stage: false,
  otomatik_commit: true,
  otomatik_push: true,
  ddl_poll_araligi_dk: null,
  surum: 2,
  ...p,
});

describe('the git project form', () => {
  it('shows commit and push off when stage is off, and saves them off', () => {
    const f = projedenForm(proje());
    expect([f.otomatikStage, f.otomatikCommit, f.otomatikPush]).toEqual([false, false, false]);
    const p = formuProjeye(f, proje());
    expect([p.otomatik_stage, p.otomatik_commit, p.otomatik_push]).toEqual([false, false, false]);
    const acik = projedenForm(proje({ otomatik_stage: true }));
    expect([acik.otomatikCommit, acik.otomatikPush]).toEqual([true, true]);
  });

  it('unticks commit and push with stage, and push with commit', () => {
    let f = { ...bosProjeFormu(null), otomatikStage: true, otomatikCommit: true, otomatikPush: true };
    f = alanDegistir(f, 'otomatikCommit', false);
    expect([f.otomatikStage, f.otomatikCommit, f.otomatikPush]).toEqual([true, false, false]);
    f = alanDegistir({ ...f, otomatikCommit: true, otomatikPush: true }, 'otomatikStage', false);
    expect([f.otomatikStage, f.otomatikCommit, f.otomatikPush]).toEqual([false, false, false]);
  });

  it('reads the poll interval as a number above 0 or none', () => {
    expect(['', '  ', '0', '-3', 'x', '5', ' 7 '].map(pollOku)).toEqual([null, null, null, null, null, 5, 7]);
  });

  it('sends trimmed texts, the method by its members and the edited lists', () => {
    const duzenlenen = proje({ tracked_objects: [{ owner: 'HR', tip: 'T', ad: 'A', repo_yolu: 'r', son_bilinen_db_hash: null, son_bilinen_git_hash: null, last_ddl_time: null, etkin: true }] });
    const f = {
      ...projedenForm(duzenlenen),
      klasorYolu: ' /srv/x ',
      remoteUrl: '  ',
      authYontem: 'ssh_anahtar_dosyasi' as const,
      kullanici: ' git ',
      ozelAnahtarYolu: ' /k/id ',
      genelAnahtarYolu: ' ',
      sir: ' gizli ',
    };
    const p = formuProjeye(f, duzenlenen);
    expect(p).toMatchObject({ klasor_yolu: '/srv/x', remote_url: null, surum: 2, owner_listesi: ['HR'], tracked_objects: duzenlenen.tracked_objects });
    expect(p.auth).toEqual({ yontem: 'ssh_anahtar_dosyasi', kullanici: 'git', ozel_anahtar_yolu: '/k/id', genel_anahtar_yolu: null });
    expect(JSON.stringify(p)).not.toContain('gizli');
    expect(formuProjeye({ ...f, authYontem: 'https_kullanici_sifre' }, null)).toMatchObject({ auth: { yontem: 'https_kullanici_sifre', kullanici: 'git' }, owner_listesi: [], tracked_objects: [] });
    expect(formuProjeye({ ...f, authYontem: 'credential_helper' }, null).auth).toEqual({ yontem: 'credential_helper' });
  });

  it('asks for the required fields by method', () => {
    expect(alanHatalari({ ...bosProjeFormu(null), ad: ' ' })).toEqual({ ad: 'git.form-hata-zorunlu', baglanti: 'git.form-hata-zorunlu', klasorYolu: 'git.form-hata-zorunlu' });
    const tamam = { ...bosProjeFormu('HR'), ad: 'a', klasorYolu: '/x' };
    expect(alanHatalari(tamam)).toEqual({});
    expect(alanHatalari({ ...tamam, authYontem: 'ssh_agent' })).toEqual({ kullanici: 'git.form-hata-kullanici' });
    expect(alanHatalari({ ...tamam, authYontem: 'ssh_anahtar_dosyasi', kullanici: 'g' })).toEqual({ ozelAnahtarYolu: 'git.form-hata-anahtar' });
  });

  it('turns the two folder texts into their question, with the path at the end', () => {
    expect(klasorSorusu('git-klasor-yok:/a b')).toEqual({ anahtar: 'git.klasor-yok-soru', yol: '/a b' });
    expect(klasorSorusu('Error: git-depo-yok:/x')).toEqual({ anahtar: 'git.depo-yok-soru', yol: '/x' });
    expect(klasorSorusu('proje adı ve klasör yolu zorunlu')).toBeNull();
  });
});
