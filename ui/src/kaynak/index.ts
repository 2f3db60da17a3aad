// Opening source tabs, and the test blocks that the tree and the worksheets ask for.
import { kaynakGetir, tanimBul } from '../api/komutlar';
import { etkinDil } from '../ayarlar/etkinDil';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { editorMetniCevirici } from '../editor/editorMetinleri';
import { testBloguOlustur } from '../editor/testBlogu';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { hataMetni } from '../hata/hataMetni';
import { DDL_TIPLERI, NORMAL_TIPLER, modu, sekmeBasligi, sekmeKimligi, taslakAnahtari, taslakSil, type Depo, type KaynakGirdisi } from './kaynakMantigi';

// The tab's view itself is loaded on demand (ana/kaynakSekmeleri.tsx): only its types are here.
export type { DerlemeBaglami, KaynakSekmesiOzellikleri } from './KaynakSekmesi';
export { sekmeKimligi, type KaynakGirdisi } from './kaynakMantigi';

/** The tab record a source tab is, in the shape the tab host keeps. */
export interface KaynakSekmeKaydi {
  id: string;
  baslik: string;
  tur: 'kaynak';
  baglanti: string | null;
  kaynak: KaynakGirdisi;
}

/** The part of the tab host that opens views by identity. */
export interface GorunumAcici {
  gorunumAc(sekme: KaynakSekmeKaydi, ayni: (s: { id: string; tur: string; kaynak?: unknown; baglanti?: string | null }) => boolean): void;
}

/** The record a restored tab holds, or null when it is none. */
export function kaynakGirdisiOku(x: unknown): KaynakGirdisi | null {
  if (x === null || typeof x !== 'object') return null;
  const o = x as Record<string, unknown>;
  if (typeof o.owner !== 'string' || typeof o.tip !== 'string' || typeof o.obje !== 'string') return null;
  return {
    owner: o.owner,
    tip: o.tip,
    obje: o.obje,
    hedef: typeof o.hedef === 'string' ? o.hedef : undefined,
    satir: typeof o.satir === 'number' ? o.satir : undefined,
    aranan: typeof o.aranan === 'string' ? o.aranan : undefined,
    ddl: o.ddl === true,
    uye: typeof o.uye === 'string' ? o.uye : undefined,
  };
}

/**
 * Drops the stored uncompiled edits of a source tab's record (a member tab's are its package
 * body's, and it makes none of its own).
 */
export function kaynakTaslaginiSil(depo: Depo, kayit: unknown, baglanti: string | null): void {
  const g = kaynakGirdisiOku(kayit);
  if (!g || modu(g) !== 'normal') return;
  taslakSil(depo, taslakAnahtari(baglanti, g.owner, g.tip, g.obje));
}

/**
 * Opens (or shows again) the source tab of an object on the given connection. A TABLE in normal
 * mode is the table description's, not a source: false, nothing opened. A type without a source
 * view gives the message and false.
 */
export function kaynakSekmesiAc(acici: GorunumAcici, girdi: KaynakGirdisi, baglanti: string | null, mesaj: (m: string) => void): boolean {
  const m = modu(girdi);
  if (m === 'normal' && girdi.tip === 'TABLE') return false;
  const izinli = m === 'ddl' ? DDL_TIPLERI : NORMAL_TIPLER;
  if (!izinli.has(girdi.tip)) {
    mesaj(cevir('kaynak.tip-desteklenmiyor', girdi.owner, girdi.obje, objeTipiEtiketi(girdi.tip)));
    return false;
  }
  const id = sekmeKimligi(girdi);
  const baslik = sekmeBasligi(girdi, { tanim: cevir('kaynak.sekme-ek-tanim'), govde: cevir('kaynak.sekme-ek-govde') });
  // The tab of the object on this connection: one open on another connection keeps its own
  // (its text and unsaved edits belong to that database), and this one opens beside it.
  acici.gorunumAc({ id, baslik, tur: 'kaynak', baglanti, kaynak: girdi }, (s) => {
    if (s.tur !== 'kaynak' || (s.baglanti ?? null) !== baglanti) return false;
    if (s.id === id) return true;
    // a tab restored after a restart has an id of its own: its record tells the object
    const g = kaynakGirdisiOku(s.kaynak);
    return g !== null && sekmeKimligi(g) === id;
  });
  return true;
}

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** A worksheet editor asks for the test block of the word at its cursor; the main window opens it. */
    'tsvdl-test-blogu': { baglanti: string | null; kelime: string; onek: string };
  }
}

