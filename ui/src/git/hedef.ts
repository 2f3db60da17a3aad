// A request from another view to show a project's file in the git tab: the project, and a path
// or an object whose file is owner/type/name.sql. Kept here until the tab takes it, so a request
// made before the tab exists is not lost; the counter makes a repeated request count again.
import { objeDosyaYolu } from '../api/gitYolu';

export interface GitHedefi {
  proje: string;
  yol: string | null;
  sayac: number;
}

let son: GitHedefi | null = null;
let sayac = 0;
const dinleyiciler = new Set<() => void>();

export function gitHedefiIste(proje: string, hedef: { yol?: string | null; obje?: { owner: string; tip: string; ad: string } | null } = {}): void {
  const yol = hedef.yol ?? (hedef.obje ? objeDosyaYolu(hedef.obje) : null);
  son = { proje, yol, sayac: ++sayac };
  for (const f of dinleyiciler) f();
}

export const gitHedefi = (): GitHedefi | null => son;

export function gitHedefineAbone(f: () => void): () => void {
  dinleyiciler.add(f);
  return () => dinleyiciler.delete(f);
}
