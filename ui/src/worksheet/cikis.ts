// Quitting the main window: what could be lost is gathered first (running worksheets, sessions
// holding a transaction, unsaved files, a debug session, background jobs) and, when anything
// is, one question names it all before the process ends.
import { cevir } from '../dil/cevir';
import type { OnaySorusu } from '../baglanti/onay';

export interface CikisDurumu {
  /** Worksheets running a statement. */
  kosan: number;
  /** Sessions holding a transaction; null when that could not be checked in time. */
  islemli: number | null;
  /** Titles of dirty worksheets that have a file. */
  dosyalar: readonly string[];
  /** The connection of a debug session that has not ended. */
  debug: string | null;
  /** Background jobs still running. */
  isler: number;
}

export type CikisYaniti = 'kaydet' | 'cik';

/** The question to ask, or null when nothing would be lost. An unknown transaction state counts as open. */
export function cikisSorusu(d: CikisDurumu): OnaySorusu<CikisYaniti> | null {
  const islemVar = d.islemli === null || d.islemli > 0;
  if (!islemVar && d.kosan === 0 && d.dosyalar.length === 0 && d.debug === null && d.isler === 0) return null;
  const baslik = islemVar
    ? cevir('islem.baslik')
    : d.kosan > 0
      ? cevir('islem.kosan-baslik')
      : d.dosyalar.length > 0
        ? cevir('islem.cikis-kaydedilmemis-baslik')
        : d.debug !== null
          ? cevir('islem.cikis-debug-baslik')
          : cevir('islem.kosan-baslik');
  const satirlar: string[] = [];
  if (d.dosyalar.length > 0) satirlar.push(cevir('islem.cikis-dosyalar', d.dosyalar.join(', ')));
  if (d.debug !== null) satirlar.push(cevir('islem.cikis-debug', d.debug));
  if (d.kosan > 0) satirlar.push(cevir('islem.cikis-kosan', d.kosan));
  if (d.isler > 0) satirlar.push(cevir('islem.cikis-isler', d.isler));
  if (islemVar) satirlar.push(d.islemli === null ? cevir('islem.cikis-bilinmiyor') : cevir('islem.cikis-mesaj', d.islemli));
  const cikEtiketi = islemVar
    ? cevir('islem.cik')
    : d.kosan > 0
      ? cevir('islem.cik-kosan')
      : d.dosyalar.length > 0
        ? cevir('islem.cik-kaydetmeden')
        : d.debug !== null
          ? cevir('islem.cik-debug')
          : cevir('islem.cik-isler');
  return {
    baslik,
    mesaj: satirlar.join('\n'),
    dugmeler: [
      ...(d.dosyalar.length > 0 ? [{ deger: 'kaydet' as const, etiket: cevir('islem.kaydet-ve-cik') }] : []),
      { deger: 'cik' as const, etiket: cikEtiketi, tehlikeli: true },
    ],
  };
}

export interface CikisOrtami {
  kosan(): number;
  islemli(): Promise<number | null>;
  dosyalar(): readonly string[];
  /** The connection of a debug run that has not ended, or null. */
  debug?(): string | null;
  /** Saves the dirty worksheets with a file one by one; false at the first one not saved. */
  hepsiniKaydet(): Promise<boolean>;
  /** Ids of the background jobs still running; null when they could not be listed. */
  isler(): Promise<number[] | null>;
  isiBitir(id: number): Promise<unknown>;
  sor(soru: OnaySorusu<CikisYaniti>): Promise<CikisYaniti | null>;
  cik(): void;
}

/** The quit flow; resolves once the process was told to end, or the user stayed. */
export async function cikisAkisi(o: CikisOrtami): Promise<'cikildi' | 'kalindi'> {
  const [islemli, isler] = await Promise.all([o.islemli(), o.isler()]);
  const soru = cikisSorusu({ kosan: o.kosan(), islemli, dosyalar: o.dosyalar(), debug: o.debug?.() ?? null, isler: isler?.length ?? 0 });
  if (soru !== null) {
    const yanit = await o.sor(soru);
    if (yanit === null) return 'kalindi';
    if (yanit === 'kaydet' && !(await o.hepsiniKaydet())) return 'kalindi';
  }
  // Jobs are ended on the server before the process goes, rather than left running orphaned.
  await Promise.all((isler ?? []).map((id) => o.isiBitir(id).catch(() => undefined)));
  o.cik();
  return 'cikildi';
}

/** Ids of the jobs whose state is "running", from the `uzun_isler` answer. */
export function kosanIsler(liste: unknown): number[] {
  if (!Array.isArray(liste)) return [];
  return liste
    .filter((k): k is { id: number; durum: string } => typeof k === 'object' && k !== null && (k as { durum?: unknown }).durum === 'kosuyor')
    .map((k) => k.id)
    .filter((id) => typeof id === 'number');
}
