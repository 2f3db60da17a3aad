// Writes an anonymous block that tests a procedure or function: a variable for each OUT and IN OUT
// parameter and for a function's result, the call with named parameters (IN parameters as bind
// variables, which the worksheet asks for when the block runs), and the outputs printed.

import { editorMetniCevirici, type MetinCevirici } from './editorMetinleri';
import { imzaBul } from './metinCozumleme';
import { eylemTusu } from '../ayarlar/kisayollar';

const BOYLU_TIPLER = /^(?:varchar2|char|nvarchar2)$/i;

/** A type as a local variable can be declared with: a bare character type gets a length. */
function boyluTip(tip: string): string {
  return BOYLU_TIPLER.test(tip) ? `${tip}(4000)` : tip;
}

/**
 * The test block for the first subprogram called `ad` in `kaynak`, called as `onek`.`ad`
 * (the name as the source writes it); undefined when the source declares no such subprogram.
 * Its title and comment come from `metinAl`, a message lookup such as the UI's own (English texts
 * by default); the title names `calistirTusu`, the key that runs a statement in the active profile.
 */
export function testBloguOlustur(
  kaynak: string,
  onek: string,
  ad: string,
  metinAl: MetinCevirici = editorMetniCevirici(),
  calistirTusu: string = eylemTusu('statement'),
): string | undefined {
  const imza = imzaBul(kaynak, ad);
  if (imza === undefined) return undefined;
  const cagriAdi = onek === '' ? imza.ad : `${onek}.${imza.ad}`;
  const islev = imza.tur === 'FUNCTION';

  const bildirimler: string[] = [];
  if (islev) bildirimler.push(`sonuc_ ${boyluTip(imza.donusTipi ?? 'VARCHAR2(4000)')};`);
  const onAtamalar: string[] = [];
  const ciktilar: string[] = [];
  for (const p of imza.parametreler) {
    if (p.mod === 'IN') continue;
    bildirimler.push(`${p.ad}_cikti ${boyluTip(p.tip)};  -- ${p.mod}`);
    if (p.mod === 'IN OUT') onAtamalar.push(`${p.ad}_cikti := :${p.ad};`);
    ciktilar.push(`DBMS_OUTPUT.PUT_LINE('${p.ad} = ' || ${p.ad}_cikti);`);
  }
  const argumanlar = imza.parametreler.map((p) => `${p.ad} => ${p.mod === 'IN' ? `:${p.ad}` : `${p.ad}_cikti`}`);
  const cagri = argumanlar.length === 0 ? cagriAdi : `${cagriAdi}(\n      ${argumanlar.join(',\n      ')})`;

  const girinti = (s: string) => `   ${s}`;
  return [
    `-- ${metinAl('testblok.baslik', cagriAdi, calistirTusu)}`,
    'DECLARE',
    ...(bildirimler.length > 0 ? bildirimler.map(girinti) : [`   -- ${metinAl('testblok.degisken-yok')}`]),
    'BEGIN',
    ...onAtamalar.map(girinti),
    `   ${islev ? `sonuc_ := ${cagri}` : cagri};`,
    ...(islev ? ["   DBMS_OUTPUT.PUT_LINE('sonuc_ = ' || sonuc_);"] : []),
    ...ciktilar.map(girinti),
    'END;',
  ].join('\n');
}
