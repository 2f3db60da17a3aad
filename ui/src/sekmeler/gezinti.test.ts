import { describe, expect, it } from 'vitest';
import { BOS_GEZINTI, gez, GEZINTI_SINIRI, konumaIn, satiriAnimsa, sekmelerKapandi, type Gezinti, type Konum } from './gezinti';

// One step of a walk: "A" or "A:12" lands there, "<" and ">" step back and forward, "x A B"
// closes tabs, "- A" takes a tab out of the strip without closing it (a worksheet moved into a
// window of its own), "+ A" brings it back, "@A:7" says the cursor of tab A stands on line 7.
function yuru(adimlar: readonly string[]) {
  let g: Gezinti = BOS_GEZINTI;
  const acik = new Set<string>();
  const varilan: (string | null)[] = [];
  const yaz = (k: Konum) => (k.satir === undefined ? k.sekme : `${k.sekme}:${k.satir}`);
  for (const a of adimlar) {
    if (a === '<' || a === '>') {
      const r = gez(g, a === '<' ? -1 : 1, (id) => acik.has(id));
      varilan.push(r ? yaz(r.konum) : null);
      if (r) g = r.gezinti;
    } else if (a.startsWith('x ')) {
      const kapanan = new Set(a.slice(2).split(' '));
      for (const id of kapanan) acik.delete(id);
      g = sekmelerKapandi(g, kapanan);
    } else if (a.startsWith('- ')) acik.delete(a.slice(2));
    else if (a.startsWith('+ ')) acik.add(a.slice(2));
    else if (a.startsWith('@')) {
      const [sekme, satir] = a.slice(1).split(':');
      g = satiriAnimsa(g, sekme, Number(satir));
    } else {
      const [sekme, satir] = a.split(':');
      acik.add(sekme);
      g = konumaIn(g, satir === undefined ? { sekme } : { sekme, satir: Number(satir) });
    }
  }
  return { varilan, yerler: g.girdiler.map(yaz), simdi: g.imlec >= 0 ? yaz(g.girdiler[g.imlec]) : null };
}

describe('the back-and-forward history', () => {
  it.each([
    ['back and forward retrace the tabs landed on', ['A', 'B', 'C', '<', '<', '<', '>', '>', '>'], ['B', 'A', null, 'B', 'C', null], 'C'],
    ['landing again on the tab one stands on is no new place', ['A', 'A', 'B', 'B', '<', '<'], ['A', null], 'A'],
    ['a landing after going back drops the places ahead', ['A', 'B', 'C', '<', '<', 'D', '>', '<', '<'], ['B', 'A', null, 'A', null], 'A'],
    ['a closed tab is skipped both ways', ['A', 'B', 'C', 'x B', '<', '>'], ['A', 'C'], 'C'],
    ['closing the tab in between makes its neighbours, the same tab, one place', ['A', 'B', 'A', 'C', 'x B', '<', '<'], ['A', null], 'A'],
    ['a tab out of the strip is stepped over and found again once it is back', ['A', 'B', 'C', '- B', '<', '+ B', '>', '<'], ['A', 'B', 'A'], 'A'],
    ['lines of one tab are places of their own', ['A', '@A:3', 'A:40', 'B', '<', '<', '<'], ['A:40', 'A:3', null], 'A:3'],
    ['a line given to the place one stands on without one stays that place', ['A', 'A:12', 'B', '<', '<'], ['A:12', null], 'A:12'],
    ['the cursor line noted when leaving is where going back returns', ['A', '@A:30', 'B', '<'], ['A:30'], 'A:30'],
    ['a line noted for another tab than the current place changes nothing', ['A', 'B', '@A:30', '<'], ['A'], 'A'],
    ['closing every tab empties the history', ['A', 'B', 'x A B', '<', '>'], [null, null], null],
  ])('%s', (_ad, adimlar, varilan, simdi) => {
    const r = yuru(adimlar);
    expect(r.varilan).toEqual(varilan);
    expect(r.simdi).toEqual(simdi);
  });

  it('keeps the places in order, dropping those closed', () => {
    expect(yuru(['A', 'B', 'C', 'B:5', 'D', 'x C']).yerler).toEqual(['A', 'B', 'B:5', 'D']);
  });

  it(`forgets the oldest beyond ${GEZINTI_SINIRI} places`, () => {
    const adimlar = Array.from({ length: GEZINTI_SINIRI + 5 }, (_, i) => `T${i}`);
    const r = yuru(adimlar);
    expect(r.yerler).toHaveLength(GEZINTI_SINIRI);
    expect(r.yerler[0]).toBe('T5');
    expect(r.simdi).toBe(`T${GEZINTI_SINIRI + 4}`);
  });

  it('standing on a closed place, the user stands on the one before it', () => {
    const r = yuru(['A', 'B', 'C', '<', 'x B', '>']);
    expect(r.varilan).toEqual(['B', 'C']);
  });
});
