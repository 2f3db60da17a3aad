// Monaco, prepared once per window: its one worker, the one language every editor speaks, the
// formatter and the snippet list, the find box's keyboard fix and the light theme. Everything is
// bundled; nothing comes from the network. The editor's message language is set before this
// module loads (dil/editorDili.ts).
import * as monaco from 'monaco-editor/editor/editor.api';
import './monacoOzellikleri';
import { FindWidget } from 'monaco-editor/editor/contrib/find/browser/findWidget';
import EditorWorker from 'monaco-editor/editor/editor.worker?worker';
import { etkinDil } from '../ayarlar/etkinDil';
import { editorTemaMotoruAyarla, editorTemasi } from '../tema/editorTemasi';
import { sqlBicimlendir } from './bicimlendirici';
import { bulKutusuSekmeleri } from './bulKutusu';
import { editorMetniCevirici } from './editorMetinleri';
import { hoverKur, imzaYardimiKur, katalogTamamlamaKur, parametreTamamlamaKur } from './katalogKayit';
import { PLSQL_DIL_AYARI, PLSQL_DIL_KIMLIGI, PLSQL_MONARCH } from './plsqlDili';
import { sablonOnerileri } from './sablonlar';

export type Monaco = typeof monaco;
export type KodEditoruOrnegi = monaco.editor.IStandaloneCodeEditor;
export type EditorSecenekleri = monaco.editor.IStandaloneEditorConstructionOptions;

/** The library's theme functions, for the theme module. */
export const monacoEditoru = {
  defineTheme: (ad: string, veri: monaco.editor.IStandaloneThemeData) => monaco.editor.defineTheme(ad, veri),
  setTheme: (ad: string) => monaco.editor.setTheme(ad),
};

/**
 * The places where the catalogue-backed services plug in: completion from the catalogue, hover,
 * parameter completion and signature help. Each is registered in its turn on the first
 * `editorHazirla`, or at once when it is set later.
 */
export type SaglayiciYeri = 'katalogTamamlama' | 'hover' | 'parametreTamamlama' | 'imzaYardimi';
export type SaglayiciKurucu = (m: Monaco) => monaco.IDisposable;

const saglayicilar = new Map<SaglayiciYeri, SaglayiciKurucu>([
  ['katalogTamamlama', katalogTamamlamaKur],
  ['hover', hoverKur],
  ['parametreTamamlama', parametreTamamlamaKur],
  ['imzaYardimi', imzaYardimiKur],
]);
const kurulanlar = new Map<SaglayiciYeri, monaco.IDisposable>();
let hazir = false;

export function editorSaglayicisiAyarla(yer: SaglayiciYeri, kurucu: SaglayiciKurucu | null): void {
  kurulanlar.get(yer)?.dispose();
  kurulanlar.delete(yer);
  if (kurucu) saglayicilar.set(yer, kurucu);
  else saglayicilar.delete(yer);
  if (hazir && kurucu) kurulanlar.set(yer, kurucu(monaco));
}

function saglayiciKur(yer: SaglayiciYeri): void {
  const kurucu = saglayicilar.get(yer);
  if (kurucu) kurulanlar.set(yer, kurucu(monaco));
}

interface BulKutusuIci {
  _domNode?: HTMLElement;
  _reveal(): void;
  _hide(odakla: boolean): void;
}

function bulKutusunuDuzelt(): void {
  const proto = FindWidget.prototype as unknown as BulKutusuIci;
  const goster = proto._reveal;
  const gizle = proto._hide;
  proto._reveal = function (this: BulKutusuIci) {
    if (this._domNode) bulKutusuSekmeleri(this._domNode, false);
    goster.call(this);
  };
  proto._hide = function (this: BulKutusuIci, odakla: boolean) {
    gizle.call(this, odakla);
    if (this._domNode) bulKutusuSekmeleri(this._domNode, true);
  };
}

function sablonTamamlamasi(): monaco.IDisposable {
  const metinAl = editorMetniCevirici(etkinDil());
  return monaco.languages.registerCompletionItemProvider(PLSQL_DIL_KIMLIGI, {
    provideCompletionItems(model, konum) {
      const kelime = model.getWordUntilPosition(konum);
      const tam = model.getWordAtPosition(konum);
      const ekle = new monaco.Range(konum.lineNumber, kelime.startColumn, konum.lineNumber, konum.column);
      const degistir = new monaco.Range(konum.lineNumber, kelime.startColumn, konum.lineNumber, tam?.endColumn ?? konum.column);
      return {
        suggestions: sablonOnerileri(kelime.word, metinAl).map((o) => ({
          ...o,
          kind: monaco.languages.CompletionItemKind.Snippet,
          insertTextRules: monaco.languages.CompletionItemInsertTextRule.InsertAsSnippet,
          range: { insert: ekle, replace: degistir },
        })),
      };
    },
  });
}

function bicimlendirici(): monaco.IDisposable {
  return monaco.languages.registerDocumentFormattingEditProvider(PLSQL_DIL_KIMLIGI, {
    provideDocumentFormattingEdits(model) {
      const eski = model.getValue();
      const yeni = sqlBicimlendir(eski);
      return yeni === eski ? [] : [{ range: model.getFullModelRange(), text: yeni }];
    },
  });
}

/** Prepares Monaco on the first call; every call gives the Monaco interface. */
export function editorHazirla(): Monaco {
  if (hazir) return monaco;
  hazir = true;
  // Every worker Monaco asks for is the generic one: no language here has a worker of its own.
  self.MonacoEnvironment = { getWorker: () => new EditorWorker() };
  monaco.languages.register({ id: PLSQL_DIL_KIMLIGI });
  monaco.languages.setLanguageConfiguration(PLSQL_DIL_KIMLIGI, PLSQL_DIL_AYARI);
  monaco.languages.setMonarchTokensProvider(PLSQL_DIL_KIMLIGI, PLSQL_MONARCH);
  saglayiciKur('katalogTamamlama');
  saglayiciKur('hover');
  bicimlendirici();
  sablonTamamlamasi();
  saglayiciKur('parametreTamamlama');
  saglayiciKur('imzaYardimi');
  bulKutusunuDuzelt();
  editorTemaMotoruAyarla(monacoEditoru);
  editorTemasi(false, false);
  return monaco;
}
