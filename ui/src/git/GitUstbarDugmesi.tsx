// The main window's top-bar Git button: the changed files of the active connection's projects
// (all projects when none is active), their names and counts in the tooltip; it opens the git tab.
import type { GitProje } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayilanProjeler, ustbarOzeti, type GitOzetleri } from './ozetler';

export function GitUstbarDugmesi({
  liste,
  ozetler,
  aktifBaglanti,
  ac,
}: {
  liste: readonly GitProje[];
  ozetler: GitOzetleri;
  aktifBaglanti: string | null;
  ac: () => void;
}) {
  const { toplam, ipucu } = ustbarOzeti(sayilanProjeler(liste, aktifBaglanti), ozetler);
  return (
    <button type="button" className="dugme kucuk git-ustbar-dugmesi" data-eylem="git-ustbar" data-git-toplam={toplam} title={ipucu || undefined} onClick={ac}>
      {cevir('git.ustbar-git')}
      {toplam > 0 && <span className="git-ustbar-sayi">{toplam}</span>}
    </button>
  );
}
