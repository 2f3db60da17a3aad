// Texts of run preparation: the variables dialog and the dangerous-statement confirmation.
import type { MesajCifti } from './tipler';

export const CALISTIRMA_METINLERI: Record<string, MesajCifti> = {
  'ws.bind-baslik': ['Bind variables', 'Bind değişkenleri'],
  'ws.bind-tip': ['Type', 'Tip'],
  'ws.bind-metin': ['Text', 'Metin'],
  'ws.bind-sayi': ['Number', 'Sayı'],
  'ws.bind-cursor-tip': ['Ref Cursor (OUT)', 'Ref Cursor (OUT)'],
  'ws.bind-cursor': ['OUT — comes to the result grid', 'OUT — sonuç tablosuna gelir'],
  'ws.bind-son': ['Recent values — click to use', 'Son değerler — kullanmak için tıkla'],
  'ws.bind-calistir': ['Run', 'Çalıştır'],
  'ws.serverout-acik': ['SET SERVEROUTPUT ON — DBMS_OUTPUT is shown in Output', 'SET SERVEROUTPUT ON — DBMS_OUTPUT, Çıktı bölümünde gösterilir'],
  'ws.serverout-kapali': [
    'SET SERVEROUTPUT OFF — DBMS_OUTPUT is no longer shown in Output',
    'SET SERVEROUTPUT OFF — DBMS_OUTPUT artık Çıktı bölümünde gösterilmez',
  ],
  'ws.set-desteklenmiyor': [
    'Not supported, skipped (not sent to the database): {0}',
    'Desteklenmiyor, atlandı (veritabanına gönderilmedi): {0}',
  ],
  'ws.bind-desteklenmiyor': ['VARIABLE / PRINT are not supported yet, skipped: {0}', 'VARIABLE / PRINT henüz desteklenmiyor, atlandı: {0}'],
  'ws.tehlikeli-baslik': ['Confirm dangerous statement', 'Tehlikeli ifadeyi onayla'],
  'ws.prod-dml-baslik': ['Confirm change on PRODUCTION', 'PRODUCTION üzerindeki değişikliği onayla'],
  'ws.tehlikeli-script-ozet': [
    'The script has {0} statements; {1} need confirmation. Nothing runs until you confirm.',
    'Betikte {0} ifade var; {1} tanesi onay istiyor. Onaylayana kadar hiçbiri çalışmaz.',
  ],
  'ws.tehlikeli-sira': ['Statement {0}', '{0}. ifade'],
  'ws.tehlikeli-tahmin': ['≈ {0} rows (optimizer estimate)', '≈ {0} satır (optimizer tahmini)'],
  'ws.tehlikeli-uyari': [
    'These statements delete or change data, objects or privileges at scale and may not be undoable from this worksheet.',
    'Bu ifadeler veriyi, nesneleri ya da yetkileri toplu olarak siler veya değiştirir; bu worksheet\'ten geri alınamayabilir.',
  ],
  'ws.tehlike-dml-wheresiz': ['DELETE/UPDATE without WHERE — every row', 'WHERE\'siz DELETE/UPDATE — tüm satırlar'],
  'ws.tehlike-ddl-yikici': ['drops/empties an object', 'bir nesneyi siler/boşaltır'],
  'ws.tehlike-yetki': ['changes users, roles or privileges', 'kullanıcıları, rolleri ya da yetkileri değiştirir'],
  'ws.tehlike-dml': ['changes data', 'veriyi değiştirir'],
  'ws.tehlike-ddl-degistir': ['replaces existing code', 'var olan kodu değiştirir'],
  'ws.tehlike-okuma': ['read only', 'yalnızca okur'],
  'ws.tehlike-diger': ['other', 'diğer'],
  'sema.prod-kabul': [
    'I understand this changes the schema of a PRODUCTION database',
    'Bunun bir PRODUCTION veritabanının şemasını değiştirdiğini anlıyorum',
  ],
  'sema.calistir': ['Run', 'Çalıştır'],
};
