// Texts of the snippet and test-block generators, English first and Turkish second, under the keys
// the UI's message table uses for them. The generators take a lookup function; without one they
// write these texts in the language asked for.

export type MetinCifti = readonly [en: string, tr: string];

export const EDITOR_METINLERI: Readonly<Record<string, MetinCifti>> = {
  'sablon.onek': ['template · {0}', 'şablon · {0}'],
  'sablon.beginend': ['BEGIN … END block', 'BEGIN … END bloğu'],
  'sablon.declare': ['DECLARE … BEGIN … END block', 'DECLARE … BEGIN … END bloğu'],
  'sablon.ifthen': ['IF … THEN … END IF', 'IF … THEN … END IF'],
  'sablon.ifelse': ['IF … THEN … ELSE … END IF', 'IF … THEN … ELSE … END IF'],
  'sablon.casewhen': ['CASE … WHEN … END CASE', 'CASE … WHEN … END CASE'],
  'sablon.loopexit': ['LOOP … EXIT WHEN … END LOOP', 'LOOP … EXIT WHEN … END LOOP'],
  'sablon.forloop': ['FOR i IN 1..n LOOP', 'FOR i IN 1..n LOOP'],
  'sablon.whileloop': ['WHILE … LOOP', 'WHILE … LOOP'],
  'sablon.cursorfor': ['Cursor FOR loop (over a SELECT)', 'İmleç FOR döngüsü (bir SELECT üzerinde)'],
  'sablon.selectinto': ['SELECT … INTO …', 'SELECT … INTO …'],
  'sablon.bulkcollect': ['SELECT … BULK COLLECT INTO', 'SELECT … BULK COLLECT INTO'],
  'sablon.forall': ['FORALL bulk DML', 'FORALL toplu DML'],
  'sablon.exception': ['EXCEPTION WHEN OTHERS block', 'EXCEPTION WHEN OTHERS bloğu'],
  'sablon.procedure': ['CREATE OR REPLACE PROCEDURE', 'CREATE OR REPLACE PROCEDURE'],
  'sablon.function': ['CREATE OR REPLACE FUNCTION', 'CREATE OR REPLACE FUNCTION'],
  'sablon.packagespec': ['CREATE OR REPLACE PACKAGE (spec)', 'CREATE OR REPLACE PACKAGE (tanım)'],
  'sablon.packagebody': ['CREATE OR REPLACE PACKAGE BODY', 'CREATE OR REPLACE PACKAGE BODY'],
  'sablon.cursordecl': ['CURSOR declaration + open/fetch/close', 'CURSOR tanımı + open/fetch/close'],
  'sablon.autonomous': ['Autonomous transaction procedure', 'Bağımsız işlem (autonomous) yordamı'],
  'sablon.putline': ['DBMS_OUTPUT.PUT_LINE', 'DBMS_OUTPUT.PUT_LINE'],
  'sablon.putlinets': ['DBMS_OUTPUT.PUT_LINE with a timestamp', 'Zaman damgalı DBMS_OUTPUT.PUT_LINE'],
  'testblok.baslik': ['{0} test block — run with {1}; :bind values are prompted', '{0} test bloğu — {1} ile çalıştır; :bind değerleri sorulur'],
  'testblok.degisken-yok': ['no local variable', 'yerel değişken yok'],
};

/** A message lookup: the key and the values of its {0}, {1}, … placeholders. */
export type MetinCevirici = (anahtar: string, ...degerler: string[]) => string;

/** A lookup over the texts above in one language; an unknown key shows as the key itself. */
export function editorMetniCevirici(dil: 'en' | 'tr' = 'en'): MetinCevirici {
  return (anahtar, ...degerler) => {
    const cift = EDITOR_METINLERI[anahtar];
    if (cift === undefined) return anahtar;
    const metin = cift[dil === 'tr' ? 1 : 0];
    return metin.replace(/\{(\d+)\}/g, (tum, n: string) => degerler[Number(n)] ?? tum);
  };
}
