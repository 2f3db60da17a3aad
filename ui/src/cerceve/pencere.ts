// The window this page lives in.
import { bosIseTamam, kapatmaIsleyicisiEkle, kopruAl, slotCagir } from './kopru';

export interface Pencere {
  etiket(): Promise<string>;
  baslikAyarla(baslik: string): Promise<void>;
  goster(): Promise<void>;
  odakla(): Promise<void>;
  /** Asks to close: the page then gets the close request and decides. */
  kapat(): Promise<void>;
  /** Destroys the window without asking. */
  yokEt(): Promise<void>;
  gorunurMu(): Promise<boolean>;
  odakliMi(): Promise<boolean>;
  /** The user asked to close the window; nothing closes until `yokEt`. */
  kapatmaIstendiginde(isleyici: () => void): Promise<() => void>;
}

function islem(ad: string, arg = ''): Promise<string> {
  return slotCagir<string>((k, donus) => k.pencereIslem(ad, arg, donus));
}

async function eylem(ad: string, arg = ''): Promise<void> {
  bosIseTamam(await islem(ad, arg));
}

async function sorgu(ad: string): Promise<boolean> {
  const sonuc = await islem(ad);
  if (sonuc === 'true') return true;
  if (sonuc === 'false') return false;
  throw sonuc;
}

const gecerli: Pencere = {
  etiket: async () => (await kopruAl()).etiket,
  baslikAyarla: (baslik) => eylem('baslikAyarla', baslik),
  goster: () => eylem('goster'),
  odakla: () => eylem('odakla'),
  kapat: () => eylem('kapat'),
  yokEt: () => eylem('yokEt'),
  gorunurMu: () => sorgu('gorunurMu'),
  odakliMi: () => sorgu('odakliMi'),
  kapatmaIstendiginde: (isleyici) => kapatmaIsleyicisiEkle(isleyici),
};

export function gecerliPencere(): Pencere {
  return gecerli;
}
