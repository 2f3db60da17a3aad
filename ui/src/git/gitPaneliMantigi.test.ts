import { describe, expect, it } from 'vitest';
import {
  adHatasi,
  aralik,
  deployBetigi,
  deployEdilebilir,
  dosyaDurumu,
  filtrele,
  FILTRE_SINIRI,
  goreliYol,
  grubu,
  klasorDurumu,
  klasorRozetleri,
  listeleriUnut,
  mutlakYol,
  satirlariKur,
  secilenProje,
  stageYollari,
  type DosyaDurumu,
  type KlasorGirdisi,
} from './gitPaneliMantigi';

const durumlar = (l: [string, DosyaDurumu][]) => new Map<string, DosyaDurumu>(l);

describe('type groups and what may be deployed', () => {
  it.each([
    ['pkg/body.PKB', 'plsql', true],
    ['a/b.sql', 'plsql', true],
    ['v/x.VW', 'views', true],
    ['s.storage', 'storage', true],
    ['kur.ins', 'script', true],
    ['tables/t.tps', 'diger', true],
    ['types/t.bdy', 'diger', true],
    ['README', 'diger', false],
    ['.gitignore', 'diger', false],
    ['notlar.txt', 'diger', false],
    ['a.sql.d/README', 'diger', false],
  ] as const)('%s is %s, deployable %s', (yol, grup, deploy) => {
    expect(grubu(yol)).toBe(grup);
    expect(deployEdilebilir(yol)).toBe(deploy);
  });
});

describe('states shown on files and folders', () => {
  it('a conflict deep down marks every folder above it, and a plain change never replaces it', () => {
    const d = durumlar([
      ['a/b/c.sql', 'catisma'],
      ['a/b/d.sql', 'degisti'],
      ['a/e.sql', 'yeni'],
      ['x/y.sql', 'degisti'],
      ['build', 'yoksayilan'],
    ]);
    const r = klasorRozetleri(d);
    expect(Object.fromEntries(r)).toEqual({ '': 'catisma', a: 'catisma', 'a/b': 'catisma', x: 'degisti' });
    expect(klasorDurumu('build', d, r)).toBe('yoksayilan');
    expect(klasorDurumu('build/obj', d, r)).toBe('yoksayilan');
    expect(dosyaDurumu('build/obj/a.o', d)).toBe('yoksayilan');
    expect(dosyaDurumu('a/b/d.sql', d)).toBe('degisti');
    expect(dosyaDurumu('a/b/z.sql', d)).toBeNull();
  });
});

