// Completion, parameter completion, signature help and hover for every `plsql` editor, answered
// from the local catalogue and the editor's own text. A lookup that fails contributes nothing:
// typing must never stop on an error of a helper.
import { tanimBul, type PaletSonucu } from '../api/komutlar';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { argumanKonumu, cagriBaglami, etkinImza, hizalama, imzaEtiketi, parametreSablonu } from './cagriCozumleme';
import { altProgramImzalari, cagriImzalari, kolonTipMetni, onbellekliKolonlar, onbellekliPalet, paketUyeleri } from './katalogServisleri';
import { niteleyici } from './kelimeler';
import { donguKaydiAlanlari, imlectekiTablolar, type Imza } from './metinCozumleme';
import { ANAHTAR_KELIMELER_BUYUK } from './plsqlDili';

export interface Konum {
  lineNumber: number;
  column: number;
}
export interface Kelime {
  word: string;
  startColumn: number;
  endColumn: number;
}
/** What the services read of an editor model; Monaco's models fit. */
export interface ServisModeli {
  getValue(): string;
  getOffsetAt(k: Konum): number;
  getLineContent(satir: number): string;
  getWordUntilPosition(k: Konum): Kelime;
  getWordAtPosition(k: Konum): Kelime | null;
}

export type OgeTuru = 'Module' | 'Struct' | 'Interface' | 'Function' | 'Method' | 'Reference' | 'Text' | 'Field' | 'Snippet';

export interface TamamlamaOgesi {
  label: string | { label: string; detail?: string; description?: string };
  tur: OgeTuru;
  insertText: string;
  snippet?: boolean;
  detail?: string;
  sortText?: string;
  filterText?: string;
  preselect?: boolean;
}
export interface TamamlamaSonucu {
  ogeler: TamamlamaOgesi[];
  eksik: boolean;
}
export interface ImzaYardimi {
  imzalar: { label: string; parameters: { label: [number, number] }[] }[];
  etkinImza: number;
  etkinParametre: number;
}
export interface HoverSonucu {
  parcalar: string[];
  kelime: Kelime;
}

const GRUP_SINIRI = 20;

function baglantisi(model: ServisModeli): string | null {
  return (model as unknown as { __baglanti?: string | null }).__baglanti ?? null;
}

const sira = (n: number, hane: number) => String(n).padStart(hane, '0');
const guvenli = <T>(s: Promise<T>, yedek: T): Promise<T> => s.catch(() => yedek);

export function objeTuru(tip: string): OgeTuru {
  switch (tip) {
    case 'PACKAGE':
    case 'PACKAGE BODY':
      return 'Module';
    case 'TABLE':
      return 'Struct';
    case 'VIEW':
      return 'Interface';
    case 'FUNCTION':
      return 'Function';
    case 'PROCEDURE':
      return 'Method';
    case 'SYNONYM':
      return 'Reference';
    default:
      return 'Text';
  }
}

function objeOgesi(r: PaletSonucu): TamamlamaOgesi {
  return { label: r.ad, tur: objeTuru(r.tip), insertText: r.ad, detail: `${r.owner} · ${objeTipiEtiketi(r.tip)}` };
}

function oncesiMetin(model: ServisModeli, k: Konum): string {
  return model.getValue().slice(0, model.getOffsetAt(k));
}

