// The git commands' error texts as the user reads them: a code ("git-e-…:", "git-klasor-yok:"…)
// or a libgit2 text with its class and code parts becomes a short translated explanation with the
// raw text as details; a push the remote refused because it is ahead offers a pull.
import { cevir, metindenArgumanlar } from '../dil/cevir';
import { hataMetni } from './hataMetni';

export interface GitHatasi {
  metin: string;
  ayrinti: string | null;
  tur: string | null;
  eylem: 'pull' | null;
}

const SINIF_KOD = /;\s*class=\w+\s*\(-?\d+\)(?:;\s*code=\w+\s*\(-?\d+\))?/g;
const KOD_PARCASI = /;\s*code=\w+\s*\(-?\d+\)/g;
const SINIF_VAR = /; class=\w+ \(/;

const SABIT_TURLER: Record<string, string> = {
  kimlik: 'git.hata-kimlik',
  'sir-yok': 'git.hata-sir-yok',
  'ssh-algoritma': 'git.hata-ssh-algoritma',
  'host-anahtari': 'git.hata-host-anahtari',
  'uzak-depo-yok': 'git.hata-uzak-depo-yok',
  'push-geride': 'git.hata-push-geride',
  'push-red': 'git.hata-push-red',
  kilitli: 'git.hata-kilitli',
  cakisma: 'git.hata-cakisma',
  ag: 'git.hata-uzak-erisilemez',
};

const DESENLER: readonly [string, readonly RegExp[]][] = [
  ['push-geride', [/code=NotFastForward/i, /non-fastforwardable/i, /not present locally/i]],
  ['ssh-algoritma', [/hostkey preference/i, /requested method\(s\) are not currently supported/i, /unable to exchange encryption keys/i]],
  ['anahtar-yok', [/unable to open private key file/i]],
  [
    'kimlik',
    [
      /code=Auth\b/i,
      /authentication replays/i,
      /failed to authenticate ssh session/i,
      /username\/publickey combination invalid/i,
      /unable to extract public key/i,
      /authentication required/i,
      /failed to acquire username\/password/i,
      /status code: 401/i,
      /status code: 403/i,
    ],
  ],
  ['host-anahtari', [/code=Certificate/i, /invalid or unknown remote ssh hostkey/i, /hostkey mismatch/i]],
  ['dal-adi', [/the given reference name '[^']*' is not valid/i, /code=InvalidSpec/i]],
  ['dal-var', [/a reference with that name already exists/i, /code=Exists/i]],
  ['kilitli', [/code=Locked/i, /index\.lock/i]],
  ['cakisma', [/code=Conflict/i, /conflicts? prevents? checkout/i]],
  ['uzak-depo-yok', [/status code: 404/i, /repository not found/i, /does not appear to be a git repository/i]],
  [
    'ag',
    [
      /could not resolve host/i,
      /failed to resolve address/i,
      /server name or address could not be resolved/i,
      /failed to connect/i,
      /connection refused/i,
      /timed out/i,
      /network is unreachable/i,
      /failed to send request/i,
    ],
  ],
];

/** The text of a kind, its argument taken from s; null for a kind without one. */
function turMetni(tur: string, s: string): string | null {
  const sabit = SABIT_TURLER[tur];
  if (sabit) return cevir(sabit);
  if (tur === 'anahtar-yok') {
    const i = s.indexOf('private key file');
    const kalan = (i >= 0 ? s.slice(i + 'private key file'.length) : s).replace(/^:?\s*/, '').trim();
    return cevir('git.hata-anahtar-yok', kalan || '—');
  }
  const dal = /refs\/heads\/([^']*)'/.exec(s)?.[1] ?? /refs\/heads\/([^'\s]+)/.exec(s)?.[1] ?? null;
  if (tur === 'dal-adi') return cevir('git.hata-dal-adi', dal ?? '—');
  if (tur === 'dal-var') return cevir('git.hata-dal-var', dal ?? /'([^']*)'/.exec(s)?.[1] ?? '—');
  return null;
}

const sonuc = (metin: string, ayrinti: string | null, tur: string | null): GitHatasi => ({
  metin,
  ayrinti,
  tur,
  eylem: tur === 'push-geride' ? 'pull' : null,
});

export function gitHatasiniCoz(deger: unknown): GitHatasi {
  const e = hataMetni(deger);
  const t = e.replace(SINIF_KOD, '').replace(KOD_PARCASI, '').trim();

  const kodlu = /git-e-([a-z-]+):([\s\S]*)$/.exec(t);
  if (kodlu) {
    const kalan = kodlu[2].trim();
    const m = turMetni(kodlu[1], kalan);
    if (m !== null) return sonuc(m, kalan, kodlu[1]);
  }
  // what a side session's opening answers while the user is not connected reads the same way
  for (const anahtar of ['sidecar.baglanti-kapatildi', 'sidecar.baglanti-yok', 'ws.baglanti-kapali']) {
    const a = metindenArgumanlar(anahtar, t);
    if (a) return sonuc(cevir('git.hata-baglanti-kapali', a[0].trim()), null, 'baglanti-kapali');
  }
  const yol = /failed to resolve path '([^']*)'/.exec(t);
  if (yol && /No such file|NotFound|cannot find/i.test(e)) return sonuc(cevir('git.hata-klasor-yok', yol[1]), t, 'klasor-yok');
  const depo = /could not find repository at '([^']*)'/i.exec(t);
  if (depo) return sonuc(cevir('git.hata-depo-yok', depo[1]), t, 'depo-yok');
  const bos = /git-dal-bos:(\S+)/.exec(t) ?? /reference 'refs\/heads\/([^']*)' not found/i.exec(t);
  if (bos || /UnbornBranch/i.test(e)) return sonuc(cevir('git.hata-dal-bos', bos?.[1] ?? 'HEAD'), t, 'dal-bos');
  const klasor = /git-klasor-yok:([\s\S]+)$/.exec(t);
  if (klasor) return sonuc(cevir('git.hata-klasor-yok', klasor[1]), null, 'klasor-yok');
  const depoYok = /git-depo-yok:([\s\S]+)$/.exec(t);
  if (depoYok) return sonuc(cevir('git.hata-depo-yok', depoYok[1]), null, 'depo-yok');
  if (/current HEAD of a linked repository/i.test(t)) return sonuc(cevir('git.hata-worktree'), t, 'worktree');
  for (const [tur, desenler] of DESENLER) {
    if (desenler.some((d) => d.test(e))) return sonuc(turMetni(tur, t) ?? t, t, tur);
  }
  if (SINIF_VAR.test(e)) return sonuc(cevir('git.hata-bilinmeyen'), t, null);
  return sonuc(t, null, null);
}

