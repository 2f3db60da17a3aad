// The UI's import layering, as data, and the two checks over it: no import points to a higher
// layer, and no two folders import each other, directly or around a longer loop.

/** From the bottom up; a folder may import its own layer and the layers below it. */
export const KATMANLAR: readonly { ad: string; klasorler: readonly string[] }[] = [
  { ad: 'platform köprüsü', klasorler: ['cerceve', 'api'] },
  { ad: 'ortak bileşenler', klasorler: ['ortak', 'dil', 'ayarlar', 'tema', 'tasarim', 'hata', 'surum'] },
  { ad: 'özellikler', klasorler: ['editor', 'kisayol', 'durum', 'baglanti', 'katalog', 'grid', 'worksheet', 'agac', 'derle', 'solpanel', 'isler', 'sekmeler', 'sema', 'describe', 'palet', 'kaynak', 'aktar', 'plan', 'tuning', 'export', 'git', 'eklentiler', 'dba', 'debug', 'izleme'] },
  { ad: 'pencereler', klasorler: ['ana', 'ayarlar-penceresi', 'baglantilar', 'export-penceresi', 'git-ayarlar', 'git-izlenen', 'hata-bildir'] },
  { ad: 'kabuk', klasorler: ['baslangic', 'main'] },
];

/** Helpers of the unit tests: only test files may import them. */
export const TEST_KLASORU = 'test';

export interface Ithal {
  kaynak: string;
  hedef: string;
}

export interface Ihlal {
  tur: 'yukari' | 'dongu' | 'bilinmeyen' | 'test';
  metin: string;
}

const ITHAL_KALIBI = /(?:\bfrom\s*|\bimport\s*\(\s*|^\s*import\s+)(['"])(\.{1,2}\/[^'"]+)\1/gm;

/** Relative import paths of one source text (static, re-exports, side effects, dynamic). */
export function ithalYollari(metin: string): string[] {
  return [...metin.matchAll(ITHAL_KALIBI)].map((m) => m[2]);
}

/** Joins a relative import onto the importing file's path; both relative to the source root. */
export function yolCoz(dosya: string, ithal: string): string {
  const parcalar = dosya.split('/').slice(0, -1);
  for (const p of ithal.split('/')) {
    if (p === '..') parcalar.pop();
    else if (p !== '.') parcalar.push(p);
  }
  return parcalar.join('/');
}

/** The folder a path belongs to; a file at the root is its own folder, named without extension. */
export function klasor(yol: string): string {
  const [ilk] = yol.split('/');
  return yol.includes('/') ? ilk : ilk.replace(/\.[^.]+$/, '');
}

export function testDosyasiMi(yol: string): boolean {
  return /\.test\.tsx?$/.test(yol);
}

function katmanNo(klasorAdi: string): number {
  return KATMANLAR.findIndex((k) => k.klasorler.includes(klasorAdi));
}

/** Every import that crosses folders, from the sources keyed by path under the source root. */
export function klasorlerArasi(kaynaklar: Readonly<Record<string, string>>): Ithal[] {
  const sonuc: Ithal[] = [];
  for (const [dosya, metin] of Object.entries(kaynaklar)) {
    for (const yol of ithalYollari(metin)) {
      const hedef = yolCoz(dosya, yol);
      if (klasor(hedef) !== klasor(dosya)) sonuc.push({ kaynak: dosya, hedef });
    }
  }
  return sonuc;
}

/** Folder loops of the graph: one strongly connected set of two or more folders each. */
function donguler(kenarlar: ReadonlyMap<string, ReadonlySet<string>>): string[][] {
  const dugumler = new Set([...kenarlar.keys(), ...[...kenarlar.values()].flatMap((s) => [...s])]);
  const sira = new Map<string, number>();
  const dusuk = new Map<string, number>();
  const yigin: string[] = [];
  const yiginda = new Set<string>();
  const bulunan: string[][] = [];
  let sayac = 0;
  const gez = (d: string) => {
    sira.set(d, sayac);
    dusuk.set(d, sayac++);
    yigin.push(d);
    yiginda.add(d);
    for (const k of kenarlar.get(d) ?? []) {
      if (!sira.has(k)) {
        gez(k);
        dusuk.set(d, Math.min(dusuk.get(d)!, dusuk.get(k)!));
      } else if (yiginda.has(k)) dusuk.set(d, Math.min(dusuk.get(d)!, sira.get(k)!));
    }
    if (dusuk.get(d) !== sira.get(d)) return;
    const kume: string[] = [];
    let u: string;
    do {
      u = yigin.pop()!;
      yiginda.delete(u);
      kume.push(u);
    } while (u !== d);
    if (kume.length > 1) bulunan.push(kume.sort());
  };
  for (const d of [...dugumler].sort()) if (!sira.has(d)) gez(d);
  return bulunan;
}

/** What breaks the layering, each with a line that names the files. */
export function katmanIhlalleri(kaynaklar: Readonly<Record<string, string>>): Ihlal[] {
  const ihlaller: Ihlal[] = [];
  const kenarlar = new Map<string, Set<string>>();
  for (const dosya of Object.keys(kaynaklar)) {
    const k = klasor(dosya);
    if (k !== TEST_KLASORU && katmanNo(k) < 0) ihlaller.push({ tur: 'bilinmeyen', metin: `${dosya}: "${k}" hiçbir katmanda değil` });
  }
  for (const { kaynak, hedef } of klasorlerArasi(kaynaklar)) {
    const kk = klasor(kaynak);
    const hk = klasor(hedef);
    if (hk === TEST_KLASORU) {
      if (!testDosyasiMi(kaynak) && kk !== TEST_KLASORU) ihlaller.push({ tur: 'test', metin: `${kaynak} → ${hedef}: test yardımcısı` });
      continue;
    }
    const ka = katmanNo(kk);
    const ha = katmanNo(hk);
    if (kk !== TEST_KLASORU && ka >= 0 && ha > ka) {
      ihlaller.push({ tur: 'yukari', metin: `${kaynak} → ${hedef}: ${KATMANLAR[ka].ad} → ${KATMANLAR[ha].ad}` });
    }
    if (kk === TEST_KLASORU || testDosyasiMi(kaynak)) continue;
    if (!kenarlar.has(kk)) kenarlar.set(kk, new Set());
    kenarlar.get(kk)!.add(hk);
  }
  for (const kume of donguler(kenarlar)) ihlaller.push({ tur: 'dongu', metin: `klasör döngüsü: ${kume.join(' ↔ ')}` });
  return ihlaller;
}