/** Members of the package `q`, each with its signatures when known. */
async function uyeOgeleri(model: ServisModeli, konum: Konum, kelime: Kelime, q: string, baglanti: string | null): Promise<TamamlamaOgesi[]> {
  const [uyeler, imzalar] = await Promise.all([
    guvenli(paketUyeleri(q, baglanti), [] as string[]),
    guvenli(altProgramImzalari(q, null, baglanti), [] as Imza[]),
  ]);
  const satir = model.getLineContent(konum.lineNumber);
  const tam = model.getWordAtPosition(konum);
  const sonrasi = satir.slice((tam?.endColumn ?? konum.column) - 1);
  const parantezVar = /^\s*\(/.test(sonrasi);
  const detay = cevir('editor.paket-uyesi', q);
  const ogeler: TamamlamaOgesi[] = [];
  for (const uye of uyeler) {
    const kendi = imzalar.filter((i) => i.ad.toUpperCase() === uye.toUpperCase());
    if (kendi.length === 0) {
      ogeler.push({ label: uye, tur: 'Method', insertText: uye, detail: detay });
      continue;
    }
    for (const imza of kendi) {
      const adlar = imza.parametreler.map((p) => p.ad);
      const etiketDetayi = adlar.length > 0 ? ` (${adlar.join(', ')})` : ` ${cevir('editor.parametresiz')}`;
      const oge: TamamlamaOgesi = {
        label: { label: uye, detail: etiketDetayi, ...(imza.donusTipi ? { description: imza.donusTipi } : {}) },
        tur: imza.tur === 'FUNCTION' ? 'Function' : 'Method',
        insertText: uye,
        filterText: uye,
        detail: detay,
      };
      if (adlar.length > 0 && !parantezVar) {
        const onek = hizalama(`${satir.slice(0, kelime.startColumn - 1)}${uye}(`);
        oge.insertText = `${uye}(${parametreSablonu(imza.parametreler, onek, true)}`;
        oge.snippet = true;
      }
      ogeler.push(oge);
    }
  }
  return ogeler;
}

/** Completion from the catalogue: record fields, a table's columns, objects and package members. */
export async function katalogTamamla(model: ServisModeli, konum: Konum): Promise<TamamlamaSonucu> {
  const kelime = model.getWordUntilPosition(konum);
  const satir = model.getLineContent(konum.lineNumber);
  const q = niteleyici(satir, kelime.startColumn - 1);
  const baglanti = baglantisi(model);
  const kelimeBuyuk = kelime.word.toUpperCase();

  if (q !== '') {
    const kayit = donguKaydiAlanlari(oncesiMetin(model, { lineNumber: konum.lineNumber, column: kelime.startColumn }), q);
    if (kayit && (kayit.alanlar.length > 0 || kayit.yildiz.length > 0)) {
      const adlar = [...kayit.alanlar];
      for (const y of kayit.yildiz) {
        const k = await onbellekliKolonlar(y.owner, y.tablo, baglanti);
        for (const satirK of k.kolonlar) {
          const ad = String(satirK.COLUMN_NAME ?? '');
          if (ad !== '' && !adlar.some((a) => a.toUpperCase() === ad.toUpperCase())) adlar.push(ad);
        }
      }
      if (adlar.length > 0) {
        const detay = cevir('editor.dongu-kaydi', q);
        return { ogeler: adlar.map((ad, i) => ({ label: ad, tur: 'Field', insertText: ad, detail: detay, sortText: sira(i, 4) })), eksik: true };
      }
    }

    let tablo = imlectekiTablolar(model, konum).find((r) => r.alias === q.toUpperCase()) as { owner?: string; tablo: string } | undefined;
    if (!tablo) {
      const adaylar = await guvenli(tanimBul(baglanti, q.toUpperCase()), []);
      const tablolu = adaylar.find((a) => a.tip === 'TABLE' || a.tip === 'VIEW' || a.tip === 'MATERIALIZED VIEW');
      if (tablolu && !adaylar.some((a) => a.tip.startsWith('PACKAGE'))) tablo = { owner: tablolu.owner, tablo: tablolu.ad };
    }
    if (tablo) {
      const k = await onbellekliKolonlar(tablo.owner, tablo.tablo, baglanti);
      if (k.kolonlar.length > 0) {
        const ad = k.tablo || tablo.tablo;
        return {
          ogeler: k.kolonlar.map((s, i) => {
            const kolon = String(s.COLUMN_NAME ?? '');
            return { label: kolon, tur: 'Field' as const, insertText: kolon, detail: `${kolonTipMetni(s)} · ${ad}`, sortText: sira(i, 4) };
          }),
          eksik: true,
        };
      }
    }

    const objeler: TamamlamaOgesi[] = [];
    if (kelime.word.length >= 2) {
      const qBuyuk = q.toUpperCase();
      const satirlar = await guvenli(onbellekliPalet(baglanti, kelime.word), []);
      for (const r of satirlar) {
        if (objeler.length >= GRUP_SINIRI) break;
        if (r.owner.toUpperCase() === qBuyuk && r.ad.toUpperCase().startsWith(kelimeBuyuk)) objeler.push(objeOgesi(r));
      }
    }
    return { ogeler: [...objeler, ...(await uyeOgeleri(model, konum, kelime, q, baglanti))], eksik: true };
  }

  if (kelime.word.length < 2) return { ogeler: [], eksik: false };
  // The word being typed is not yet a table of the statement ("FROM EM|" names no table EM):
  // looking its columns up cost a command on every key after FROM. The palette and the columns
  // of the statement's tables are asked at once, not one after the other.
  const tablolar = imlectekiTablolar(kelimesizModel(model, konum, kelime), konum).filter((r) => r.alias === r.tablo).slice(0, 4);
  const [satirlar, kolonListeleri] = await Promise.all([
    guvenli(onbellekliPalet(baglanti, kelime.word), []),
    Promise.all(tablolar.map((t) => onbellekliKolonlar(t.owner, t.tablo, baglanti))),
  ]);
  const objeler = satirlar.filter((r) => r.ad.toUpperCase().startsWith(kelimeBuyuk)).slice(0, GRUP_SINIRI).map(objeOgesi);
  const kolonlar: TamamlamaOgesi[] = [];
  tablolar.forEach((t, j) => {
    kolonListeleri[j].kolonlar.forEach((s, i) => {
      const kolon = String(s.COLUMN_NAME ?? '');
      if (kolon.toUpperCase().startsWith(kelimeBuyuk)) {
        kolonlar.push({ label: kolon, tur: 'Field', insertText: kolon, detail: `${kolonTipMetni(s)} · ${t.tablo}`, sortText: `0${sira(i, 4)}` });
      }
    });
  });
  return { ogeler: [...kolonlar.slice(0, GRUP_SINIRI), ...objeler], eksik: true };
}

/** The model with the word at the cursor cut out; the cursor stays where the word began. */
function kelimesizModel(model: ServisModeli, konum: Konum, kelime: Kelime): Pick<ServisModeli, 'getValue' | 'getOffsetAt'> {
  const bas = model.getOffsetAt({ lineNumber: konum.lineNumber, column: kelime.startColumn });
  const tam = model.getWordAtPosition(konum);
  const son = model.getOffsetAt({ lineNumber: konum.lineNumber, column: Math.max(tam?.endColumn ?? konum.column, konum.column) });
  const metin = model.getValue();
  const kesik = metin.slice(0, bas) + metin.slice(son);
  return { getValue: () => kesik, getOffsetAt: () => bas };
}

const CAGRI_ONCESI = /(?:([A-Za-z0-9_$#]+)\s*\.\s*)?([A-Za-z0-9_$#]+)\s*\($/;

/** After "(": one "fill in parameters" suggestion per signature of the call. */
export async function parametreTamamla(model: ServisModeli, konum: Konum): Promise<TamamlamaOgesi[]> {
  const satir = model.getLineContent(konum.lineNumber);
  const oncesi = satir.slice(0, konum.column - 1);
  const sonrasi = satir.slice(konum.column - 1);
  if (!oncesi.endsWith('(') || (sonrasi.trim() !== '' && !/^\s*\)/.test(sonrasi))) return [];
  const m = CAGRI_ONCESI.exec(oncesi);
  if (!m) return [];
  const q = m[1] ?? null;
  const ad = m[2];
  if (!q && ANAHTAR_KELIMELER_BUYUK.has(ad.toUpperCase())) return [];
  const imzalar = await cagriImzalari(q, ad, baglantisi(model));
  const kapat = !/^\s*\)/.test(sonrasi);
  const onek = hizalama(oncesi);
  return imzalar.map((imza, i) => ({
    label: { label: imza.parametreler.map((p) => p.ad).join(', '), description: cevir('editor.parametreleri-doldur') },
    tur: 'Snippet',
    insertText: parametreSablonu(imza.parametreler, onek, kapat),
    snippet: true,
    detail: imzaEtiketi(imza).metin,
    sortText: sira(i, 3),
    preselect: i === 0,
  }));
}

/** The signatures of the call around the cursor, with the argument being typed marked. */
export async function imzaYardimi(model: ServisModeli, konum: Konum): Promise<ImzaYardimi | undefined> {
  const baglam = cagriBaglami(oncesiMetin(model, konum));
  if (!baglam) return undefined;
  if (!baglam.niteleyici && ANAHTAR_KELIMELER_BUYUK.has(baglam.ad.toUpperCase())) return undefined;
  const imzalar = await cagriImzalari(baglam.niteleyici, baglam.ad, baglantisi(model));
  if (imzalar.length === 0) return undefined;
  const { imza, parametre } = etkinImza(imzalar, argumanKonumu(baglam.argumanlar));
  return {
    imzalar: imzalar.map((i) => {
      const e = imzaEtiketi(i);
      return { label: e.metin, parameters: e.araliklar.map((a) => ({ label: a })) };
    }),
    etkinImza: imza,
    etkinParametre: parametre,
  };
}

/** Markdown of catalogue text: every character markdown or HTML could read is escaped. */
export function mdKacis(s: string): string {
  return s.replace(/[\\`*_{}[\]()#+\-.!|<>~&:]/g, '\\$&');
}

const kalin = (s: string) => `**${mdKacis(s)}**`;
const kod = (s: string) => (s.includes('`') ? mdKacis(s) : `\`${s}\``);
const HOVER_KOLON_SINIRI = 12;

/** A description of the word under the mouse: a column, an alias's table, or a catalogue object. */
export async function hoverBul(model: ServisModeli, konum: Konum): Promise<HoverSonucu | undefined> {
  const kelime = model.getWordAtPosition(konum);
  if (!kelime) return undefined;
  const satir = model.getLineContent(konum.lineNumber);
  const q = niteleyici(satir, kelime.startColumn - 1);
  const baglanti = baglantisi(model);
  const refler = imlectekiTablolar(model, konum);
  const buyuk = kelime.word.toUpperCase();

  if (q !== '') {
    const ref = refler.find((r) => r.alias === q.toUpperCase());
    if (ref) {
      const k = await onbellekliKolonlar(ref.owner, ref.tablo, baglanti);
      const kolon = k.kolonlar.find((s) => String(s.COLUMN_NAME ?? '').toUpperCase() === buyuk);
      if (kolon) {
        const owner = k.owner || ref.owner || '';
        const yol = [owner, k.tablo || ref.tablo, String(kolon.COLUMN_NAME)].filter((p) => p !== '').join('.');
        return { parcalar: [kalin(yol), mdKacis(kolonTipMetni(kolon))], kelime };
      }
    }
  }

  const ref = refler.find((r) => r.alias === buyuk);
  if (ref) {
    const k = await onbellekliKolonlar(ref.owner, ref.tablo, baglanti);
    if (k.kolonlar.length > 0) {
      const owner = k.owner || ref.owner || '';
      const tablo = k.tablo || ref.tablo;
      let ilk = kalin(owner ? `${owner}.${tablo}` : tablo);
      if (ref.alias !== ref.tablo) ilk += ` · ${mdKacis(cevir('editor.hover-takma', kelime.word))}`;
      const satirlar = [`${mdKacis(cevir('editor.hover-kolonlar'))} (${k.kolonlar.length}):`];
      for (const s of k.kolonlar.slice(0, HOVER_KOLON_SINIRI)) satirlar.push(`- ${kod(String(s.COLUMN_NAME ?? ''))} — ${mdKacis(kolonTipMetni(s))}`);
      if (k.kolonlar.length > HOVER_KOLON_SINIRI) satirlar.push(mdKacis(cevir('editor.hover-devami', k.kolonlar.length - HOVER_KOLON_SINIRI)));
      return { parcalar: [ilk, satirlar.join('\n')], kelime };
    }
  }

  if (kelime.word.length < 3 || ANAHTAR_KELIMELER_BUYUK.has(buyuk)) return undefined;
  const adaylar = await guvenli(tanimBul(baglanti, buyuk), []);
  const ilk = adaylar[0];
  if (!ilk) return undefined;
  const parcalar = [`${kalin(`${ilk.owner}.${ilk.ad}`)} — ${mdKacis(objeTipiEtiketi(ilk.tip))}`];
  if (ilk.tip === 'TABLE' || ilk.tip === 'VIEW') {
    const k = await onbellekliKolonlar(ilk.owner, ilk.ad, baglanti);
    if (k.kolonlar.length > 0) parcalar.push(`${mdKacis(cevir('editor.hover-kolonlar'))}: ${k.kolonlar.length}`);
  }
  return { parcalar, kelime };
}