/** The worksheet's side: asks the window for a test block in a new worksheet. */
export function testBloguIste(baglanti: string | null, kelime: string, onek: string): void {
  sayfaOlayiYay('tsvdl-test-blogu', { baglanti, kelime, onek });
}

export interface TestBloguKomutlari {
  kaynakGetir: typeof kaynakGetir;
  tanimBul: typeof tanimBul;
}
const GERCEK: TestBloguKomutlari = { kaynakGetir, tanimBul };

/** The tree's test block of one object: its source, the block with the owner as prefix. */
export async function agacTestBlogu(
  baglanti: string | null,
  owner: string,
  tip: string,
  ad: string,
  ac: (baslik: string, sql: string) => void,
  mesaj: (m: string) => void,
  k: TestBloguKomutlari = GERCEK,
): Promise<void> {
  try {
    const r = await k.kaynakGetir(baglanti, owner, tip, ad);
    const blok = testBloguOlustur(r.icerik, owner, ad, editorMetniCevirici(etkinDil()));
    if (blok === undefined) mesaj(cevir('kaynak.imza-yok', ad));
    else ac(cevir('kaynak.test-baslik', ad), blok);
  } catch (e) {
    mesaj(hataMetni(e));
  }
}

/** The worksheet editor's test block of the word at the cursor and the dotted prefix before it. */
export async function worksheetTestBlogu(
  baglanti: string | null,
  kelime: string,
  onekMetni: string,
  ac: (baslik: string, sql: string) => void,
  mesaj: (m: string) => void,
  k: TestBloguKomutlari = GERCEK,
): Promise<void> {
  if (kelime === '') return;
  if (!baglanti) {
    mesaj(cevir('ws.arka-plan-baglanti'));
    return;
  }
  const parcalar = onekMetni.split('.').map((p) => p.replace(/"/g, '')).filter((p) => p !== '');
  const aranan = (parcalar.length > 0 ? parcalar[parcalar.length - 1] : kelime).toUpperCase();
  try {
    const adaylar = await k.tanimBul(baglanti, aranan);
    const aday = adaylar.find((a) => (parcalar.length > 0 ? a.tip === 'PACKAGE' || a.tip === 'PACKAGE BODY' : a.tip === 'PROCEDURE' || a.tip === 'FUNCTION'));
    if (!aday) {
      mesaj(cevir('kaynak.imza-yok', kelime));
      return;
    }
    const r = await k.kaynakGetir(baglanti, aday.owner, parcalar.length > 0 ? 'PACKAGE' : aday.tip, aday.ad);
    const blok =
      parcalar.length > 0
        ? testBloguOlustur(r.icerik, `${aday.owner}.${aday.ad}`, kelime, editorMetniCevirici(etkinDil()))
        : testBloguOlustur(r.icerik, aday.owner, aday.ad, editorMetniCevirici(etkinDil()));
    if (blok === undefined) mesaj(cevir('kaynak.imza-yok', kelime));
    else ac(cevir('kaynak.test-baslik', kelime), blok);
  } catch (e) {
    mesaj(hataMetni(e));
  }
}

/**
 * Go to definition: the first catalogue candidate of the name. With a qualifier the qualifier is
 * looked up; a package found that way opens its body at the member.
 */
export async function tanimaGit(
  baglanti: string | null,
  ad: string,
  niteleyici: string | undefined,
  ac: (g: KaynakGirdisi) => void,
  mesaj: (m: string) => void,
  k: Pick<TestBloguKomutlari, 'tanimBul'> = GERCEK,
): Promise<void> {
  try {
    const son = niteleyici?.split('.').filter((p) => p !== '').pop();
    const adaylar = await k.tanimBul(baglanti, son ?? ad);
    const aday = adaylar[0];
    if (!aday) {
      mesaj(cevir('kaynak.tanim-yok', son ? `${son}.${ad}` : ad));
      return;
    }
    if (son && (aday.tip === 'PACKAGE' || aday.tip === 'PACKAGE BODY')) ac({ owner: aday.owner, tip: 'PACKAGE BODY', obje: aday.ad, hedef: ad });
    else ac({ owner: aday.owner, tip: aday.tip, obje: aday.ad });
  } catch (e) {
    mesaj(hataMetni(e));
  }
}
