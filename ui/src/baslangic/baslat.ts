// What every window's page does from its first line until its view is on screen.
import { createElement, StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { dilAyarla } from '../api/komut';
import { ayarKoprusunuKur } from '../ayarlar/kopru';
import { etkinDil } from '../ayarlar/etkinDil';
import { betikOnbelleginiKur, editorHazirOlunca } from '../cerceve/betikOnbellegi';
import { gecerliPencere } from '../cerceve/pencere';
import { dilDenetim } from '../dil/cevir';
import type { Guncelleyici } from '../durum/guncelleme';
import { kaliciDepo } from '../ortak/kaliciDepo';
import { pencereEtiketiAyarla } from '../ortak/pencereEtiketi';
import { DERLEME_TARIHI, SURUM, UYGULAMA_ADI } from '../surum';
import { girdiDavranislariniKur } from './girdiDavranislari';
import { gorunumSec, etiketSec } from './gorunum';
import { ipucuKatmaniniKur } from './ipucu';
import { jsHataKaydediciyiKur } from '../ortak/jsHatalari';
import { Kok } from './Kok';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';

declare global {
  interface Window {
    __dilDenetim?: () => string[];
  }
}

export interface BaslangicSecenekleri {
  guncelleyici?: Guncelleyici;
}

export async function baslat({ guncelleyici }: BaslangicSecenekleri = {}): Promise<void> {
  window.__dilDenetim = dilDenetim;
  jsHataKaydediciyiKur();
  const eksik = dilDenetim();
  if (eksik.length > 0) console.warn('[dil] yarım çeviri:', eksik);

  // Opened outside the program there is no bridge, hence no framework label.
  const cerceveEtiketi = await gecerliPencere()
    .etiket()
    .then((e) => e || null)
    .catch(() => null);
  const etiket = etiketSec(cerceveEtiketi, location.search);
  pencereEtiketiAyarla(cerceveEtiketi ?? etiket);

  const dil = etkinDil();
  document.documentElement.lang = dil;
  dilAyarla(dil).catch(() => undefined);
  // The main window's kept tabs and drafts are asked for now, while the view is being made.
  if (cerceveEtiketi === 'main') void kaliciDepo().yukle();
  ayarKoprusunuKur();
  ipucuKatmaniniKur();

  const kok = document.getElementById('root');
  if (!kok) throw new Error('#root yok');
  createRoot(kok).render(createElement(StrictMode, null, createElement(Kok, { gorunum: gorunumSec(etiket), guncelleyici })));

  if (cerceveEtiketi === 'main') {
    boyamadanSonra(() => void pencereyiAc(`${UYGULAMA_ADI} (${SURUM} ${DERLEME_TARIHI})`));
    editorHazirOlunca(() => void betikOnbelleginiKur());
  }
  girdiDavranislariniKur();
}
