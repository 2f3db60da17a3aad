import { describe, expect, it } from 'vitest';
import { turkceEditorMetinleriniDuzelt } from './editorDili';
import { MONACO_TR_DUZELTMELERI } from './monacoDuzeltmeleri';

describe('turkceEditorMetinleriniDuzelt', () => {
  it('rewrites the listed texts in place and leaves the others and non-texts alone', () => {
    const paket: unknown[] = ['Aramak için yazın', 'Bul', 42, null, 'Filtrelemek için yazın'];
    turkceEditorMetinleriniDuzelt(paket, MONACO_TR_DUZELTMELERI);
    expect(paket).toEqual(['Aramak için yaz', 'Bul', 42, null, 'Filtrelemek için yaz']);
  });

  it.each([undefined, null, 'metin', { 0: 'Aramak için yazın', length: 1 }])('leaves a pack that is not a list as it is: %j', (paket) => {
    const once = structuredClone(paket);
    turkceEditorMetinleriniDuzelt(paket, MONACO_TR_DUZELTMELERI);
    expect(paket).toEqual(once);
  });
});
