export function IkincilYok({ etiket }: { etiket: string }) {
  return (
    <main className="ikincil-yok">
      <p>
        The view “{etiket}” is not available in this version.
      </p>
    </main>
  );
}
