// The DBA panel's plug-in tabs, as rules without React: which model warning a stopped plug-in
// shows, and what its tuning view is given of the manifest.
import type { EklentiGirdisi } from '../api/komutlar';

/** The warning key of a stopped plug-in whose model is not ready, or null. */
export function modelUyarisi(e: EklentiGirdisi): string | null {
  if (!e.llm_sunucu || e.model_hazir) return null;
  if (e.model_indiriliyor) return 'eklentiler.model-indiriliyor-dba';
  if (e.model_duraklatilmis) return 'eklentiler.model-duraklatildi-dba';
  return 'eklentiler.model-eksik-dba';
}

/** `form_alanlari` of the manifest's `sekme`: the texts in it, or "sql" and "sqlid" when absent. */
export function formAlanlari(e: EklentiGirdisi): string[] {
  const sekme = e.sekme as { form_alanlari?: unknown } | null | undefined;
  const alanlar = sekme && typeof sekme === 'object' ? sekme.form_alanlari : undefined;
  if (!Array.isArray(alanlar)) return ['sql', 'sqlid'];
  return alanlar.filter((a): a is string => typeof a === 'string');
}
