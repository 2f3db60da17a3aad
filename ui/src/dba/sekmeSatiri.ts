// A row of the DBA panel's tab host: a tab drawn by a module of its own, with how it loads and
// what of the panel-held state loads it again. The host lists the rows in `DbaPaneli`.
import type { ReactNode } from 'react';

/** What a tab of the host is handed to draw: its last reply and the panel-held state of its controls. */
export interface SekmeBaglami {
  veri: unknown;
  durum: Readonly<Record<string, unknown>>;
  durumAyarla: (anahtar: string, deger: unknown) => void;
  /** Loads the tab again with its current state. */
  yenile: () => void;
  baglanti: string;
  /** The connection is a production one: changes need the acknowledgement. */
  prod: boolean;
  /** Into the application's message list. */
  mesaj: (metin: string, hata?: boolean) => void;
  /** Opens the Alert log tab searching for `terim`. */
  alertAra: (terim: string) => void;
}

export interface SekmeSatiri {
  /** The tab's load for a connection, with the panel-held state at the moment it runs. */
  yukle: (baglanti: string, durum: Readonly<Record<string, unknown>>) => Promise<unknown>;
  /** What of the state, when it changes, loads the tab again (an applied search, a row count). */
  anahtar?: (durum: Readonly<Record<string, unknown>>) => string;
  /** State keys that belong to the connection: emptied when it changes (a selected row). */
  baglantiyaBagli?: readonly string[];
  Gorunum: (p: SekmeBaglami) => ReactNode;
}
