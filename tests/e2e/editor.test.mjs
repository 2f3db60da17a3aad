// End to end: the main window's code editor as a user meets it — keywords upper-cased as they are
// typed, snippets on Tab, its own context menu, the Tab-focus switch, a user's shortcut over the
// editor's own binding, bookmarks written to local storage, and dropped text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, programiBaslat, ayarlariDegistir } from './destek.mjs';

let p;

// A worked example of the formatter: one line in, its laid-out form back.
const BICIMSIZ =
  'select a.id, b.name, count(*) cnt from emp a join dept b on a.dept_id = b.id and b.x = 1 left outer join loc l on l.id = b.loc where a.sal > 100 and (a.x = 1 or a.y = 2) group by a.id, b.name having count(*) > 1 order by 1;';
const BICIMLI = `SELECT a.id,
   b.name,
   COUNT(*) cnt
FROM emp a
   JOIN dept b ON a.dept_id = b.id
   AND b.x = 1
   LEFT OUTER JOIN loc l ON l.id = b.loc
WHERE a.sal > 100
   AND (a.x = 1 OR a.y = 2)
GROUP BY a.id, b.name
HAVING COUNT(*) > 1
ORDER BY 1;
`;

const metin = () => p.sayfa.evaluate(() => window.__aktifEditor.getModel().getValue());
const secim = () =>
  p.sayfa.evaluate(() => {
    const s = window.__aktifEditor.getSelection();
    return [s.startLineNumber, s.startColumn, s.endLineNumber, s.endColumn];
  });
const odakEditorde = () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.monaco-editor'));

// Puts a fixture text in the editor, the cursor at its end, the keyboard in the editor.
async function hazirla(icerik = '') {
  await p.sayfa.evaluate((icerik) => {
    const e = window.__aktifEditor;
    e.getModel().setValue(icerik);
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  }, icerik);
  await p.bekle('editörde odak', odakEditorde);
}

// The page point of a line and column, inside the editor's text.
const nokta = (satir, kolon) =>
  p.sayfa.evaluate(
    (satir, kolon) => {
      const e = window.__aktifEditor;
      e.revealPosition({ lineNumber: satir, column: kolon });
      const k = e.getScrolledVisiblePosition({ lineNumber: satir, column: kolon });
      const r = e.getDomNode().getBoundingClientRect();
      return { x: r.left + k.left + 2, y: r.top + k.top + k.height / 2 };
    },
    satir,
    kolon,
  );

async function tus(...tuslar) {
  const son = tuslar.pop();
  for (const t of tuslar) await p.sayfa.keyboard.down(t);
  await p.sayfa.keyboard.press(son);
  for (const t of tuslar.reverse()) await p.sayfa.keyboard.up(t);
}

const ayarla = (kismi) => ayarlariDegistir(p, kismi);

// The page's theme through its own button.
async function temaYap(tema) {
  const koyuMu = () => p.sayfa.evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu');
  if ((await koyuMu()) !== (tema === 'koyu')) await p.sayfa.click('[data-eylem="tema"]');
  await p.bekle(`${tema} tema`, async () => (await koyuMu()) === (tema === 'koyu'));
}

before(async () => {
  p = await programiBaslat();
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines') && !!window.__aktifEditor));
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  await p?.kapat();
});

test('keywords are upper-cased as they are typed, but not in comments or literals, and undo takes only that back', async () => {
  const durumlar = [
    // typed, what the text is afterwards
    ['select ', 'SELECT '],
    ['Select ', 'SELECT '],
    ['SELECT ', 'SELECT '],
    ['selects ', 'selects '],
    ['select 1 from dual', 'SELECT 1 FROM dual'],
    ['-- select ', '-- select '],
    ['/* select ', '/* select '],
    ["x := 'select ", "x := 'select '"],
    // A quoted name keeps its case: it is part of the name.
    ['x := "select ', 'x := "select "'],
    ['x := "a" select ', 'x := "a" SELECT '],
    ['selectx', 'selectx'],
    ['end;', 'END;'],
  ];
  for (const [yazilan, beklenen] of durumlar) {
    await hazirla();
    await p.sayfa.keyboard.type(yazilan);
    assert.equal(await metin(), beklenen, `typed ${JSON.stringify(yazilan)}`);
  }
  // A line feed after the word upper-cases it too.
  await hazirla();
  await p.sayfa.keyboard.type('begin');
  await p.sayfa.keyboard.press('Escape');
  await p.sayfa.keyboard.press('Enter');
  assert.match(await metin(), /^BEGIN\n/);

  // Undo removes the upper-casing alone, and then the typing.
  await hazirla();
  await p.sayfa.keyboard.type('select ');
  assert.equal(await metin(), 'SELECT ');
  await tus('Control', 'KeyZ');
  assert.equal(await metin(), 'select ');
  await tus('Control', 'KeyZ');
  assert.notEqual(await metin(), 'select ');
  assert.ok(!(await metin()).includes('SELECT'));

  // Pasted text is left as it is.
  await hazirla();
  await p.sayfa.evaluate(() => window.__aktifEditor.trigger('keyboard', 'paste', { text: 'select ' }));
  assert.equal(await metin(), 'select ');
});

