// Which view a window shows, decided from its label.

export type Gorunum =
  | { tur: 'ana' }
  | { tur: 'ikincil'; etiket: string };

const IKINCIL_ETIKETLER = new Set(['export', 'baglantilar', 'ayarlar', 'git-ayarlar', 'git-izlenen', 'hata-bildir']);
const AYRIK_WS = /^ws-\d+$/;

/** Secondary windows by their label; "main", unknown labels and none show the main view. */
export function gorunumSec(etiket: string | null): Gorunum {
  if (etiket !== null && (IKINCIL_ETIKETLER.has(etiket) || AYRIK_WS.test(etiket))) {
    return { tur: 'ikincil', etiket };
  }
  return { tur: 'ana' };
}

/**
 * The window label: the framework's wins; the query parameter `pencere` is
 * read only when the framework gives none.
 */
export function etiketSec(cerceveEtiketi: string | null, adresSorgusu: string): string | null {
  if (cerceveEtiketi) return cerceveEtiketi;
  return new URLSearchParams(adresSorgusu).get('pencere');
}
