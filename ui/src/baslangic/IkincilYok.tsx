import { cevir } from '../dil/cevir';

/** A window whose view this version does not have yet. */
export function IkincilYok({ etiket }: { etiket: string }) {
  return (
    <main className="ikincil-yok">
      <p>{cevir('uygulama.gorunum-yok', etiket)}</p>
    </main>
  );
}