test('a snippet name and Tab expand the snippet; a longer word and Tab indent', async () => {
  await hazirla();
  await p.sayfa.keyboard.type('declare');
  await p.sayfa.keyboard.press('Escape'); // no suggestion list open
  await p.sayfa.keyboard.press('Tab');
  assert.equal(await metin(), 'DECLARE\n   degisken_ VARCHAR2(100);\nBEGIN\n   \nEND;');
  // The first tab stop is selected for typing over.
  assert.deepEqual(await secim(), [2, 4, 2, 13]);
  await p.sayfa.keyboard.press('Escape');

  await hazirla();
  await p.sayfa.keyboard.type('declares');
  await p.sayfa.keyboard.press('Escape');
  await p.sayfa.keyboard.press('Tab');
  const sonra = await metin();
  assert.match(sonra, /^declares +$/, JSON.stringify(sonra));
});

test('Format from the context menu lays out the statement', async () => {
  await hazirla(BICIMSIZ);
  const menuAc = async () => {
    const n = await nokta(1, 10);
    await p.sayfa.mouse.click(n.x, n.y, { button: 'right' });
    await p.bekle('bağlam menüsü', () => p.sayfa.evaluate(() => !!document.querySelector('.editor-baglam-menusu')));
  };
  for (const tema of ['koyu', 'acik']) {
    await temaYap(tema);
    await menuAc();
    await p.sayfa.screenshot({ path: path.join(CIKTI, `editor-menu-${tema}.png`) });
    await p.sayfa.keyboard.press('Escape');
  }
  await menuAc();
  const ogeler = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('.editor-baglam-menusu [role="menuitem"]')].map((b) => [
      b.querySelector('.menu-etiket').textContent,
      b.querySelector('.menu-ipucu')?.textContent ?? '',
    ]),
  );
  // The main view's editor is a worksheet's: its menu starts with the run entries and the hand-over to a background job,
  // and offers going to a definition and a test block in a new worksheet.
  assert.deepEqual(ogeler, [
    ['Run', 'F8'], ['Run Script', 'Shift+F8'], ['Explain Plan', 'Shift+F10'], ['Run in background', ''],
    ['Go to Definition', 'Ctrl+click'], ['Format', 'Alt+Shift+F'], ['Test procedure', ''], ['Toggle bookmark', 'Ctrl+F2'], ['Toggle line comment', 'Ctrl+/'], ['Toggle block comment', 'Alt+Shift+A'],
    ['Find', 'Ctrl+F'], ['Replace (regex)', 'Ctrl+H'], ['Cut', 'Ctrl+X'], ['Copy', 'Ctrl+C'], ['Paste', 'Ctrl+V'], ['Select All', 'Ctrl+A'],
  ]);
  await p.sayfa.click('.editor-baglam-menusu [data-eylem="bicimlendir"]');
  await p.bekle('biçimlendirildi', async () => (await metin()) === BICIMLI);
  assert.equal(await p.sayfa.evaluate(() => !!document.querySelector('.editor-baglam-menusu')), false, 'the menu closed');
  for (const tema of ['koyu', 'acik']) {
    await temaYap(tema);
    await p.sayfa.screenshot({ path: path.join(CIKTI, `editor-${tema}.png`) });
  }
});

