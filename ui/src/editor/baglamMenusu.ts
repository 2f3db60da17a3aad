// The editor's own context menu, as data: which items show for an editor, in what order, with
// which shortcut hints. The component draws them and runs their actions.
import type { KisayolHaritasi } from '../ayarlar/kisayollar';

export type BaglamEylemi =
  | 'calistir' | 'script' | 'plan' | 'arka-plan' | 'tanim-git' | 'bicimlendir' | 'test-et' | 'yer-imi'
  | 'yorum-satir' | 'yorum-blok' | 'bul' | 'degistir' | 'kes' | 'kopyala' | 'yapistir' | 'tumunu-sec';

export type BaglamOgesi =
  | { tur: 'ayrac' }
  | {
      tur: 'oge';
      eylem: BaglamEylemi;
      /** Message key of the label: "editor." and the action. */
      etiket: string;
      /** The hint in Apple's symbols ("⇧⌥F", "F9"); the component writes it in the platform's notation. */
      ipucu: string;
      devreDisi?: boolean;
    };

export interface BaglamDurumu {
  saltOkunur: boolean;
  calistirMenusu: boolean;
  /** undefined: no background item; null: the item shows, disabled. */
  arkaPlan: (() => void) | null | undefined;
  tanimGit: boolean;
  testEt: boolean;
}

/** A combination of the shortcut map in Apple's symbols: "shift+alt+f" → "⇧⌥F", "f9" → "F9". */
export function kombinasyonSembolu(kombo: string): string {
  if (kombo === '') return '';
  const parcalar = kombo.split(/\+(?=.)/);
  const tus = parcalar.pop() ?? '';
  const sembol: Record<string, string> = { cmd: '⌘', shift: '⇧', alt: '⌥' };
  return parcalar.map((p) => sembol[p] ?? p).join('') + (tus.length === 1 ? tus.toUpperCase() : tus[0].toUpperCase() + tus.slice(1));
}

export function baglamMenusuOgeleri(
  d: BaglamDurumu,
  harita: Pick<KisayolHaritasi, 'statement' | 'script' | 'plan' | 'bicimlendir' | 'yerImi' | 'bul'>,
  ozel: Readonly<Record<string, string>>,
): BaglamOgesi[] {
  const yazilir = !d.saltOkunur;
  const o = (eylem: BaglamEylemi, ipucu = '', devreDisi?: boolean): BaglamOgesi => ({
    tur: 'oge', eylem, etiket: `editor.${eylem}`, ipucu, ...(devreDisi ? { devreDisi } : {}),
  });
  const ogeler: BaglamOgesi[] = [];
  if (d.calistirMenusu && yazilir) {
    ogeler.push(o('calistir', kombinasyonSembolu(harita.statement)));
    ogeler.push(o('script', kombinasyonSembolu(harita.script)));
    ogeler.push(o('plan', kombinasyonSembolu(harita.plan)));
    if (d.arkaPlan !== undefined) ogeler.push(o('arka-plan', '', d.arkaPlan === null));
    ogeler.push({ tur: 'ayrac' });
  }
  if (d.tanimGit) ogeler.push(o('tanim-git', '⌘click'));
  if (yazilir) ogeler.push(o('bicimlendir', kombinasyonSembolu(harita.bicimlendir)));
  if (d.testEt) ogeler.push(o('test-et'));
  ogeler.push(o('yer-imi', kombinasyonSembolu(harita.yerImi)));
  if (yazilir) ogeler.push(o('yorum-satir', '⌘/'), o('yorum-blok', '⇧⌥A'));
  ogeler.push({ tur: 'ayrac' });
  ogeler.push(o('bul', kombinasyonSembolu(harita.bul)));
  const kendiDegistir = typeof ozel.degistir === 'string' && ozel.degistir !== '' ? kombinasyonSembolu(ozel.degistir.toLowerCase()) : '⌥⌘F';
  if (yazilir) ogeler.push(o('degistir', kendiDegistir));
  ogeler.push({ tur: 'ayrac' });
  if (yazilir) ogeler.push(o('kes', '⌘X'));
  ogeler.push(o('kopyala', '⌘C'));
  if (yazilir) ogeler.push(o('yapistir', '⌘V'));
  ogeler.push(o('tumunu-sec', '⌘A'));
  return ogeler;
}
