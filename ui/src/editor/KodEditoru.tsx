// The one code editor of the UI: Monaco with the settings, the theme, keyword upper-casing,
// snippets on Tab, bookmarks that survive a restart, debugger and error marks, its own context
// menu and keys, and a control object through which the host drives it.
import { ATLAMA_KAYNAGI, satiraAtlandi } from './satiraAtlama';
import './kodEditoru.css';
import { useEffect, useLayoutEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { SnippetController2 } from 'monaco-editor/editor/contrib/snippet/browser/snippetController2';
import { ayarDinle, ayarlar } from '../ayarlar/depo';
import { kisayolHaritasi } from '../ayarlar/kisayollar';
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import { macMi } from '../cerceve/platform';
import { cevir, tusMetniniYaz } from '../dil/cevir';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { noktaCapasi, usePencereIcinde } from '../ortak/pencereIcinde';
import { editorTemasi } from '../tema/editorTemasi';
import { baglamMenusuOgeleri, type BaglamEylemi, type BaglamOgesi } from './baglamMenusu';
import { ayarSecenekleri } from './ayarSecenekleri';
import { editorHazirla, type KodEditoruOrnegi, type Monaco } from './editorHazirla';
import { editorKaydet } from './etkinEditor';
import { editorEylemiTetikle, editorKisayolTetikle, editorKombinasyonu } from './kisayolBaglantisi';
import { buyukHarfAdayi, niteleyici, noktaliOnek } from './kelimeler';
import { PLSQL_DIL_KIMLIGI } from './plsqlDili';
import { sablonGenisletmesi } from './sablonlar';
import { tabOdakDegistir, tabOdakDinle } from './tabOdak';
import { editorKaydiEkle, type YerImiIslemleri } from './aktifEditor';
import { oncekiYerImi, sonrakiYerImi, yerImleriDinle, yerImleriOku, yerImleriYaz } from './yerImleri';

/** The model's tokenizer, as far as the upper-casing asks it what a word lies in. */
interface ModelBelirtecleri {
  forceTokenization(satir: number): void;
  hasAccurateTokensForLine(satir: number): boolean;
  isCheapToTokenize(satir: number): boolean;
  getLineTokens(satir: number): { findTokenIndexAtOffset(konum: number): number; getStandardTokenType(sira: number): number };
}

type model = ReturnType<Monaco['editor']['createModel']>;

/**
 * The standard token type at an offset of a line (0 other, 1 comment, 2 string, 3 regular
 * expression). Lines whose tokens are known or cheap to reach come from the model; a line far past
 * the tokenized part (a large text just opened) is tokenized alone from the start state rather
 * than tokenizing everything above it during a key press.
 */
function belirtecTuru(m: Monaco, model: model, satir: number, konum: number): number {
  const t = (model as unknown as { tokenization: ModelBelirtecleri }).tokenization;
  if (t.hasAccurateTokensForLine(satir) || t.isCheapToTokenize(satir)) {
    t.forceTokenization(satir);
    const b = t.getLineTokens(satir);
    return b.getStandardTokenType(b.findTokenIndexAtOffset(konum));
  }
  const parcalar = m.editor.tokenize(model.getLineContent(satir), PLSQL_DIL_KIMLIGI)[0] ?? [];
  let tur = '';
  for (const p of parcalar) if (p.offset <= konum) tur = p.type;
  if (/\bcomment\b/.test(tur)) return 1;
  if (/\bstring\b/.test(tur)) return 2;
  return 0;
}


/** More lines than this open without minimap and folding. */
export const BUYUK_DOSYA_SATIRI = 20000;
const YER_IMI_KAYIT_GECIKMESI_MS = 300;
const ISARET_GENISLIGI = 20;

export interface EditorSecimi {
  bas: number;
  son: number;
}

export interface EditorDurumu {
  metin: string;
  imlec: number;
  secim: EditorSecimi | null;
}

export interface KodEditoruKontrolu {
  satiraGit(satir: number): void;
  icerikDegistir(metin: string): void;
  komut(eylem: string): void;
  araligiSec(bas: number, son: number, hatirla?: boolean): void;
  bicimlendir(): void;
  bul(degistir?: boolean): void;
  kirliSifirla(): void;
  durum(): EditorDurumu;
}

export interface EditorIsareti {
  satir: number;
  kolon: number;
  mesaj: string;
  uyari?: boolean;
}

export interface KodEditoruOzellikleri {
  icerik?: string;
  yerImiAnahtari?: string;
  tema?: 'acik' | 'koyu';
  saltOkunur?: boolean;
  ilkSatir?: number;
  baglanti?: string | null;
  aktif?: boolean;
  onKirli?: () => void;
  onImlec?: (satir: number, kolon: number) => void;
  onDegisim?: (metin: string, imlec: number, secim: EditorSecimi | null) => void;
  onOlcum?: (etiket: string, ms: number, ayrinti: string) => void;
  onTanimGit?: (kelime: string, niteleyici: string, konum: number) => void;
  onTestEt?: (kelime: string, onek: string, satir: number) => void;
  calistirMenusu?: boolean;
  onArkaPlandaKos?: (() => void) | null;
  arkaPlanNeden?: string;
  isaretler?: readonly EditorIsareti[];
  breakpointSatirlari?: readonly { satir: number; etkin: boolean }[];
  onBreakpointDegis?: (satir: number) => void;
  duranSatir?: number | null;
  hataSatiri?: number | null;
  disKontrol?: (k: KodEditoruKontrolu) => void;
}


/** Whether `konum` of a line lies inside a double-quoted name (an odd number of quotes before it). */
function tirnakIcinde(satir: string, konum: number): boolean {
  let n = 0;
  for (let i = 0; i < konum; i++) if (satir.charCodeAt(i) === 34) n++;
  return n % 2 === 1;
}

/** The id of one of Monaco's own editor actions ("commentLine" → its full id). */
const monacoEylemi = (ad: string) => `editor.action.${ad}`;
const kisayolMetni = (sembol: string) => tusMetniniYaz(sembol);
const tabOdakTusu = () => (macMi() ? '⌃⇧M' : 'Ctrl+M');

/** The editor's root stands inside a container that is laid out (not hidden by a closed tab). */
// A hidden tab keeps its boxes, so its hidden attribute is what says the editor is off screen.
const gorunur = (e: HTMLElement) => e.isConnected && e.closest('[hidden]') === null && e.offsetParent !== null;
const modalAcik = () => document.querySelector(`.${MODAL_PERDE_SINIFI}`) !== null;

/**
 * Marks one whole line with the given classes until the returned function clears it; with
 * `goster` the line is scrolled into the middle when it is outside the view.
 */
function satirIsareti(
  editor: KodEditoruOrnegi | null,
  satir: number | null | undefined,
  siniflar: { className: string; glyphMarginClassName?: string; linesDecorationsClassName?: string },
  goster = false,
): (() => void) | undefined {
  if (!editor || !satir) return undefined;
  const c = editor.createDecorationsCollection([
    { range: { startLineNumber: satir, startColumn: 1, endLineNumber: satir, endColumn: 1 }, options: { isWholeLine: true, ...siniflar } },
  ]);
  if (goster) editor.revealLineInCenterIfOutsideViewport(satir);
  return () => c.clear();
}

/** Focuses without scrolling any enclosing element. */
function kaydirmadanOdakla(kap: HTMLElement, editor: KodEditoruOrnegi): void {
  const konumlar: [Element, number, number][] = [];
  for (let e: Element | null = kap.parentElement; e; e = e.parentElement) konumlar.push([e, e.scrollTop, e.scrollLeft]);
  editor.focus();
  for (const [e, ust, sol] of konumlar) {
    e.scrollTop = ust;
    e.scrollLeft = sol;
  }
}

export default function KodEditoru(o: KodEditoruOzellikleri) {
  const kapRef = useRef<HTMLDivElement>(null);
  const yerRef = useRef<HTMLDivElement>(null);
  const oz = useRef(o);
  oz.current = o;
  const editorRef = useRef<KodEditoruOrnegi | null>(null);
  const monacoRef = useRef<Monaco | null>(null);
  const [menu, menuAyarla] = useState<{ x: number; y: number; ogeler: BaglamOgesi[] } | null>(null);
  const menuKutusu = useRef<HTMLDivElement>(null);
  usePencereIcinde(menuKutusu, menu ? noktaCapasi(menu.x, menu.y) : null);
  const menuEylemiRef = useRef<(e: BaglamEylemi) => void>(() => undefined);

  useLayoutEffect(() => {
    const yer = yerRef.current;
    const kap = kapRef.current;
    if (!yer || !kap) return undefined;
    const m = editorHazirla();
    monacoRef.current = m;
    const baslangic = performance.now();
    const model: model = m.editor.createModel(oz.current.icerik ?? '', PLSQL_DIL_KIMLIGI);
    (model as unknown as { __baglanti: string | null }).__baglanti = oz.current.baglanti ?? null;
    const buyuk = model.getLineCount() > BUYUK_DOSYA_SATIRI;
    const a = ayarlar();
    const editor = m.editor.create(yer, {
      model,
      theme: editorTemasi(oz.current.tema === 'koyu', false),
      lineHeight: 20,
      scrollBeyondLastLine: false,
      unicodeHighlight: { invisibleCharacters: true, ambiguousCharacters: false, nonBasicASCII: false },
      padding: { top: 8 },
      readOnly: oz.current.saltOkunur === true,
      wordBasedSuggestions: 'off',
      contextmenu: false,
      glyphMargin: true,
      pasteAs: { enabled: false },
      dropIntoEditor: { enabled: false },
      // Indentation is the setting's, never guessed from the text.
      detectIndentation: false,
      ...ayarSecenekleri(a, buyuk),
    });
    model.updateOptions({ tabSize: a.editorGirinti, indentSize: a.editorGirinti, insertSpaces: true });
    // Bracket colours are the model's own option, on for every model unless turned off here.
    if (buyuk) model.updateOptions({ bracketColorizationOptions: { enabled: false, independentColorPoolPerBracketType: false } });
    editorRef.current = editor;
    const saltOkunur = () => oz.current.saltOkunur === true;
    const birakmalar: (() => void)[] = [];
    const at = (d: { dispose(): void }) => birakmalar.push(() => d.dispose());

    // The editor follows its place's size, except while a closed tab hides it: laid out at no
    // size, it would drop the lines it has drawn and draw them all again, minimap and all, each
    // time its tab is shown. Kept at its last size it shows again as it was.
    if (typeof ResizeObserver === 'function') {
      let son = { width: yer.clientWidth, height: yer.clientHeight };
      const boyut = new ResizeObserver((kayitlar) => {
        const k = kayitlar[kayitlar.length - 1]?.contentRect;
        if (!k || (k.width === 0 && k.height === 0) || !yer.isConnected || yer.getClientRects().length === 0) return;
        if (k.width === son.width && k.height === son.height) return;
        son = { width: k.width, height: k.height };
        editor.layout(son);
      });
      boyut.observe(yer);
      birakmalar.push(() => boyut.disconnect());
    }

    // Registries: the window's menu and shortcut actions find the editor here.
    const bookmarks: YerImiIslemleri = {
      degistir: (satir) => yerImiDegistir(satir),
      sonraki: () => yerImineGit(sonrakiYerImi),
      onceki: () => yerImineGit(oncekiYerImi),
      satirlar: () => yerImiSatirlari(),
      tumunuTemizle: () => {
        yerImleriniKur([]);
        yerImleriniKaydet();
      },
    };
    const kayit = editorKaydiEkle(editor, bookmarks);
    birakmalar.push(kayit.birak);
    const etkin = editorKaydet({
      eleman: kap,
      odakla: () => editor.focus(),
      tumunuSec: () => editor.setSelection(model.getFullModelRange()),
      oneriGizle: () => editor.trigger('kisayol', 'hideSuggestWidget', null),
    });
    birakmalar.push(etkin.birak);
    at(editor.onDidFocusEditorText(() => {
      kayit.odaklandi();
      etkin.odaklandi();
    }));

    const ayarlariUygula = (yeni: ArayuzAyarlari) => {
      editor.updateOptions(ayarSecenekleri(yeni, buyuk));
      model.updateOptions({ tabSize: yeni.editorGirinti, indentSize: yeni.editorGirinti, insertSpaces: true });
      editorTemasi(oz.current.tema === 'koyu');
    };
    birakmalar.push(ayarDinle(ayarlariUygula));

    // Tab-focus mode and its badge.
    const rozet = document.createElement('div');
    rozet.className = 'tab-odak-rozeti';
    rozet.textContent = cevir('editor.tab-odak-acik', tabOdakTusu());
    rozet.title = cevir('editor.tab-odak-ipucu', tabOdakTusu());
    rozet.style.display = 'none';
    const rozetWidget = {
      getId: () => 'tsvdl.tabOdakRozet',
      getDomNode: () => rozet,
      getPosition: () => ({ preference: m.editor.OverlayWidgetPositionPreference.BOTTOM_RIGHT_CORNER }),
    };
    editor.addOverlayWidget(rozetWidget);
    birakmalar.push(() => editor.removeOverlayWidget(rozetWidget));
    birakmalar.push(
      tabOdakDinle((acik) => {
        rozet.style.display = acik ? '' : 'none';
        editor.updateOptions({ tabFocusMode: acik });
      }),
    );

    const oneriAcik = () => kap.querySelector('.suggest-widget.visible') !== null;
    const oneriKapat = () => editor.trigger('kisayol', 'hideSuggestWidget', null);

    // Keys.
    at(editor.onKeyDown((e) => {
      const olay = e.browserEvent;
      const mac = macMi();
      const komutTusu = mac ? olay.metaKey : olay.ctrlKey;
      const dur = () => {
        e.preventDefault();
        e.stopPropagation();
      };
      const tabOdakKombosu = mac
        ? olay.ctrlKey && olay.shiftKey && !olay.metaKey && !olay.altKey && e.keyCode === m.KeyCode.KeyM
        : olay.ctrlKey && !olay.shiftKey && !olay.altKey && !olay.metaKey && e.keyCode === m.KeyCode.KeyM;
      if (tabOdakKombosu) {
        dur();
        tabOdakDegistir();
        return;
      }
      if (komutTusu && !olay.altKey && (olay.key === '/' || (olay.keyCode === 191 && olay.key !== '?'))) {
        dur();
        editor.trigger('klavye', monacoEylemi('commentLine'), null);
        return;
      }
      const kombo = editorKombinasyonu(olay);
      if (kombo !== null && (olay.ctrlKey || olay.metaKey || olay.altKey)) {
        const ozel = Object.values(ayarlar().kisayolOzel).map((k) => (typeof k === 'string' ? k.toLowerCase() : ''));
        // Back and forward are the window's wherever the keyboard is: their keys would otherwise
        // indent and outdent here, and going back into an editor would leave no way forward.
        const gezinme = kisayolHaritasi();
        if (ozel.includes(kombo) || (kombo !== '' && (kombo === gezinme.geri || kombo === gezinme.ileri))) {
          oneriKapat();
          if (editorKisayolTetikle(kombo)) {
            dur();
            return;
          }
        }
      }
      if (kombo !== null) {
        const harita = kisayolHaritasi();
        const isleyiciler: [string, () => void][] = [
          [harita.yerImi, () => yerImiDegistir()],
          [harita.yerImiSonraki, () => yerImineGit(sonrakiYerImi)],
          [harita.yerImiOnceki, () => yerImineGit(oncekiYerImi)],
        ];
        const bulunan = isleyiciler.find(([k]) => k !== '' && k === kombo);
        if (bulunan) {
          dur();
          bulunan[1]();
          return;
        }
      }
      if (
        e.keyCode === m.KeyCode.Tab && !olay.shiftKey && !olay.ctrlKey && !olay.altKey && !olay.metaKey &&
        !saltOkunur() && !editor.getOption(m.editor.EditorOption.tabFocusMode)
      ) {
        const secim = editor.getSelection();
        const snippet = SnippetController2.get(editor);
        if (!secim || !secim.isEmpty() || oneriAcik() || snippet?.isInSnippet()) return;
        const genis = sablonGenisletmesi(model.getLineContent(secim.startLineNumber), secim.startColumn - 1);
        if (!genis || !snippet) return;
        dur();
        snippet.insert(genis.sablon.govde, { overwriteBefore: genis.son - genis.bas });
      }
    }));
    // Run, plan and debug keys belong to the application.
    for (const tus of ['F5', 'F8', 'F9', 'F10', 'F11'] as const) {
      for (const shift of [false, true]) {
        editor.addCommand((shift ? m.KeyMod.Shift : 0) | m.KeyCode[tus], () => {
          oneriKapat();
          editorKisayolTetikle(`${shift ? 'shift+' : ''}${tus.toLowerCase()}`);
        });
      }
    }

    // Keyword upper-casing, as an edit of its own so that undo takes it back alone.
    if (!saltOkunur()) {
      at(model.onDidChangeContent((e) => {
        if (e.isUndoing || e.isRedoing || e.isFlush || e.changes.length !== 1 || !ayarlar().otomatikBuyukHarf) return;
        const c = e.changes[0];
        if (c.rangeLength !== 0 || c.text === '') return;
        const satir = c.range.startLineNumber;
        const aday = buyukHarfAdayi(model.getLineContent(satir), c.range.startColumn - 1, c.text);
        if (!aday) return;
        const tur = belirtecTuru(m, model, satir, aday.bas);
        // 1 comment, 2 string, 3 regular expression: words there are text, not keywords. A
        // quoted name is a name whose case matters, so a word inside one is left alone too.
        if (tur !== 0 || tirnakIcinde(model.getLineContent(satir), aday.bas)) return;
        queueMicrotask(() => {
          const aralik = new m.Range(satir, aday.bas + 1, satir, aday.son + 1);
          const simdi = model.isDisposed() ? '' : model.getValueInRange(aralik);
          if (simdi === aday.yeni || simdi.toUpperCase() !== aday.yeni) return;
          editor.pushUndoStop();
          editor.executeEdits('buyuk-harf', [{ range: aralik, text: aday.yeni }]);
          editor.pushUndoStop();
        });
      }));
    }

    // Bookmarks.
    const yerImleri = editor.createDecorationsCollection();
    let yukleniyor = false;
    const yerImiSecenekleri = () => ({
      isWholeLine: true,
      glyphMarginClassName: 'yer-imi',
      className: 'yer-imi-satir',
      glyphMarginHoverMessage: { value: cevir('editor.yer-imi-hover') },
      stickiness: m.editor.TrackedRangeStickiness.NeverGrowsWhenTypingAtEdges,
    });
    function yerImiSatirlari(): number[] {
      return [...new Set(yerImleri.getRanges().map((r) => r.startLineNumber))].sort((x, y) => x - y);
    }
    function yerImleriniKur(satirlar: readonly number[]): void {
      yerImleri.set(satirlar.map((s) => ({ range: new m.Range(s, 1, s, 1), options: yerImiSecenekleri() })));
    }
    function yerImleriniKaydet(): void {
      const anahtar = oz.current.yerImiAnahtari;
      if (!anahtar || yukleniyor) return;
      // each line keeps the editor's connection, so a source's bookmark opens that connection's tab
      const baglanti = oz.current.baglanti ?? undefined;
      yerImleriYaz(anahtar, yerImiSatirlari().map((s) => ({ satir: s, metin: model.getLineContent(s), ...(baglanti !== undefined ? { baglanti } : {}) })), editor);
    }
    function yerImiDegistir(satir?: number): void {
      const hedef = satir ?? editor.getPosition()?.lineNumber ?? 1;
      const var_ = yerImiSatirlari();
      yerImleriniKur(var_.includes(hedef) ? var_.filter((s) => s !== hedef) : [...var_, hedef]);
      yerImleriniKaydet();
    }
    function yerImineGit(sec: (satirlar: readonly number[], satir: number) => number | undefined): void {
      const s = sec(yerImiSatirlari(), editor.getPosition()?.lineNumber ?? 1);
      if (s === undefined) return;
      editor.revealLineInCenter(s);
      editor.setPosition({ lineNumber: s, column: 1 });
      editor.focus();
    }
    const yerImleriniYukle = () => {
      const anahtar = oz.current.yerImiAnahtari;
      if (!anahtar) return;
      const son = model.getLineCount();
      yukleniyor = true;
      try {
        yerImleriniKur(yerImleriOku(anahtar).map((y) => y.satir).filter((s) => s >= 1 && s <= son));
      } finally {
        yukleniyor = false;
      }
    };
    yerImleriniYukle();
    at(yerImleri.onDidChange(() => yerImleriniKaydet()));
    birakmalar.push(yerImleriDinle((anahtar, kaynak) => {
      if (anahtar === oz.current.yerImiAnahtari && kaynak !== editor) yerImleriniYukle();
    }));
    let yerImiZamanlayici: ReturnType<typeof setTimeout> | undefined;
    at(model.onDidChangeContent(() => {
      clearTimeout(yerImiZamanlayici);
      yerImiZamanlayici = setTimeout(yerImleriniKaydet, YER_IMI_KAYIT_GECIKMESI_MS);
    }));
    birakmalar.push(() => clearTimeout(yerImiZamanlayici));
    at(editor.onMouseDown((e) => {
      if (e.target.type !== m.editor.MouseTargetType.GUTTER_GLYPH_MARGIN || !e.target.position) return;
      const satir = e.target.position.lineNumber;
      if (oz.current.onBreakpointDegis) oz.current.onBreakpointDegis(satir);
      else yerImiDegistir(satir);
    }));

    // Go to definition.
    const tanimaGit = (konum: { lineNumber: number; column: number } | null) => {
      const cagri = oz.current.onTanimGit;
      if (!cagri || !konum) return;
      const kelime = model.getWordAtPosition(konum);
      if (!kelime) return;
      const satir = model.getLineContent(konum.lineNumber);
      cagri(kelime.word, niteleyici(satir, kelime.startColumn - 1), model.getOffsetAt({ lineNumber: konum.lineNumber, column: kelime.startColumn }));
    };
    at(editor.onMouseDown((e) => {
      const b = e.event;
      const komut = macMi() ? b.metaKey : b.ctrlKey;
      if (!komut || b.altKey || b.shiftKey || !oz.current.onTanimGit) return;
      if (e.target.type === m.editor.MouseTargetType.CONTENT_TEXT && e.target.position) tanimaGit(e.target.position);
    }));
    at(editor.addAction({
      id: 'tanima-git',
      label: cevir('editor.tanim-git'),
      precondition: undefined,
      run: () => tanimaGit(editor.getPosition()),
    }));

    // Change notifications, one per task.
    let hatirlanan: EditorSecimi | null = null;
    let programSecimi = false;
    let kirli = false;
    const durum = (): EditorDurumu => {
      const sec = editor.getSelection();
      let secim: EditorSecimi | null = null;
      if (sec && !sec.isEmpty()) {
        const bas = model.getOffsetAt(sec.getStartPosition());
        const son = model.getOffsetAt(sec.getEndPosition());
        secim = hatirlanan && hatirlanan.bas === bas && hatirlanan.son === son ? null : { bas, son };
      }
      const konum = editor.getPosition();
      return { metin: model.getValue(), imlec: konum ? model.getOffsetAt(konum) : 0, secim };
    };
    let bekleyen = false;
    const bildir = () => {
      if (bekleyen || !oz.current.onDegisim) return;
      bekleyen = true;
      queueMicrotask(() => {
        bekleyen = false;
        if (model.isDisposed()) return;
        const d = durum();
        oz.current.onDegisim?.(d.metin, d.imlec, d.secim);
      });
    };
    at(model.onDidChangeContent(() => {
      if (!kirli) {
        kirli = true;
        oz.current.onKirli?.();
      }
      bildir();
    }));
    // The line the cursor stood on before its latest move, for a jump to report where it left.
    let sonSatir: number | null = editor.getPosition()?.lineNumber ?? null;
    at(editor.onDidChangeCursorPosition((e) => {
      oz.current.onImlec?.(e.position.lineNumber, e.position.column);
      if (e.source === ATLAMA_KAYNAGI) satiraAtlandi(kap, e.position.lineNumber, sonSatir);
      sonSatir = e.position.lineNumber;
      bildir();
    }));
    at(editor.onDidChangeCursorSelection(() => {
      if (!programSecimi) hatirlanan = null;
      bildir();
    }));

    // The control object.
    const kontrol: KodEditoruKontrolu = {
      satiraGit: (satir) => {
        const s = Math.max(1, Math.min(satir, model.getLineCount()));
        editor.revealLineInCenter(s);
        editor.setPosition({ lineNumber: s, column: 1 });
        editor.focus();
      },
      icerikDegistir: (metin) => {
        editor.pushUndoStop();
        editor.executeEdits('icerik', [{ range: model.getFullModelRange(), text: metin }]);
        editor.pushUndoStop();
      },
      komut: (eylem) => {
        editor.focus();
        void editor.getAction(eylem)?.run();
      },
      araligiSec: (bas, son, hatirla = false) => {
        const r = m.Range.fromPositions(model.getPositionAt(bas), model.getPositionAt(son));
        programSecimi = true;
        try {
          editor.setSelection(r);
        } finally {
          programSecimi = false;
        }
        hatirlanan = hatirla ? { bas: Math.min(bas, son), son: Math.max(bas, son) } : null;
        editor.revealRangeInCenterIfOutsideViewport(r);
      },
      bicimlendir: () => {
        editor.focus();
        void editor.getAction(monacoEylemi('formatDocument'))?.run();
      },
      bul: (degistir = false) => {
        editor.focus();
        void editor.getAction(degistir ? monacoEylemi('startFindReplaceAction') : 'actions.find')?.run();
      },
      kirliSifirla: () => {
        kirli = false;
      },
      durum,
    };
    kayit.kontrol(kontrol);

    // Context menu and its actions.
    const kelimeVeOnek = () => {
      const konum = editor.getPosition();
      const satir = konum?.lineNumber ?? 1;
      const kelime = konum ? model.getWordAtPosition(konum) : null;
      if (!kelime) return { kelime: '', onek: '', satir };
      return { kelime: kelime.word, onek: noktaliOnek(model.getLineContent(satir), kelime.startColumn - 1), satir };
    };
    menuEylemiRef.current = (eylem) => {
      const eylemler: Record<BaglamEylemi, () => void> = {
        // by the action, not its key: during a debug run the run keys are the step keys
        calistir: () => editorEylemiTetikle('statement'),
        script: () => editorEylemiTetikle('script'),
        plan: () => editorEylemiTetikle('plan'),
        'arka-plan': () => oz.current.onArkaPlandaKos?.(),
        'tanim-git': () => tanimaGit(editor.getPosition()),
        bicimlendir: () => kontrol.bicimlendir(),
        'test-et': () => {
          const k = kelimeVeOnek();
          oz.current.onTestEt?.(k.kelime, k.onek, k.satir);
        },
        'yer-imi': () => yerImiDegistir(),
        'yorum-satir': () => kontrol.komut(monacoEylemi('commentLine')),
        'yorum-blok': () => kontrol.komut(monacoEylemi('blockComment')),
        bul: () => kontrol.bul(false),
        degistir: () => kontrol.bul(true),
        kes: () => {
          editor.focus();
          editor.trigger('menu', monacoEylemi('clipboardCutAction'), null);
        },
        kopyala: () => {
          editor.focus();
          editor.trigger('menu', monacoEylemi('clipboardCopyAction'), null);
        },
        yapistir: () => {
          void navigator.clipboard
            ?.readText()
            .then((metin) => {
              const sec = editor.getSelection();
              if (!sec || model.isDisposed()) return;
              editor.executeEdits('yapistir', [{ range: sec, text: metin, forceMoveMarkers: true }]);
              editor.pushUndoStop();
              editor.focus();
            })
            .catch(() => undefined);
        },
        'tumunu-sec': () => {
          editor.focus();
          editor.setSelection(model.getFullModelRange());
        },
      };
      eylemler[eylem]();
    };
    const sagTik = (e: MouseEvent) => {
      e.preventDefault();
      e.stopPropagation();
      const hedef = editor.getTargetAtClientPoint(e.clientX, e.clientY);
      const sec = editor.getSelection();
      const konum = hedef?.position;
      if (konum && !(sec && !sec.isEmpty() && sec.containsPosition(konum))) editor.setPosition(konum);
      const s = oz.current;
      const harita = kisayolHaritasi();
      const ogeler = baglamMenusuOgeleri(
        {
          saltOkunur: s.saltOkunur === true,
          calistirMenusu: s.calistirMenusu === true,
          arkaPlan: 'onArkaPlandaKos' in s ? (s.onArkaPlandaKos ?? null) : undefined,
          tanimGit: s.onTanimGit !== undefined,
          testEt: s.onTestEt !== undefined,
        },
        harita,
        ayarlar().kisayolOzel,
      );
      menuAyarla({ x: e.clientX, y: e.clientY, ogeler });
    };
    yer.addEventListener('contextmenu', sagTik, true);
    birakmalar.push(() => yer.removeEventListener('contextmenu', sagTik, true));

    // Drag and drop of plain text.
    const suruklemeUstunde = (e: DragEvent) => {
      if (!e.dataTransfer?.types.includes('text/plain')) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = saltOkunur() ? 'none' : 'copy';
    };
    const birak = (e: DragEvent) => {
      const metin = e.dataTransfer?.getData('text/plain') ?? '';
      if (!e.dataTransfer?.types.includes('text/plain')) return;
      e.preventDefault();
      e.stopPropagation();
      if (saltOkunur() || metin === '') return;
      const konum = editor.getTargetAtClientPoint(e.clientX, e.clientY)?.position ?? editor.getPosition();
      if (!konum) return;
      const bas = model.getOffsetAt(konum);
      editor.pushUndoStop();
      editor.executeEdits('birak', [{ range: m.Range.fromPositions(konum, konum), text: metin }]);
      editor.pushUndoStop();
      editor.setPosition(model.getPositionAt(bas + metin.length));
      editor.focus();
    };
    yer.addEventListener('dragover', suruklemeUstunde, true);
    yer.addEventListener('drop', birak, true);
    birakmalar.push(() => {
      yer.removeEventListener('dragover', suruklemeUstunde, true);
      yer.removeEventListener('drop', birak, true);
    });

    oz.current.disKontrol?.(kontrol);
    oz.current.onOlcum?.('editor_acilis', performance.now() - baslangic, `satir=${model.getLineCount()}${buyuk ? ' buyuk-dosya-modu' : ''}`);

    const ilk = oz.current.ilkSatir ?? 0;
    if (ilk > 1) {
      const s = Math.min(ilk, model.getLineCount());
      editor.revealLineInCenter(s);
      editor.setSelection(new m.Range(s, 1, s, model.getLineMaxColumn(s)));
      oz.current.onImlec?.(s, 1);
    }
    {
      const d = durum();
      oz.current.onDegisim?.(d.metin, d.imlec, d.secim);
    }

    return () => {
      for (const b of birakmalar.reverse()) b();
      m.editor.setModelMarkers(model, 'ora', []);
      editor.dispose();
      model.dispose();
      editorRef.current = null;
    };
  }, []);

  // Activation: report the cursor and take the keyboard, unless a dialog holds it.
  useEffect(() => {
    const editor = editorRef.current;
    const kap = kapRef.current;
    if (!o.aktif || !editor || !kap) return undefined;
    const konum = editor.getPosition();
    if (konum) oz.current.onImlec?.(konum.lineNumber, konum.column);
    let bekleyen: MutationObserver | null = null;
    const kare = requestAnimationFrame(() => {
      if (!gorunur(kap)) return;
      if (!modalAcik()) {
        kaydirmadanOdakla(kap, editor);
        return;
      }
      // A dialog that opened first keeps the keyboard; once it has closed and left it to nobody,
      // the editor takes it.
      bekleyen = new MutationObserver(() => {
        if (modalAcik()) return;
        bekleyen?.disconnect();
        bekleyen = null;
        const simdiki = document.activeElement;
        if (simdiki === null || simdiki === document.body) kaydirmadanOdakla(kap, editor);
      });
      bekleyen.observe(document.body, { childList: true, subtree: true });
    });
    return () => {
      cancelAnimationFrame(kare);
      bekleyen?.disconnect();
    };
  }, [o.aktif]);

  useEffect(() => {
    if (editorRef.current) editorTemasi(o.tema === 'koyu');
  }, [o.tema]);

  useEffect(() => {
    const model = editorRef.current?.getModel();
    if (model) (model as unknown as { __baglanti: string | null }).__baglanti = o.baglanti ?? null;
  }, [o.baglanti]);

  useEffect(() => {
    editorRef.current?.updateOptions({ readOnly: o.saltOkunur === true });
  }, [o.saltOkunur]);

  // Marks driven by properties, each in a collection of its own.
  const bpAnahtari = JSON.stringify(o.breakpointSatirlari ?? []);
  useEffect(() => {
    const editor = editorRef.current;
    if (!editor) return undefined;
    const c = editor.createDecorationsCollection(
      (o.breakpointSatirlari ?? []).map((b) => ({
        range: { startLineNumber: b.satir, startColumn: 1, endLineNumber: b.satir, endColumn: 1 },
        options: {
          glyphMarginClassName: b.etkin ? 'bp-glyph' : 'bp-glyph pasif',
          glyphMarginHoverMessage: { value: cevir(b.etkin ? 'debug.bp-hover' : 'debug.bp-pasif-hover') },
        },
      })),
    );
    return () => c.clear();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [bpAnahtari]);

  useEffect(
    () =>
      satirIsareti(editorRef.current, o.duranSatir, { className: 'debug-duran-satir', glyphMarginClassName: 'debug-duran-glyph' }, true),
    [o.duranSatir],
  );

  useEffect(
    () => satirIsareti(editorRef.current, o.hataSatiri, { className: 'yigin-hata-satir', linesDecorationsClassName: 'yigin-hata-serit' }),
    [o.hataSatiri],
  );

  const isaretAnahtari = JSON.stringify(o.isaretler ?? []);
  useEffect(() => {
    const m = monacoRef.current;
    const model = editorRef.current?.getModel();
    if (!m || !model) return;
    m.editor.setModelMarkers(
      model,
      'ora',
      (o.isaretler ?? []).map((i) => {
        const kolon = Math.max(1, i.kolon);
        return {
          severity: i.uyari ? m.MarkerSeverity.Warning : m.MarkerSeverity.Error,
          message: i.mesaj,
          startLineNumber: i.satir,
          startColumn: kolon,
          endLineNumber: i.satir,
          endColumn: i.kolon + ISARET_GENISLIGI,
        };
      }),
    );
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isaretAnahtari]);

  // The menu closes on a click outside it and on Escape.
  useEffect(() => {
    if (!menu) return undefined;
    const disari = (e: MouseEvent) => {
      if (e.target instanceof Element && e.target.closest('.editor-baglam-menusu')) return;
      menuAyarla(null);
    };
    const kacis = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      menuAyarla(null);
      editorRef.current?.focus();
    };
    window.addEventListener('mousedown', disari, true);
    window.addEventListener('keydown', kacis, true);
    return () => {
      window.removeEventListener('mousedown', disari, true);
      window.removeEventListener('keydown', kacis, true);
    };
  }, [menu]);

  const sec = (e: ReactMouseEvent, eylem: BaglamEylemi) => {
    e.preventDefault();
    menuAyarla(null);
    menuEylemiRef.current(eylem);
  };

  return (
    <div className="kod-editoru calisma-sayfasi" data-testid="editor" data-sql="" ref={kapRef}>
      <div className="kod-editoru-yuzeyi" ref={yerRef} />
      {menu && (
        <div ref={menuKutusu} className="editor-baglam-menusu" role="menu" style={{ left: menu.x, top: menu.y }}>
          {menu.ogeler.map((og, i) =>
            og.tur === 'ayrac' ? (
              <div key={`ayrac-${i}`} className="ayrac" role="separator" />
            ) : (
              <button
                key={og.eylem}
                type="button"
                role="menuitem"
                data-eylem={og.eylem}
                disabled={og.devreDisi}
                title={og.devreDisi ? o.arkaPlanNeden : undefined}
                onMouseDown={(e) => e.preventDefault()}
                onClick={(e) => sec(e, og.eylem)}
              >
                <span className="menu-etiket">{cevir(og.etiket)}</span>
                {og.ipucu !== '' && (
                  <span className="menu-ipucu">{og.eylem === 'tanim-git' ? cevir('editor.tik') : kisayolMetni(og.ipucu)}</span>
                )}
              </button>
            ),
          )}
        </div>
      )}
    </div>
  );
}