test('right-clicking inside a selection keeps it; elsewhere it moves the cursor; Escape closes the menu', async () => {
  await hazirla('select 1 from dual');
  const kelime = await nokta(1, 3);
  await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 1 }));
  await p.sayfa.keyboard.down('Shift');
  await tus('Control', 'ArrowRight');
  await p.sayfa.keyboard.up('Shift');
  assert.deepEqual(await secim(), [1, 1, 1, 7]);
  await p.sayfa.mouse.click(kelime.x + 8, kelime.y, { button: 'right' });
  await p.bekle('bağlam menüsü', () => p.sayfa.evaluate(() => !!document.querySelector('.editor-baglam-menusu')));
  assert.deepEqual(await secim(), [1, 1, 1, 7], 'the selection stays');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.editor-baglam-menusu')));
  assert.deepEqual(await secim(), [1, 1, 1, 7], 'Escape leaves the selection too');

  const oteki = await nokta(1, 16);
  await p.sayfa.mouse.click(oteki.x, oteki.y, { button: 'right' });
  await p.bekle('bağlam menüsü', () => p.sayfa.evaluate(() => !!document.querySelector('.editor-baglam-menusu')));
  assert.deepEqual(await secim(), [1, 16, 1, 16], 'the cursor went where the click was');
  // A click outside the menu closes it.
  await p.sayfa.mouse.click(oteki.x + 40, oteki.y + 60);
  await p.bekle('menü kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.editor-baglam-menusu')));
});

test('Ctrl+M shows the badge and lets Tab leave the editor; Ctrl+M again hides it and Tab indents', async () => {
  const rozet = () =>
    p.sayfa.evaluate(() => {
      const r = document.querySelector('[widgetid="tsvdl.tabOdakRozet"]');
      return r && getComputedStyle(r.firstElementChild ?? r).display !== 'none' && getComputedStyle(r).display !== 'none'
        ? { metin: r.textContent, ipucu: r.querySelector('.tab-odak-rozeti')?.title ?? r.title }
        : null;
    });
  await hazirla('x');
  assert.equal(await rozet(), null, 'off at start');
  await tus('Control', 'KeyM');
  assert.deepEqual(await rozet(), {
    metin: 'Tab moves focus · Ctrl+M',
    ipucu: 'Tab and Shift+Tab move focus out of the editor. Ctrl+M turns indentation with Tab back on.',
  });
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'editor-tab-odak.png') });
  await p.sayfa.keyboard.press('Tab');
  assert.equal(await odakEditorde(), false, 'Tab moved the focus out');
  assert.equal(await metin(), 'x');

  await hazirla('x');
  await tus('Control', 'KeyM');
  assert.equal(await rozet(), null, 'hidden again');
  await p.sayfa.keyboard.press('Tab');
  assert.equal(await odakEditorde(), true);
  assert.match(await metin(), /^x +$/);
});

test("a user's shortcut on Ctrl+Shift+K runs its action, not the editor's own delete-line", async () => {
  await ayarla({ kisayolOzel: { bicimlendir: 'cmd+shift+k' } });
  try {
    await hazirla(BICIMSIZ);
    await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 1 }));
    await tus('Control', 'Shift', 'KeyK');
    await p.bekle('biçimlendirildi', async () => (await metin()) === BICIMLI);
  } finally {
    await ayarla({ kisayolOzel: {} });
  }
  // Without the assignment the editor's own binding is back.
  await hazirla('a\nb\nc');
  await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 2, column: 1 }));
  await p.bekle('ayar geri geldi', () => p.sayfa.evaluate(() => JSON.parse(localStorage.getItem('ayarlar')).kisayolOzel.bicimlendir === undefined));
  await tus('Control', 'Shift', 'KeyK');
  assert.equal(await metin(), 'a\nc');
});

