// The object tree's table and materialized-view actions that run one statement through the
// run dialog: rename, truncate, drop, refresh.
import type { Eylem } from './eylemler';
import { mviewTazele, tabloBosalt, tabloSil, tabloYenidenAdlandir } from './eylemler';

export interface TabloEylemCagrilari {
  onTabloRename(owner: string, ad: string): void;
  onTabloTruncate(owner: string, ad: string): void;
  onTabloSil(owner: string, ad: string): void;
  onMviewRefresh(owner: string, ad: string): void;
}

/** The tree's callbacks, each handing `ac` the action whose run dialog is to open. */
export function tabloEylemCagrilari(ac: (e: Eylem) => void): TabloEylemCagrilari {
  return {
    onTabloRename: (owner, ad) => ac(tabloYenidenAdlandir(owner, ad)),
    onTabloTruncate: (owner, ad) => ac(tabloBosalt(owner, ad)),
    onTabloSil: (owner, ad) => ac(tabloSil(owner, ad)),
    onMviewRefresh: (owner, ad) => ac(mviewTazele(owner, ad)),
  };
}
