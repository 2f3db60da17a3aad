import { cevir } from '../dil/cevir';

/** A window whose view this version does not have yet, under the window's name. */
export function IkincilYok({ ad }: { ad: string }) {
  return (
    <main className="ikincil-yok">
      <p>{cevir('uygulama.gorunum-yok', ad)}</p>
    </main>
  );
}