test('a bookmark moves up with its line when lines above it are deleted, and is written to local storage', async () => {
  const depo = () => p.sayfa.evaluate(() => JSON.parse(localStorage.getItem('yer-imleri') ?? '{}'));
  await hazirla(Array.from({ length: 10 }, (_, i) => `line ${i + 1}`).join('\n'));
  await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 6, column: 1 }));
  await tus('Control', 'F2');
  await p.bekle('yer imi yazıldı', async () => JSON.stringify(await depo()) === JSON.stringify({ 'ws:1': [{ satir: 6, metin: 'line 6' }] }));
  // The mark is drawn on the editor's next frame.
  await p.bekle('yer imi işareti', () => p.sayfa.evaluate(() => document.querySelectorAll('.monaco-editor .yer-imi').length === 1));

  // Select lines 1 and 2 and delete them.
  await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 1 }));
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.keyboard.press('ArrowDown');
  await p.sayfa.keyboard.press('ArrowDown');
  await p.sayfa.keyboard.up('Shift');
  await p.sayfa.keyboard.press('Backspace');
  assert.match(await metin(), /^line 3\n/);
  await p.bekle('yer imi taşındı', async () => JSON.stringify(await depo()) === JSON.stringify({ 'ws:1': [{ satir: 4, metin: 'line 6' }] }));

  // F2 goes to it; Ctrl+F2 there removes it and the key leaves the store.
  await p.sayfa.evaluate(() => window.__aktifEditor.setPosition({ lineNumber: 1, column: 1 }));
  await p.sayfa.keyboard.press('F2');
  assert.deepEqual(await secim(), [4, 1, 4, 1]);
  await tus('Control', 'F2');
  await p.bekle('yer imi silindi', async () => JSON.stringify(await depo()) === '{}');
});

test('dropped text lands at the drop point, as one edit, with the cursor after it', async () => {
  await hazirla('AAAA\nBBBB');
  const n = await nokta(2, 3);
  await p.sayfa.evaluate(
    ({ x, y }) => {
      const hedef = document.elementFromPoint(x, y);
      const dt = new DataTransfer();
      dt.setData('text/plain', 'xyz');
      for (const tur of ['dragenter', 'dragover', 'drop']) {
        hedef.dispatchEvent(new DragEvent(tur, { dataTransfer: dt, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      }
    },
    n,
  );
  assert.equal(await metin(), 'AAAA\nBBxyzBB');
  assert.deepEqual(await secim(), [2, 6, 2, 6]);
  await tus('Control', 'KeyZ');
  assert.equal(await metin(), 'AAAA\nBBBB');
});

test('the context menu items act on the editor, and Ctrl+/ toggles a line comment', async () => {
  const menudenSec = async (eylem, satir = 1, kolon = 1) => {
    const n = await nokta(satir, kolon);
    await p.sayfa.mouse.click(n.x, n.y, { button: 'right' });
    await p.sayfa.waitForSelector(`.editor-baglam-menusu [data-eylem="${eylem}"]`);
    await p.sayfa.click(`.editor-baglam-menusu [data-eylem="${eylem}"]`);
    await p.bekle('menü kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.editor-baglam-menusu')));
  };
  const durumlar = [
    ['yorum-satir', 'x := 1;', async () => assert.equal(await metin(), '-- x := 1;')],
    ['tumunu-sec', 'a\nbb', async () => assert.deepEqual(await secim(), [1, 1, 2, 3])],
    [
      'yer-imi',
      'a\nb',
      async () => {
        await p.bekle('yer imi', () => p.sayfa.evaluate(() => localStorage.getItem('yer-imleri') === '{"ws:1":[{"satir":1,"metin":"a"}]}'));
        await p.sayfa.evaluate(() => window.__aktifYerImi.tumunuTemizle());
        await p.bekle('yer imi temizlendi', () => p.sayfa.evaluate(() => localStorage.getItem('yer-imleri') === '{}'));
      },
    ],
  ];
  for (const [eylem, icerik, denetle] of durumlar) {
    await hazirla(icerik);
    await menudenSec(eylem);
    await denetle();
  }

  // Find opens the find box; closed again, nothing in it takes the keyboard.
  await hazirla('select 1 from dual');
  await menudenSec('bul');
  await p.bekle('bul kutusu', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .find-widget.visible')));
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.monaco-editor .find-widget textarea, .monaco-editor .find-widget input')?.getAttribute('tabindex') ?? null) !== '-1', true);
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('bul kutusu kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.monaco-editor .find-widget.visible')));
  const sekmeler = await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('.monaco-editor .find-widget input, .monaco-editor .find-widget textarea, .monaco-editor .find-widget [role="button"], .monaco-editor .find-widget [role="checkbox"]')].map((e) => e.getAttribute('tabindex')),
  );
  assert.ok(sekmeler.length > 0 && sekmeler.every((t) => t === '-1'), JSON.stringify(sekmeler));

  await hazirla('x := 1;');
  await tus('Control', 'Slash');
  assert.equal(await metin(), '-- x := 1;');
  await tus('Control', 'Slash');
  assert.equal(await metin(), 'x := 1;');
});
