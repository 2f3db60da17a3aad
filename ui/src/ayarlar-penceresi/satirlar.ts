// The rows of the settings window, by category and group. Labels are message keys; a few choice
// labels are names that read the same in every language and stand as they are.
import { SAYI_KURALLARI } from '../ayarlar/sayilar';
import { STANDART_PROFIL, TSVDL_PROFIL, VARSAYILAN, VARSAYILAN_FONT_AILESI, type AyarAdi } from '../ayarlar/varsayilan';
import type { IkonAdi } from '../ortak/Ikon';

export interface Secenek {
  deger: string | number;
  /** A message key, or a name shown as it stands. */
  etiket: string;
  /** Arguments of the label's placeholders. */
  argumanlar?: readonly unknown[];
}

export type Kontrol =
  | { tur: 'onay' }
  | { tur: 'secim'; secenekler: readonly Secenek[] }
  | { tur: 'metin'; mono?: boolean }
  | { tur: 'sayi'; min: number; max: number; adim: number; yedek: number; tamsayi: boolean; birim?: string }
  | { tur: 'ozel'; ne: 'vurgu' | 'tema' | 'zoom' | 'metadata' | 'olcum' };

export interface Satir {
  kimlik: string;
  uye?: AyarAdi;
  etiket: string;
  etiketArgumanlari?: readonly unknown[];
  rozet?: { metin: string; uyari?: boolean };
  ipucu?: string;
  ipucuArgumanlari?: readonly unknown[];
  /** Searched, never shown: message keys or plain words. */
  ekKelimeler?: readonly string[];
  kontrol: Kontrol;
  /** The control's data-testid, where a view's tests name it. */
  testid?: string;
}

export interface Grup {
  baslik: string;
  satirlar: readonly Satir[];
}

export type KategoriKimligi =
  | 'gorunum' | 'editor' | 'veri' | 'aktarma' | 'ice-aktarma' | 'plsql' | 'davranis' | 'metadata' | 'izleme' | 'kisayollar';

export interface Kategori {
  kimlik: KategoriKimligi;
  etiket: string;
  baslik: string;
  aciklama: string;
  not?: string;
  ikon: IkonAdi;
  gruplar: readonly Grup[];
}

const onay = (): Kontrol => ({ tur: 'onay' });
const secim = (...secenekler: Secenek[]): Kontrol => ({ tur: 'secim', secenekler });
const s = (deger: string | number, etiket: string, argumanlar?: readonly unknown[]): Secenek => ({ deger, etiket, argumanlar });

/** A number field with the member's bounds; the fallback is its default unless told otherwise. */
function sayi(uye: keyof typeof SAYI_KURALLARI, adim: number, birim?: string, yedek?: number): Kontrol {
  const k = SAYI_KURALLARI[uye];
  return { tur: 'sayi', min: k.min, max: k.max, adim, yedek: yedek ?? (VARSAYILAN[uye] as number), tamsayi: k.tamsayi, birim };
}

export const FONT_AILELERI: readonly Secenek[] = [
  s(VARSAYILAN_FONT_AILESI, 'ayar.font-varsayilan'),
  s('Consolas, ui-monospace, SF Mono, Menlo, monospace', 'Consolas'),
  s('Menlo, ui-monospace, SF Mono, Consolas, monospace', 'Menlo'),
  s('Cascadia Code, Consolas, ui-monospace, SF Mono, Menlo, monospace', 'Cascadia Code'),
  s('JetBrains Mono, ui-monospace, SF Mono, Consolas, Menlo, monospace', 'JetBrains Mono'),
  s('Fira Code, ui-monospace, SF Mono, Consolas, Menlo, monospace', 'Fira Code'),
  s('Source Code Pro, ui-monospace, SF Mono, Consolas, Menlo, monospace', 'Source Code Pro'),
  s('Courier New, monospace', 'Courier New'),
];

export const VURGULAR = [
  { deger: 'amber', renk: '#f4b544', etiket: 'ayar.vurgu-amber' },
  { deger: 'mavi', renk: '#0a84ff', etiket: 'ayar.vurgu-mavi' },
  { deger: 'yesil', renk: '#30d158', etiket: 'ayar.vurgu-yesil' },
  { deger: 'mor', renk: '#bf5af2', etiket: 'ayar.vurgu-mor' },
] as const;