export const gitHataMetni = (deger: unknown): string => gitHatasiniCoz(deger).metin;

export function gitHataAyrintili(h: GitHatasi): string {
  return h.ayrinti ? `${h.metin} ${cevir('git.hata-ayrinti-ek', h.ayrinti)}` : h.metin;
}

export interface GitHataKutusuOzellikleri {
  hata: GitHatasi;
  pull?: { calistir: () => void; suruyor: boolean };
  kapat?: () => void;
}

export function GitHataKutusu({ hata, pull, kapat }: GitHataKutusuOzellikleri) {
  return (
    <div className="git-hata-kutusu" role="alert" data-git-hata={hata.tur ?? ''}>
      <div className="git-hata-metni">{hata.metin}</div>
      {hata.ayrinti && (
        <details className="git-hata-ayrinti">
          <summary>{cevir('git.hata-ayrinti')}</summary>
          <pre>{hata.ayrinti}</pre>
        </details>
      )}
      {(hata.eylem === 'pull' && pull) || kapat ? (
        <div className="git-hata-eylemler">
          {hata.eylem === 'pull' && pull && (
            <button type="button" className="dugme" data-eylem="git-hata-pull" disabled={pull.suruyor} onClick={pull.calistir}>
              {cevir(pull.suruyor ? 'git.ayar-pull-ediliyor' : 'git.hata-pull-eylem')}
            </button>
          )}
          {kapat && (
            <button type="button" className="dugme" data-eylem="git-hata-kapat" onClick={kapat}>
              {cevir('git.hata-kapat')}
            </button>
          )}
        </div>
      ) : null}
    </div>
  );
}

/** The box as the function the shared pieces name it by. */
export const gitHataKutusu = (o: GitHataKutusuOzellikleri) => <GitHataKutusu {...o} />;
