// A small PDF 1.4 writer for tables of text: A4 portrait, the two standard Helvetica fonts, so
// nothing is embedded. Every character written is one byte (WinAnsi), so offsets are lengths.
export const SAYFA_G = 595.28;
export const SAYFA_Y = 841.89;
export const KENAR = 36;
export const SATIR_ARALIGI = 14;

interface Yazi {
  x: number;
  y: number;
  metin: string;
  boy: number;
  kalin: boolean;
}

const HARF_CEVIR: Record<string, string> = { ğ: 'g', Ğ: 'G', ı: 'i', İ: 'I', ş: 's', Ş: 'S' };

/** Turkish letters Latin-1 lacks become their plain forms; anything else above 255 a "?". */
export function pdfMetni(m: string): string {
  let s = '';
  for (const c of m) {
    const h = HARF_CEVIR[c] ?? c;
    s += h.codePointAt(0)! <= 255 ? h : '?';
  }
  return s;
}

function kes(m: string, sinir: number): string {
  const k = [...m];
  return k.length > sinir ? k.slice(0, Math.max(1, sinir - 2)).join('') + '..' : m;
}

function kacis(m: string): string {
  return m.replace(/[\\()]/g, (c) => `\\${c}`);
}

function bayt(m: string): Uint8Array {
  const b = new Uint8Array(m.length);
  for (let i = 0; i < m.length; i++) b[i] = m.charCodeAt(i);
  return b;
}

export function pdfOlustur(baslik: string, basliklar: readonly string[], satirlar: readonly (readonly string[])[], altBaslik: string, bosMetni = '(no rows)'): Uint8Array {
  const kolonSayisi = Math.max(1, basliklar.length);
  const kolonG = (SAYFA_G - 2 * KENAR) / kolonSayisi;
  const sinir = Math.max(4, Math.floor(kolonG / 4.4));
  const hucre = (m: string) => kes(pdfMetni(m), sinir);
  const sayfalar: Yazi[][] = [];
  let sayfa: Yazi[] = [];
  let y = 0;
  const baslikSatiri = () => {
    basliklar.forEach((b, i) => sayfa.push({ x: KENAR + i * kolonG, y, metin: hucre(b), boy: 9, kalin: true }));
    y -= SATIR_ARALIGI;
  };
  sayfa.push({ x: KENAR, y: 805.89, metin: kes(pdfMetni(baslik), 90), boy: 16, kalin: true });
  sayfa.push({ x: KENAR, y: 787.89, metin: pdfMetni(altBaslik), boy: 9, kalin: false });
  y = 765.89;
  baslikSatiri();
  const yazilacak = satirlar.length > 0 ? satirlar : [[bosMetni]];
  for (const s of yazilacak) {
    if (y < KENAR + SATIR_ARALIGI) {
      sayfalar.push(sayfa);
      sayfa = [];
      y = SAYFA_Y - KENAR;
      baslikSatiri();
    }
    s.forEach((m, i) => sayfa.push({ x: KENAR + i * kolonG, y, metin: hucre(m), boy: 8, kalin: false }));
    y -= SATIR_ARALIGI;
  }
  sayfalar.push(sayfa);

  const nesneler: string[] = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Kids [${sayfalar.map((_, k) => `${5 + 2 * k} 0 R`).join(' ')}] /Count ${sayfalar.length} >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>',
  ];
  sayfalar.forEach((yazilar, k) => {
    nesneler.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${SAYFA_G} ${SAYFA_Y}] /Resources << /Font << /F1 3 0 R /F1B 4 0 R >> >> /Contents ${6 + 2 * k} 0 R >>`,
    );
    const icerik = yazilar
      .map((t) => `BT\n/${t.kalin ? 'F1B' : 'F1'} ${t.boy} Tf\n${t.x.toFixed(2)} ${t.y.toFixed(2)} Td\n(${kacis(t.metin)}) Tj\nET`)
      .join('\n');
    nesneler.push(`<< /Length ${icerik.length} >>\nstream\n${icerik}\nendstream`);
  });
  let belge = '%PDF-1.4\n';
  const yerler: number[] = [];
  nesneler.forEach((n, i) => {
    yerler.push(belge.length);
    belge += `${i + 1} 0 obj\n${n}\nendobj\n`;
  });
  const xref = belge.length;
  belge += `xref\n0 ${nesneler.length + 1}\n0000000000 65535 f \n`;
  for (const o of yerler) belge += `${String(o).padStart(10, '0')} 00000 n \n`;
  belge += `trailer\n<< /Size ${nesneler.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF`;
  return bayt(belge);
}