export const KATEGORILER: readonly Kategori[] = [
  {
    kimlik: 'gorunum', etiket: 'ayar.gorunum', baslik: 'ayar.gorunum', aciklama: 'ayar.gorunum-aciklama', ikon: 'gunes',
    gruplar: [
      {
        baslik: 'ayar.grup-arayuz',
        satirlar: [
          {
            kimlik: 'dil', uye: 'dil', etiket: 'ayar.dil', rozet: { metin: 'ayar.rozet-yeniden-yukleme' }, ekKelimeler: ['language'],
            kontrol: secim(s('sistem', 'ayar.dil-sistem'), s('en', 'English'), s('tr', 'Türkçe')),
          },
          {
            kimlik: 'vurgu', uye: 'vurguRengi', etiket: 'ayar.vurgu',
            ekKelimeler: ['ayar.vurgu-amber', 'ayar.vurgu-mavi', 'ayar.vurgu-yesil', 'ayar.vurgu-mor', 'accent'],
            kontrol: { tur: 'ozel', ne: 'vurgu' },
          },
          { kimlik: 'tema', etiket: 'ayar.tema-modu', ipucu: 'ayar.tema-modu-ipucu', ekKelimeler: ['theme mode dark light'], kontrol: { tur: 'ozel', ne: 'tema' } },
          { kimlik: 'zoom', etiket: 'ayar.olcek', ipucu: 'ayar.olcek-ipucu', ekKelimeler: ['zoom scale'], kontrol: { tur: 'ozel', ne: 'zoom' } },
          {
            kimlik: 'koyuStil', uye: 'koyuStil', etiket: 'ayar.koyu-stil', ipucu: 'ayar.koyu-stil-ipucu', ekKelimeler: ['neon monokai solarized'],
            kontrol: secim(s('tessaravondel', 'Tessaravondel'), s('neon', 'Neon 🌸'), s('monokai', 'Monokai'), s('solarized', 'Solarized')),
          },
          {
            kimlik: 'aracCubuguStili', uye: 'aracCubuguStili', etiket: 'ayar.arac-cubugu', ipucu: 'ayar.arac-cubugu-ipucu', ekKelimeler: ['toolbar labels icons'],
            kontrol: secim(s('etiketli', 'ayar.arac-cubugu-etiketli'), s('ikon', 'ayar.arac-cubugu-ikon')),
          },
        ],
      },
      { baslik: 'ayar.grup-yazi', satirlar: [{ kimlik: 'editorFontBoyu', uye: 'editorFontBoyu', etiket: 'ayar.font', kontrol: sayi('editorFontBoyu', 0.5, 'px') }] },
    ],
  },
  {
    kimlik: 'editor', etiket: 'ayar.editor', baslik: 'ayar.editor', aciklama: 'ayar.editor-aciklama', ikon: 'bicimlendir',
    gruplar: [
      {
        baslik: 'ayar.grup-gorunum',
        satirlar: [
          { kimlik: 'editorFontAilesi', uye: 'editorFontAilesi', etiket: 'ayar.editor-font-ailesi', kontrol: secim(...FONT_AILELERI) },
          { kimlik: 'editorSatirNumarasi', uye: 'editorSatirNumarasi', etiket: 'ayar.editor-satir-no', kontrol: onay() },
          { kimlik: 'editorMinimap', uye: 'editorMinimap', etiket: 'ayar.editor-minimap', ipucu: 'ayar.buyuk-dosya-notu', kontrol: onay() },
          { kimlik: 'editorSagKenar', uye: 'editorSagKenar', etiket: 'ayar.editor-sag-kenar', kontrol: sayi('editorSagKenar', 1, 'ayar.editor-sag-kenar-ipucu') },
          { kimlik: 'editorBosluklar', uye: 'editorBosluklar', etiket: 'ayar.editor-bosluklar', kontrol: onay() },
        ],
      },
      {
        baslik: 'ayar.grup-davranis',
        satirlar: [
          { kimlik: 'editorSozcukKaydir', uye: 'editorSozcukKaydir', etiket: 'ayar.editor-kaydir', kontrol: onay() },
          { kimlik: 'editorParantezEsle', uye: 'editorParantezEsle', etiket: 'ayar.editor-parantez', ipucu: 'ayar.buyuk-dosya-notu', kontrol: onay() },
          { kimlik: 'editorKatlama', uye: 'editorKatlama', etiket: 'ayar.editor-katlama', ipucu: 'ayar.buyuk-dosya-notu', kontrol: onay() },
          { kimlik: 'editorGirinti', uye: 'editorGirinti', etiket: 'ayar.editor-girinti', kontrol: sayi('editorGirinti', 1, 'ayar.editor-girinti-ipucu') },
          { kimlik: 'editorOneriGecikmeMs', uye: 'editorOneriGecikmeMs', etiket: 'ayar.editor-oneri', kontrol: sayi('editorOneriGecikmeMs', 10, 'ayar.editor-oneri-ipucu') },
        ],
      },
    ],
  },
  {
    kimlik: 'veri', etiket: 'ayar.veri', baslik: 'ayar.veri', aciklama: 'ayar.veri-aciklama', ikon: 'tablo',
    gruplar: [
      {
        baslik: 'ayar.grup-bicim',
        satirlar: [
          { kimlik: 'tarihFormati', uye: 'tarihFormati', etiket: 'ayar.tarih', ekKelimeler: ['NLS_DATE_FORMAT'], kontrol: { tur: 'metin', mono: true } },
          { kimlik: 'zamanDamgasiFormati', uye: 'zamanDamgasiFormati', etiket: 'ayar.zaman-damgasi', ekKelimeler: ['NLS_TIMESTAMP_FORMAT'], kontrol: { tur: 'metin', mono: true } },
          {
            kimlik: 'sayiBicimi', uye: 'sayiBicimi', etiket: 'ayar.sayi-bicimi', ipucu: 'ayar.sayi-bicimi-ipucu',
            kontrol: secim(s('yerel', 'ayar.sayi-yerel'), s('ham', 'ayar.sayi-ham')),
          },
        ],
      },
      {
        baslik: 'ayar.grup-sonuc',
        satirlar: [
          { kimlik: 'ilkSayfaSatir', uye: 'ilkSayfaSatir', etiket: 'ayar.ilk-sayfa', kontrol: sayi('ilkSayfaSatir', 50, 'ortak.satir') },
          {
            kimlik: 'fetchTampon', uye: 'fetchTampon', etiket: 'ayar.tampon', ipucu: 'ayar.tampon-ipucu', ekKelimeler: ['prefetch fetchArraySize'],
            kontrol: sayi('fetchTampon', 100, 'ortak.satir'),
          },
          { kimlik: 'bosDegerGoster', uye: 'bosDegerGoster', etiket: 'ayar.null-goster', etiketArgumanlari: ['(null)'], kontrol: onay() },
        ],
      },
    ],
  },
  {
    kimlik: 'aktarma', etiket: 'ayar.aktarma', baslik: 'ayar.aktarma', aciklama: 'ayar.aktarma-aciklama', ikon: 'yukle',
    gruplar: [
      {
        baslik: 'ayar.grup-csv',
        satirlar: [
          {
            kimlik: 'aktarAyrac', uye: 'aktarAyrac', etiket: 'ayar.aktar-ayrac', ekKelimeler: ['delimiter'],
            kontrol: secim(s('otomatik', 'ayar.aktar-ayrac-oto'), s(',', ','), s(';', ';'), s('tab', 'ayar.aktar-ayrac-tab'), s('|', '|')),
          },
          { kimlik: 'aktarBaslikSatiri', uye: 'aktarBaslikSatiri', etiket: 'ayar.aktar-baslik', kontrol: onay() },
          {
            kimlik: 'aktarSarmalayici', uye: 'aktarSarmalayici', etiket: 'ayar.aktar-sarmalayici',
            kontrol: secim(s('"', '"'), s("'", "'"), s('yok', 'ayar.aktar-sarmalayici-yok')),
          },
          {
            kimlik: 'aktarSatirSonu', uye: 'aktarSatirSonu', etiket: 'ayar.aktar-satir-sonu',
            kontrol: secim(s('lf', 'LF (Unix)'), s('crlf', 'CRLF (Windows)')),
          },
        ],
      },
      {
        baslik: 'ayar.grup-excel',
        satirlar: [{ kimlik: 'aktarXlsxSayfaAdi', uye: 'aktarXlsxSayfaAdi', etiket: 'ayar.aktar-xlsx-sayfa', ipucu: 'ayar.aktar-xlsx-sayfa-ipucu', kontrol: { tur: 'metin' } }],
      },
    ],
  },
  {
    kimlik: 'ice-aktarma', etiket: 'ayar.ice-aktarma', baslik: 'ayar.ice-aktarma', aciklama: 'ayar.ice-aktarma-aciklama', ikon: 'dosya-ac',
    gruplar: [
      {
        baslik: 'ayar.grup-dosya',
        satirlar: [
          {
            kimlik: 'iceAktarKodlama', uye: 'iceAktarKodlama', etiket: 'ayar.ice-kodlama', ipucu: 'ayar.ice-kodlama-ipucu', ekKelimeler: ['encoding utf-8 windows-1254'],
            kontrol: secim(s('utf-8', 'UTF-8'), s('windows-1254', 'Windows-1254'), s('iso-8859-1', 'ISO-8859-1')),
          },
          {
            kimlik: 'iceAktarOndalik', uye: 'iceAktarOndalik', etiket: 'ayar.ice-ondalik', ipucu: 'ayar.ice-ondalik-ipucu', ekKelimeler: ['decimal separator comma point'],
            kontrol: secim(s('otomatik', 'import.ondalik-otomatik'), s(',', 'import.ondalik-virgul'), s('.', 'import.ondalik-nokta')),
          },
          { kimlik: 'iceAktarOnizlemeSatir', uye: 'iceAktarOnizlemeSatir', etiket: 'ayar.ice-onizleme', kontrol: sayi('iceAktarOnizlemeSatir', 1, 'ortak.satir') },
        ],
      },
      {
        baslik: 'ayar.grup-sqldev',
        satirlar: [
          {
            kimlik: 'sqlDevParola', uye: 'sqlDevParola', etiket: 'ayar.sqldev-parola', ipucu: 'ayar.sqldev-parola-ipucu', ekKelimeler: ['SQL Developer connections.xml password'],
            kontrol: secim(s('sor', 'ayar.sqldev-parola-sor'), s('atla', 'ayar.sqldev-parola-atla')),
          },
          {
            kimlik: 'sqlDevOrtam', uye: 'sqlDevOrtam', etiket: 'ayar.sqldev-ortam', ipucu: 'ayar.sqldev-ortam-ipucu',
            kontrol: secim(s('dev', 'DEV'), s('test', 'TEST'), s('prod', 'PROD')),
          },
        ],
      },
    ],
  },
  {
    kimlik: 'plsql', etiket: 'ayar.plsql', baslik: 'ayar.plsql', aciklama: 'ayar.plsql-aciklama', not: 'ayar.plsql-not', ikon: 'paket',
    gruplar: [
      {
        baslik: 'ayar.grup-derleme',
        satirlar: [
          {
            kimlik: 'plsqlUyarilar', uye: 'plsqlUyarilar', etiket: 'ayar.plsql-uyarilar', ekKelimeler: ['PLSQL_WARNINGS'],
            kontrol: secim(
              s('hepsi', 'ayar.plsql-uyari-hepsi'), s('severe', 'SEVERE'), s('performance', 'PERFORMANCE'),
              s('informational', 'INFORMATIONAL'), s('kapali', 'ayar.plsql-uyari-kapali'),
            ),
          },
          {
            kimlik: 'plsqlOptimizasyon', uye: 'plsqlOptimizasyon', etiket: 'ayar.plsql-opt', ipucu: 'ayar.plsql-opt-ipucu', ekKelimeler: ['PLSQL_OPTIMIZE_LEVEL'],
            kontrol: secim(s(0, '0'), s(1, '1'), s(2, '2'), s(3, '3')),
          },
          { kimlik: 'plsqlDebugBilgisi', uye: 'plsqlDebugBilgisi', etiket: 'ayar.plsql-debug', ipucu: 'ayar.plsql-debug-ipucu', ekKelimeler: ['PLSQL_DEBUG'], kontrol: onay() },
          {
            kimlik: 'plscope', uye: 'plscope', etiket: 'ayar.plscope', ipucu: 'ayar.plscope-ipucu', ekKelimeler: ['PLSCOPE_SETTINGS PLScope'],
            kontrol: secim(s('kapali', 'ayar.plscope-kapali'), s('hepsi', 'ayar.plscope-hepsi')),
          },
        ],
      },
    ],
  },
  {
    kimlik: 'davranis', etiket: 'ayar.davranis', baslik: 'ayar.davranis', aciklama: 'ayar.davranis-aciklama', ikon: 'ayarlar',
    gruplar: [
      {
        baslik: 'ayar.grup-klavye',
        satirlar: [
          {
            kimlik: 'kisayolProfili', uye: 'kisayolProfili', etiket: 'ayar.kisayol-profili',
            kontrol: secim(s(TSVDL_PROFIL, 'ayar.profil-tsvdl'), s(STANDART_PROFIL, 'ayar.profil-standart')),
          },
          { kimlik: 'otomatikBuyukHarf', uye: 'otomatikBuyukHarf', etiket: 'ayar.buyuk-harf', kontrol: onay() },
        ],
      },
      {
        baslik: 'ayar.grup-acilis',
        satirlar: [{ kimlik: 'oturumGeriYukle', uye: 'oturumGeriYukle', etiket: 'ayar.oturum-geri-yukle', ipucu: 'ayar.oturum-geri-yukle-ipucu', kontrol: onay() }],
      },
      {
        baslik: 'ayar.grup-islem',
        satirlar: [
          {
            kimlik: 'otomatikCommit', uye: 'otomatikCommit', etiket: 'ayar.oto-commit', ipucu: 'ayar.oto-commit-ipucu',
            rozet: { metin: 'ayar.rozet-onerilmez', uyari: true }, ekKelimeler: ['ayar.oto-commit-not'], kontrol: onay(),
          },
          // An empty entry means "never close", not the default of ten minutes.
          { kimlik: 'bostaOturumDk', uye: 'bostaOturumDk', etiket: 'ayar.bosta', kontrol: sayi('bostaOturumDk', 1, 'ayar.bosta-ipucu', 0) },
          {
            kimlik: 'sorguZamanAsimiSn', uye: 'sorguZamanAsimiSn', etiket: 'ayar.zamanasimi', ekKelimeler: ['timeout'],
            kontrol: sayi('sorguZamanAsimiSn', 1, 'ayar.zamanasimi-ipucu'),
          },
        ],
      },
      {
        baslik: 'ayar.grup-tanilama',
        satirlar: [
          { kimlik: 'gelistiriciModu', uye: 'gelistiriciModu', etiket: 'ayar.dev-modu', ipucu: 'ayar.dev-modu-not', kontrol: onay() },
          {
            kimlik: 'olcumGunlugu', etiket: 'ayar.olcum-gunlugu', ipucu: 'ayar.olcum-gunlugu-not',
            ekKelimeler: ['log olcum.log privacy gizlilik parola password'], kontrol: { tur: 'ozel', ne: 'olcum' },
          },
        ],
      },
    ],
  },
  {
    kimlik: 'metadata', etiket: 'ayar.metadata', baslik: 'ayar.metadata', aciklama: 'ayar.metadata-aciklama', ikon: 'yenile',
    gruplar: [
      {
        baslik: 'ayar.grup-senkron',
        satirlar: [
          { kimlik: 'otomatikSenkron', uye: 'otomatikSenkron', etiket: 'ayar.oto-senkron', kontrol: onay() },
          {
            kimlik: 'senkronAralikDk', uye: 'senkronAralikDk', etiket: 'ayar.senkron-aralik', ipucu: 'ayar.senkron-aralik-ipucu',
            kontrol: secim(s(0, 'ayar.senkron-aralik-kapali'), s(15, 'ayar.senkron-aralik-dk', [15]), s(30, 'ayar.senkron-aralik-dk', [30]), s(60, 'ayar.senkron-aralik-dk', [60])),
          },
          { kimlik: 'metadataSimdi', etiket: 'ayar.metadata-simdi', ekKelimeler: ['resync'], kontrol: { tur: 'ozel', ne: 'metadata' } },
        ],
      },
    ],
  },
  {
    kimlik: 'izleme', etiket: 'ayar.izleme', baslik: 'ayar.izleme', aciklama: 'ayar.izleme-aciklama', not: 'ayar.izleme-not', ikon: 'izleme',
    gruplar: [
      {
        baslik: 'ayar.grup-ornekleme',
        satirlar: [
          {
            kimlik: 'izlemeAralikSn', uye: 'izlemeAralikSn', etiket: 'ayar.izleme-aralik', ipucu: 'ayar.izleme-aralik-ipucu', ipucuArgumanlari: ['200'],
            kontrol: sayi('izlemeAralikSn', 1, 'ortak.sn'), testid: 'ayar-izleme-aralik',
          },
          {
            kimlik: 'izlemeSaklamaGun', uye: 'izlemeSaklamaGun', etiket: 'ayar.izleme-saklama', ipucu: 'ayar.izleme-saklama-ipucu',
            kontrol: sayi('izlemeSaklamaGun', 1), testid: 'ayar-izleme-saklama',
          },
        ],
      },
      {
        baslik: 'ayar.grup-lisans',
        satirlar: [
          {
            kimlik: 'izlemeLisansliKatman', uye: 'izlemeLisansliKatman', etiket: 'ayar.izleme-lisans', ipucu: 'ayar.izleme-lisans-not',
            ekKelimeler: ['diagnostics tuning pack ash awr'], kontrol: onay(),
            testid: 'ayar-izleme-lisans',
          },
        ],
      },
    ],
  },
  {
    kimlik: 'kisayollar', etiket: 'ayar.kisayollar-kisa', baslik: 'ayar.kisayollar', aciklama: 'ayar.kisayollar-aciklama', ikon: 'anahtar',
    gruplar: [],
  },
];

export function kategoriBul(kimlik: unknown): Kategori {
  return KATEGORILER.find((k) => k.kimlik === kimlik) ?? KATEGORILER[0];
}
