// The catalogue services as Monaco providers on `plsql`: the plain results of
// katalogSaglayicilari.ts turned into Monaco's items, kinds and markdown.
import type * as monacoTipleri from 'monaco-editor/editor/editor.api';
import { hoverBul, imzaYardimi, katalogTamamla, parametreTamamla, type OgeTuru, type TamamlamaOgesi } from './katalogSaglayicilari';
import { PLSQL_DIL_KIMLIGI } from './plsqlDili';

type Monaco = typeof monacoTipleri;

function ogeCevir(m: Monaco, o: TamamlamaOgesi, range: monacoTipleri.IRange): monacoTipleri.languages.CompletionItem {
  const turler: Record<OgeTuru, monacoTipleri.languages.CompletionItemKind> = {
    Module: m.languages.CompletionItemKind.Module,
    Struct: m.languages.CompletionItemKind.Struct,
    Interface: m.languages.CompletionItemKind.Interface,
    Function: m.languages.CompletionItemKind.Function,
    Method: m.languages.CompletionItemKind.Method,
    Reference: m.languages.CompletionItemKind.Reference,
    Text: m.languages.CompletionItemKind.Text,
    Field: m.languages.CompletionItemKind.Field,
    Snippet: m.languages.CompletionItemKind.Snippet,
  };
  return {
    label: o.label,
    kind: turler[o.tur],
    insertText: o.insertText,
    range,
    ...(o.detail !== undefined ? { detail: o.detail } : {}),
    ...(o.sortText !== undefined ? { sortText: o.sortText } : {}),
    ...(o.filterText !== undefined ? { filterText: o.filterText } : {}),
    ...(o.preselect ? { preselect: true } : {}),
    // A snippet is inserted as written: its lines are already aligned under the call.
    ...(o.snippet
      ? {
          insertTextRules:
            m.languages.CompletionItemInsertTextRule.InsertAsSnippet | m.languages.CompletionItemInsertTextRule.KeepWhitespace,
        }
      : {}),
  };
}

export function katalogTamamlamaKur(m: Monaco): monacoTipleri.IDisposable {
  return m.languages.registerCompletionItemProvider(PLSQL_DIL_KIMLIGI, {
    triggerCharacters: ['.'],
    async provideCompletionItems(model, konum) {
      const kelime = model.getWordUntilPosition(konum);
      const aralik = new m.Range(konum.lineNumber, kelime.startColumn, konum.lineNumber, kelime.endColumn);
      const sonuc = await katalogTamamla(model, konum);
      return { suggestions: sonuc.ogeler.map((o) => ogeCevir(m, o, aralik)), incomplete: sonuc.eksik };
    },
  });
}

export function parametreTamamlamaKur(m: Monaco): monacoTipleri.IDisposable {
  return m.languages.registerCompletionItemProvider(PLSQL_DIL_KIMLIGI, {
    triggerCharacters: ['('],
    async provideCompletionItems(model, konum) {
      const aralik = new m.Range(konum.lineNumber, konum.column, konum.lineNumber, konum.column);
      return { suggestions: (await parametreTamamla(model, konum)).map((o) => ogeCevir(m, o, aralik)) };
    },
  });
}

export function imzaYardimiKur(m: Monaco): monacoTipleri.IDisposable {
  return m.languages.registerSignatureHelpProvider(PLSQL_DIL_KIMLIGI, {
    signatureHelpTriggerCharacters: ['(', ','],
    signatureHelpRetriggerCharacters: [',', '>'],
    async provideSignatureHelp(model, konum) {
      const y = await imzaYardimi(model, konum);
      if (!y) return null;
      return {
        value: { signatures: y.imzalar, activeSignature: y.etkinImza, activeParameter: y.etkinParametre },
        dispose() {},
      };
    },
  });
}

export function hoverKur(m: Monaco): monacoTipleri.IDisposable {
  return m.languages.registerHoverProvider(PLSQL_DIL_KIMLIGI, {
    async provideHover(model, konum) {
      const h = await hoverBul(model, konum);
      if (!h) return null;
      return {
        range: new m.Range(konum.lineNumber, h.kelime.startColumn, konum.lineNumber, h.kelime.endColumn),
        // Built from catalogue names: never trusted, no HTML, no command links.
        contents: h.parcalar.map((value) => ({ value, isTrusted: false, supportHtml: false })),
      };
    },
  });
}
