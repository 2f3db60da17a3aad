// The CSV reader of the data import: guesses the delimiter from the first lines, then reads
// quoted fields the way spreadsheet programs write them. It never fails: whatever the text, it
// becomes rows of cell texts.

const ADAYLAR = [';', ',', '\t'] as const;

/** Occurrences of `ayirac` outside double quotes; every quote switches inside and outside. */
function disaridakiSayi(satir: string, ayirac: string): number {
  let icerde = false;
  let sayi = 0;
  for (const k of satir) {
    if (k === '"') icerde = !icerde;
    else if (!icerde && k === ayirac) sayi++;
  }
  return sayi;
}

/** The delimiter of the text: the candidate that splits the first ten lines most evenly. */
export function ayiracBul(metin: string): string {
  const satirlar = metin
    .split('\n', 10)
    .map((s) => (s.endsWith('\r') ? s.slice(0, -1) : s))
    .filter((s) => s.trim() !== '');
  let enIyi = ',';
  let enIyiSkor = -1;
  for (const aday of ADAYLAR) {
    if (satirlar.length === 0) continue;
    const sayilar = satirlar.map((s) => disaridakiSayi(s, aday));
    if (sayilar[0] === 0) continue;
    const hepsiAyni = sayilar.every((n) => n === sayilar[0]);
    const skor = hepsiAyni ? sayilar[0] * 2 : Math.min(...sayilar);
    if (skor > enIyiSkor) {
      enIyi = aday;
      enIyiSkor = skor;
    }
  }
  return enIyi;
}

function bosSatirMi(satir: readonly string[]): boolean {
  return satir.every((h) => h === '');
}

/** Rows of cell texts; rows may differ in length. */
export function csvOku(girdi: string): string[][] {
  const metin = girdi.charCodeAt(0) === 0xfeff ? girdi.slice(1) : girdi;
  const ayirac = ayiracBul(metin);
  const satirlar: string[][] = [];
  let satir: string[] = [];
  let alan = '';
  let alanVar = false;
  let icerde = false;
  const n = metin.length;
  for (let i = 0; i < n; i++) {
    const k = metin[i];
    if (icerde) {
      if (k === '"') {
        if (metin[i + 1] === '"') {
          alan += '"';
          i++;
        } else icerde = false;
      } else alan += k;
      continue;
    }
    if (k === '"' && alan.trim() === '') {
      icerde = true;
      alanVar = true;
    } else if (k === ayirac) {
      satir.push(alan);
      alan = '';
      alanVar = true;
    } else if (k === '\n' || k === '\r') {
      if (k === '\r' && metin[i + 1] === '\n') i++;
      satir.push(alan);
      satirlar.push(satir);
      satir = [];
      alan = '';
      alanVar = false;
    } else {
      alan += k;
      alanVar = true;
    }
  }
  if (alanVar || satir.length > 0) {
    satir.push(alan);
    satirlar.push(satir);
  }
  while (satirlar.length > 0 && bosSatirMi(satirlar[satirlar.length - 1])) satirlar.pop();
  return satirlar;
}
