// The git tab's frame: the project selector and, without projects, the way to the settings
// window. The review of the selected project's changes fills the frame.
import { useState } from 'react';
import { ekPencereAc } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { cevir } from '../dil/cevir';
import { useGitProjeleri } from './projeler';
import './git.css';

export interface GitSekmesiOzellikleri {
  aktifBaglanti: string | null;
}

export function GitSekmesi({ aktifBaglanti }: GitSekmesiOzellikleri) {
  const { liste, hata } = useGitProjeleri();
  const [secili, seciliAyarla] = useState<string | null>(null);
  const proje = liste?.find((p) => p.ad === secili) ?? liste?.[0] ?? null;

  // The settings window, closed on another project than it was opened for, hands that one over.
  useOlay<unknown>('ga-kapandi', (ad) => typeof ad === 'string' && seciliAyarla(ad));

  const ayarlaraGit = () =>
    void ekPencereAc('git-ayarlar', { baslangicProje: proje?.ad ?? null, aktifBaglanti }).catch(() => undefined);

  if (liste === null) return <div className="git-sekme" data-git-sekme="yukleniyor" />;
  if (liste.length === 0) {
    return (
      <div className="git-sekme git-sekme-bos" data-git-sekme="bos">
        <h2>{cevir('git.bos-baslik')}</h2>
        <p>{cevir('git.bos-metin')}</p>
        {hata && <p className="git-sekme-hata">{hata}</p>}
        <button type="button" className="dugme birincil" data-eylem="git-ayarlara-git" onClick={ayarlaraGit}>
          {cevir('git.ayarlara-git')}
        </button>
      </div>
    );
  }
  return (
    <div className="git-sekme" data-git-sekme="projeli">
      <div className="git-sekme-ustbar">
        <label>
          {cevir('git.proje-sec')}{' '}
          <select data-alan="git-proje" value={proje?.ad ?? ''} onChange={(e) => seciliAyarla(e.target.value)}>
            {liste.map((p) => (
              <option key={p.ad} value={p.ad}>
                {p.ad}
              </option>
            ))}
          </select>
        </label>
        {proje && <span data-deger="git-baglanti">{cevir('git.ustbar-baglanti', proje.baglanti || '—')}</span>}
        <button type="button" className="dugme" data-eylem="git-ayarlara-git" onClick={ayarlaraGit}>
          {cevir('git.ayarlara-git')}
        </button>
      </div>
    </div>
  );
}
