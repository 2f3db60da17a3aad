// Texts of the plan view.
import type { MesajCifti } from './tipler';

export const PLAN_METINLERI: Record<string, MesajCifti> = {
  'plan.baglanti': ['Explain plan needs a connection', 'Plan için bağlantı gerekli'],
  'plan.tahmini': ['Estimated plan', 'Tahmini plan'],
  'plan.gercek': ['Actual plan (v$sql_plan)', 'Gerçek plan (v$sql_plan)'],
  'plan.gercek-yok': ['No actual plan found — the query may not have run yet', 'Gerçek plan bulunamadı — sorgu henüz koşmamış olabilir'],
  'plan.calisma': ['Runtime plan (DBMS_XPLAN)', 'DBMS_XPLAN'],
  'plan.calisma-once-calistir': ['Run the query in this worksheet first', "Bu worksheet'te sorguyu önce çalıştır"],
  'plan.maliyet-toplam': ['total cost {0}', 'toplam maliyet {0}'],
  'plan.aliniyor': ['fetching plan…', 'plan alınıyor…'],
  'plan.hint-once': ['For actual row counts add the ', 'Gerçek satır sayıları için sorguya '],
  'plan.hint-sonra': [' hint to the query and run it again.', " hint'i ekleyip tekrar koş."],
  'plan.operasyon': ['Operation', 'Operasyon'],
  'plan.nesne': ['Object', 'Obje'],
  'plan.tahmin-gercek': ['Estimated / Actual', 'Tahmin / Gerçek'],
  'plan.satir': ['Rows', 'Satır'],
  'plan.maliyet': ['Cost', 'Maliyet'],
  'plan.bos': ['No plan step', 'Plan adımı yok'],
  'plan.risk-full': ['Full table scan — an index may be missing', 'Tam tablo taraması — indeks eksik olabilir'],
  'plan.risk-cartesian': ['Cartesian product — a join condition may be missing', 'Kartezyen çarpım — join koşulu eksik olabilir'],
  'plan.risk-index-full': ['The whole index is being scanned', 'İndeksin tamamı taranıyor'],
  'plan.risk-sort': ['Sorting — memory/disk cost', 'Sıralama — bellek/disk maliyeti'],
};
