// The UI's own version and build date, shown in the main window's title and the status bar.
export const SURUM = '0.18.8';
export const DERLEME_TARIHI = '2026-12-10';
export const UYGULAMA_ADI = 'Tessaravondel';
