import { describe, expect, it } from 'vitest';
import { commitPushTeklifi, GitBildirimleri, kartYollari, otomatikMetni, yukuOku, type GitOtomatikSonucu, type Zamanlayici } from './bildirimler';

/** A clock the test moves: timers fire when their time is passed. */
function sahteSaat() {
  let simdi = 0;
  let sira = 0;
  const bekleyen = new Map<number, { t: number; f: () => void }>();
  const z: Zamanlayici = {
    kur: (ms, f) => {
      bekleyen.set(++sira, { t: simdi + ms, f });
      return sira;
    },
    iptal: (k) => void bekleyen.delete(k as number),
  };
  const ilerlet = (ms: number) => {
    simdi += ms;
    for (const [k, v] of [...bekleyen]) if (v.t <= simdi) (bekleyen.delete(k), v.f());
  };
  return { z, ilerlet };
}

const oto = (p: Partial<GitOtomatikSonucu>): GitOtomatikSonucu => ({ stage_edilen: [], commit: null, push_edildi: false, hata_asama: null, hata: null, ...p });
const yuk = (proje: string, adlar: string[], bildirim = true, otomatik: GitOtomatikSonucu | null = null) =>
  yukuOku({ proje_id: proje, degisen_objeler: adlar.map((ad) => ({ owner: 'HR', tip: 'PACKAGE', ad })), toplam_sayi: adlar.length, bildirim, otomatik })!;

describe('the git change notices', () => {
  it('word every automatic result', () => {
    const durumlar: [GitOtomatikSonucu, string][] = [
      [oto({ stage_edilen: ['a', 'b'] }), 'Staged automatically (2 file(s)).'],
      [oto({ stage_edilen: ['a'], commit: '0123456789abcdef0123456789abcdef01234567' }), 'Committed automatically (0123456).'],
      [oto({ commit: 'fedcba9876543210fedcba9876543210fedcba98', push_edildi: true }), 'Committed and pushed automatically (fedcba9).'],
      [oto({ hata_asama: 'commit', hata: 'baska-staged:3' }), '3 other file(s) were staged by hand, so the automatic commit was skipped to avoid including them. Check the Git tab.'],
      [oto({ hata_asama: 'push', hata: 'remote-yok' }), 'The project has no remote URL, so the automatic push was skipped.'],
      [
        oto({ hata_asama: 'push', hata: 'git-e-push-geride:refs/heads/main: fetch first' }),
        "Automatic push failed: Push rejected: the remote has commits you don't have. Pull first, then push again. (Details: refs/heads/main: fetch first) The commit stays local; push it from the Git tab.",
      ],
      [oto({ hata_asama: 'stage', hata: 'disk dolu' }), 'Automatic stage failed: disk dolu'],
    ];
    for (const [o, beklenen] of durumlar) expect(otomatikMetni(o), JSON.stringify(o)).toBe(beklenen);
  });

  it('merge the events of one project into one card that stays 10 s after the last one', () => {
    const { z, ilerlet } = sahteSaat();
    const b = new GitBildirimleri(z, () => undefined);
    b.olay(yuk('crm', ['A', 'B']));
    ilerlet(9000);
    b.olay(yuk('crm', ['B', 'C']));
    b.olay(yuk('diger', ['X']));
    expect(b.al().map((k) => `${k.proje}:${k.objeler.map((o) => o.ad).join(',')}`)).toEqual(['crm:A,B,C', 'diger:X']);
    ilerlet(9999);
    expect(b.al()).toHaveLength(2);
    ilerlet(1);
    expect(b.al()).toEqual([]);
  });

  it('keep an error card until dismissed, and a later success does not hide the error', () => {
    const { z, ilerlet } = sahteSaat();
    const mesajlar: string[] = [];
    const b = new GitBildirimleri(z, (m) => mesajlar.push(m));
    b.olay(yuk('crm', ['A'], false, oto({ hata_asama: 'push', hata: 'remote-yok' })));
    b.olay(yuk('crm', ['B'], true, oto({ stage_edilen: ['x'] })));
    ilerlet(60_000);
    expect(b.al()).toHaveLength(1);
    expect(b.al()[0]).toMatchObject({ hatali: true, sonucMetni: 'The project has no remote URL, so the automatic push was skipped.' });
    expect(b.al()[0].objeler.map((o) => o.ad)).toEqual(['A', 'B']);
    expect(mesajlar).toEqual(['Git (crm): The project has no remote URL, so the automatic push was skipped.', 'Git (crm): Staged automatically (1 file(s)).']);
    b.kapat('crm');
    expect(b.al()).toEqual([]);
  });

  it('show no card when the project asks for none and nothing failed', () => {
    const { z } = sahteSaat();
    const b = new GitBildirimleri(z, () => undefined);
    b.olay(yuk('crm', ['A'], false, oto({ stage_edilen: ['a'] })));
    b.olay(yuk('crm', ['A'], false));
    expect(b.al()).toEqual([]);
    expect(yukuOku({ proje_id: 1, degisen_objeler: [] })).toBeNull();
    expect(yukuOku('x')).toBeNull();
  });

  it('offer Commit & Push only for a project that commits and pushes itself, with the card’s own files', () => {
    const { z } = sahteSaat();
    const b = new GitBildirimleri(z, () => undefined);
    b.olay(yuk('crm', ['A', 'B']));
    const kart = b.al()[0];
    expect(commitPushTeklifi(kart, { otomatik_commit: true, otomatik_push: true })).toBe(true);
    expect(commitPushTeklifi(kart, { otomatik_commit: true, otomatik_push: false })).toBe(false);
    expect(kartYollari(kart, ['HR/PACKAGE/A.sql', 'HR/PACKAGE/Z.sql', 'elle.txt', 'HR/PACKAGE/B.sql'])).toEqual(['HR/PACKAGE/A.sql', 'HR/PACKAGE/B.sql']);
  });
});
