// A Storage of the browser kind, for tests that run without a page.
export function depoOlustur(ilk: Record<string, string> = {}): Storage {
  const veri = new Map(Object.entries(ilk));
  return {
    get length() {
      return veri.size;
    },
    clear: () => veri.clear(),
    getItem: (k) => veri.get(k) ?? null,
    key: (i) => [...veri.keys()][i] ?? null,
    removeItem: (k) => void veri.delete(k),
    setItem: (k, v) => void veri.set(k, String(v)),
  };
}