describe('rows', () => {
  const e = (yol: string, klasor = false): KlasorGirdisi => ({ ad: yol.split('/').pop()!, yol, klasor });
  const temel = { gorunum: 'klasor' as const, filtre: '', acikKlasorler: new Set<string>(), acikGruplar: new Set<string>(), tumDosyalar: null };
  it('folder view: open folders followed by their entries, an unlisted one by a loading row', () => {
    const listeler = new Map([
      ['', [e('a', true), e('b', true), e('k.sql')]],
      ['a', [e('a/x.sql')]],
    ]);
    const satirlar = satirlariKur({ ...temel, listeler, acikKlasorler: new Set(['a', 'b']) });
    expect(satirlar.map((s) => `${s.tur}:${s.yol}:${s.derinlik}`)).toEqual(['klasor:a:0', 'dosya:a/x.sql:1', 'klasor:b:0', 'yukleniyor:b:1', 'dosya:k.sql:0']);
  });
  it('type view: groups in their order with counts, files of an open group by name with their folder', () => {
    const satirlar = satirlariKur({ ...temel, gorunum: 'tur', listeler: new Map(), acikGruplar: new Set(['plsql']), tumDosyalar: ['z/B.sql', 'README', 'a/c.pkb', 'a.vw'] });
    expect(satirlar.map((s) => (s.tur === 'grup' ? `${s.yol}(${s.sayi})` : `${s.yol}|${'ikincil' in s ? s.ikincil : ''}`))).toEqual([
      'plsql(2)',
      'z/B.sql|z',
      'a/c.pkb|a',
      'views(1)',
      'diger(1)',
    ]);
  });
  it('a filter lists matching file names only, case-insensitively, and stops at the cap', () => {
    const tum = Array.from({ length: FILTRE_SINIRI + 10 }, (_, i) => `d/pkg_${i}.sql`);
    expect(filtrele(tum, ' PKG ')).toHaveLength(FILTRE_SINIRI);
    expect(filtrele(['pkg/a.sql', 'x/PKG_b.sql'], 'pkg')).toEqual(['x/PKG_b.sql']);
    const satirlar = satirlariKur({ ...temel, filtre: 'b', listeler: new Map(), tumDosyalar: ['x/PKG_b.sql'] });
    expect(satirlar).toEqual([{ tur: 'dosya', yol: 'x/PKG_b.sql', baslik: 'PKG_b.sql', derinlik: 0, acik: false, ikincil: 'x' }]);
  });
  it('the type view and the filter over a large list give what a fresh pass over every path gives, read again or not', () => {
    // names that differ only in case, equal names in other folders, every group, paths with dots in folders
    const uzantilar = ['.sql', '.PKB', '.pks', '.vw', '.storage', '.ins', '.tps', '.txt', '', '.Sql'];
    const tum = Array.from({ length: 3000 }, (_, i) => `${i % 7 === 0 ? 'a.b/' : ''}d${i % 13}/${i % 3 ? 'Nesne' : 'nesne'}_${(i * 7919) % 500}${uzantilar[i % 10]}`);
    const kucuk = (a: string, b: string) => (a.toLowerCase() < b.toLowerCase() ? -1 : a.toLowerCase() > b.toLowerCase() ? 1 : 0);
    const dosyaAdi_ = (y: string) => y.slice(y.lastIndexOf('/') + 1);
    const beklenenTur = ['plsql', 'views', 'storage', 'script', 'diger'].flatMap((id) => {
      const l = tum.filter((y) => grubu(y) === id);
      if (l.length === 0) return [];
      return [`grup:${id}:${l.length}`, ...[...l].sort((a, b) => kucuk(dosyaAdi_(a), dosyaAdi_(b))).map((y) => `${y}|${y.slice(0, y.lastIndexOf('/'))}`)];
    });
    const turSatirlari = () =>
      satirlariKur({ ...temel, gorunum: 'tur', listeler: new Map(), acikGruplar: new Set(['plsql', 'views', 'storage', 'script', 'diger']), tumDosyalar: tum }).map((s) =>
        s.tur === 'grup' ? `grup:${s.yol}:${s.sayi}` : `${s.yol}|${'ikincil' in s ? s.ikincil : ''}`,
      );
    expect(turSatirlari()).toEqual(beklenenTur);
    for (const f of ['nesne_1', ' NESNE_4 ', '.sql', 'x', '']) {
      const beklenen = tum.filter((y) => dosyaAdi_(y).toLowerCase().includes(f.trim().toLowerCase())).slice(0, FILTRE_SINIRI);
      expect(filtrele(tum, f)).toEqual(beklenen);
    }
    expect(turSatirlari()).toEqual(beklenenTur);
  });
  it('a range runs between two file or folder rows in either direction', () => {
    const listeler = new Map([['', [e('a', true), e('b.sql'), e('c.sql')]]]);
    const satirlar = satirlariKur({ ...temel, listeler });
    expect(aralik(satirlar, 'c.sql', 'a')).toEqual(['a', 'b.sql', 'c.sql']);
  });
  it('a rename forgets the listings of the old path and of everything below it', () => {
    const m = new Map([['', 1], ['a', 2], ['a/b', 3], ['ab', 4], ['x', 5]]);
    expect([...listeleriUnut(m, 'a').keys()]).toEqual(['', 'ab', 'x']);
  });
});

