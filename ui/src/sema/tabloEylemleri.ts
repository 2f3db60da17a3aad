// The dialogs a table's description opens, with what the description already knows: the
// columns, the names in use and, for a column change, the column as the dictionary holds it.
import type { SozlukSatiri, TabloTanimi } from '../api/komutlar';
import { grantDiyalogunuAc, indeksDiyalogunuAc, kisitDiyalogunuAc, kolonDiyalogunuAc, tetikleyiciDiyalogunuAc } from './acicilar';
import type { DiyalogGirdisi } from './diyalogOrtak';
import type { KisitTuru } from './kisitKomutu';
import type { DegisenKolon } from './KolonDiyalogu';

type Ortak = Omit<DiyalogGirdisi, 'kapat'> & { kapat?(): void };

const metin = (v: unknown): string => (v === null || v === undefined ? '' : String(v));
const adlar = (satirlar: readonly SozlukSatiri[], kolon: string) => satirlar.map((s) => metin(s[kolon])).filter((x) => x !== '');

/** A column of the description as the column dialog starts from it. */
export function kolonSatirindan(s: SozlukSatiri): DegisenKolon {
  const tip = metin(s.DATA_TYPE);
  const karakter = /CHAR/.test(tip);
  const uzunluk = tip === 'NUMBER' ? metin(s.DATA_PRECISION) : karakter ? metin(s.CHAR_LENGTH) : tip === 'RAW' ? metin(s.DATA_LENGTH) : '';
  return {
    ad: metin(s.COLUMN_NAME),
    tip,
    uzunluk,
    olcek: tip === 'NUMBER' && uzunluk !== '' ? metin(s.DATA_SCALE) : '',
    birim: s.CHAR_USED === 'B' ? 'BYTE' : 'CHAR',
    // the dictionary keeps the default as written, often with a trailing blank or line feed
    varsayilan: metin(s.DATA_DEFAULT).trim(),
    notNull: s.NULLABLE === 'N',
  };
}

export function tabloEylemleri(ortak: Ortak, tablo: string, t: TabloTanimi) {
  const kolonlar = adlar(t.kolonlar, 'COLUMN_NAME');
  return {
    indeksEkle: () => indeksDiyalogunuAc({ ...ortak, tablo, kolonlar, kullanilan: adlar(t.indeksler, 'INDEX_NAME') }),
    tetikleyiciEkle: (kaynakAc?: (owner: string, tip: string, ad: string) => void) =>
      tetikleyiciDiyalogunuAc({ ...ortak, tablo, kolonlar, kullanilan: adlar(t.triggerlar, 'TRIGGER_NAME'), kaynakAc }),
    kisitEkle: (tur: KisitTuru) => kisitDiyalogunuAc({ ...ortak, tablo, kolonlar, kullanilan: adlar(t.kisitlar, 'CONSTRAINT_NAME'), tur }),
    kolonEkle: () => kolonDiyalogunuAc({ ...ortak, tablo }),
    kolonDegistir: (satir: SozlukSatiri) => kolonDiyalogunuAc({ ...ortak, tablo, kolon: kolonSatirindan(satir) }),
    grantVer: () => grantDiyalogunuAc({ ...ortak, tablo }),
  };
}
