// The few inner parts of the editor library this UI reaches, typed as far as it uses them.
declare module 'monaco-editor/editor/contrib/find/browser/findWidget' {
  export const FindWidget: { prototype: object };
}

declare module 'monaco-editor/editor/contrib/snippet/browser/snippetController2' {
  export interface SnippetController2Ornegi {
    insert(govde: string, secenekler?: { overwriteBefore?: number; overwriteAfter?: number }): void;
    isInSnippet(): boolean;
  }
  export const SnippetController2: { get(editor: unknown): SnippetController2Ornegi | null };
}