describe('names, paths and the chosen project', () => {
  it.each([
    ['x.sql', null],
    ['  y.sql ', null],
    ['', 'gitpanel.ad-gecersiz'],
    ['   ', 'gitpanel.ad-gecersiz'],
    ['a/b', 'gitpanel.ad-gecersiz'],
    ['a\\b', 'gitpanel.ad-gecersiz'],
  ])('name %j', (ad, hata) => expect(adHatasi(ad)).toBe(hata));

  it.each([
    ['/srv/repo', '/srv/repo/db/a.sql', 'db/a.sql'],
    ['/srv/Repo/', '/SRV/repo/db/a.sql', 'db/a.sql'],
    ['C:\\Repo', 'c:/repo/x.sql', 'x.sql'],
    ['/srv/repo', '/srv/repo2/a.sql', null],
    ['/srv/repo', '/srv/repo', null],
    ['/srv/repo', '/tmp/a.sql', null],
  ])('%s and %s', (klasor, dosya, goreli) => expect(goreliYol(klasor, dosya)).toBe(goreli));

  it.each([
    ['/srv/repo/', 'a/b.sql', '/srv/repo/a/b.sql'],
    ['C:\\repo', 'a/b.sql', 'C:\\repo\\a\\b.sql'],
    ['/srv/repo', '', '/srv/repo'],
  ])('absolute path of %s + %s', (klasor, goreli, beklenen) => expect(mutlakYol(klasor, goreli)).toBe(beklenen));

  it('a stored project that is gone falls back to the active connection, then to the first', () => {
    const p = [
      { ad: 'a', baglanti: 'DEV' },
      { ad: 'b', baglanti: 'HR' },
    ];
    expect(secilenProje(p, 'b', 'DEV')?.ad).toBe('b');
    expect(secilenProje(p, 'silinmis', 'HR')?.ad).toBe('b');
    expect(secilenProje(p, null, 'YOK')?.ad).toBe('a');
    expect(secilenProje([], 'a', 'DEV')).toBeNull();
  });
});

describe('Add', () => {
  const d = durumlar([
    ['db/a.sql', 'degisti'],
    ['db/alt/b.sql', 'yeni'],
    ['db/build', 'yoksayilan'],
    ['dbx/c.sql', 'degisti'],
  ]);
  it.each([
    ['a folder becomes its changed paths, ignored ones left out', [{ yol: 'db', klasor: true }], ['db/a.sql', 'db/alt/b.sql']],
    ['a changed file stays', [{ yol: 'db/a.sql', klasor: false }], ['db/a.sql']],
    ['an unchanged file stays as it is', [{ yol: 'z.sql', klasor: false }], ['z.sql']],
    ['a folder without changes is dropped', [{ yol: 'temiz', klasor: true }], []],
    ['repeats are made one', [{ yol: 'db', klasor: true }, { yol: 'db/a.sql', klasor: false }], ['db/a.sql', 'db/alt/b.sql']],
  ])('%s', (_ne, secim, beklenen) => expect(stageYollari(secim, d)).toEqual(beklenen));
});

describe('deploy script', () => {
  it.each([
    ['a package body ending in END and its name', 'create or replace package body p as\nend p;', 'create or replace package body p as\nend p;\n/'],
    ['END; then blank lines', 'begin\n  null;\nEND;\n\n\n  \n', 'begin\n  null;\nEND;\n/'],
    ['a quoted name', 'end "P_X";', 'end "P_X";\n/'],
    ['plain statements get nothing', 'select 1 from dual;\n', 'select 1 from dual;'],
    ['END as part of a word is not END', 'update t set x_end = 1;', 'update t set x_end = 1;'],
  ])('%s', (_ne, icerik, parca) => {
    expect(deployBetigi([{ yol: 'p/x.pkb', icerik }])).toBe(`-- ==== p/x.pkb ====\n${parca}\n`);
  });
  it('blocks in order, joined by a line feed', () => {
    expect(deployBetigi([
      { yol: 'a.sql', icerik: 'select 1 from dual;' },
      { yol: 'b.pks', icerik: 'create package b as end;' },
    ])).toBe('-- ==== a.sql ====\nselect 1 from dual;\n\n-- ==== b.pks ====\ncreate package b as end;\n/\n');
  });
});
