import { describe, expect, it } from 'vitest';
import { afisProjesi, gitAfisMetni, type GitProjesi } from './gitAfisi';

const p = (ad: string, baglanti: string, nesneler: GitProjesi['tracked_objects']): GitProjesi => ({ ad, baglanti, tracked_objects: nesneler });

describe('the git banner of a source tab', () => {
  const projeler = [
    p('kapali', 'HR', [{ owner: 'HR', tip: 'PACKAGE', ad: 'P', etkin: false }]),
    p('baska', 'SCOTT', [{ owner: 'HR', tip: 'PACKAGE', ad: 'P' }]),
    p('crm', 'HR', [
      { owner: 'hr', tip: 'PACKAGE', ad: 'p', etkin: true },
      { owner: 'HR', tip: 'PACKAGE BODY', ad: 'Q' },
    ]),
  ];

  it('finds the project of the connection that tracks the object, enabled, names in any ASCII case, type exact', () => {
    const durumlar: [string | null, string, string, string, string | null][] = [
      ['HR', 'HR', 'PACKAGE', 'P', 'crm:hr/PACKAGE/p.sql'],
      ['HR', 'Hr', 'PACKAGE BODY', 'q', 'crm:HR/PACKAGE BODY/Q.sql'],
      ['HR', 'HR', 'package', 'P', null],
      ['HR', 'HR', 'PACKAGE BODY', 'P', null],
      ['SCOTT', 'HR', 'PACKAGE', 'P', 'baska:HR/PACKAGE/P.sql'],
      [null, 'HR', 'PACKAGE', 'P', null],
    ];
    for (const [baglanti, owner, tip, ad, beklenen] of durumlar) {
      const r = afisProjesi(projeler, baglanti, owner, tip, ad);
      expect(r ? `${r.proje.ad}:${r.yol}` : null, `${baglanti} ${owner} ${tip} ${ad}`).toBe(beklenen);
    }
    // Only ASCII letters fold: a dotless ı is not an i.
    expect(afisProjesi([p('t', 'HR', [{ owner: 'I', tip: 'VIEW', ad: 'V' }])], 'HR', 'ı', 'VIEW', 'V')).toBeNull();
  });

  it('says what it knows, the file’s own change first', () => {
    expect(gitAfisMetni('crm', 'degisti', { ileride: 2, geride: 0 })).toBe('This object has uncommitted changes in git project "crm" (Modified).');
    expect(gitAfisMetni('crm', null, { ileride: 2, geride: 1 })).toBe('2 commit(s) not pushed, 1 commit(s) not pulled from remote.');
    expect(gitAfisMetni('crm', null, { ileride: 0, geride: 0 })).toBeNull();
    expect(gitAfisMetni('crm', null, undefined)).toBeNull();
    // A known kind is its explanation; an unknown failure says the remote was out of reach.
    expect(gitAfisMetni('crm', null, { fetch_hata: 'git-e-ag:failed to connect to h' })).toBe(
      'The remote repository could not be reached — check the network/VPN and the remote URL.',
    );
    expect(gitAfisMetni('crm', null, { fetch_hata: 'something odd; class=Net (12)' })).toBe('Could not reach the remote server: something odd');
  });
});
