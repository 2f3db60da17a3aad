// The page's own tooltips in place of the browser's `title` tooltips (outside the code editors):
// they follow the theme, appear after a short pause, and follow one another without a pause.
const GECIKME_MS = 300;
const ARDISIK_MS = 600;
const ARA_PX = 6;
const KENAR_PX = 4;
const ASIL = 'data-ipucu-asil';

export interface Kutu {
  left: number;
  top: number;
  width: number;
  height: number;
  bottom: number;
}

/** Below the target and centred on it; above it when there is no room below; kept off the edges. */
export function ipucuKonumu(hedef: Kutu, genislik: number, yukseklik: number, pencereG: number, pencereY: number): { sol: number; ust: number } {
  let ust = hedef.bottom + ARA_PX;
  if (ust + yukseklik > pencereY - KENAR_PX) ust = Math.max(KENAR_PX, hedef.top - ARA_PX - yukseklik);
  let sol = hedef.left + hedef.width / 2 - genislik / 2;
  sol = Math.max(KENAR_PX, Math.min(sol, pencereG - KENAR_PX - genislik));
  return { sol: Math.round(sol), ust: Math.round(ust) };
}

export function ipucuKatmaniniKur(belge: Document = document, simdi: () => number = () => Date.now()): () => void {
  const pencere = belge.defaultView ?? window;
  const ipucu = belge.createElement('div');
  ipucu.className = 'ipucu';
  ipucu.setAttribute('role', 'tooltip');
  ipucu.hidden = true;
  const ekle = () => belge.body.appendChild(ipucu);
  if (belge.body) ekle();
  else belge.addEventListener('DOMContentLoaded', ekle, { once: true });

  let hedef: Element | null = null;
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  let gozlemci: MutationObserver | null = null;
  let sonGizleme = -Infinity;

  const basligiTasi = (e: Element) => {
    const baslik = e.getAttribute('title');
    if (baslik === null || baslik === '') return false;
    e.setAttribute(ASIL, baslik);
    e.removeAttribute('title');
    return true;
  };

  const yerlestir = () => {
    if (!hedef) return;
    const { sol, ust } = ipucuKonumu(hedef.getBoundingClientRect(), ipucu.offsetWidth, ipucu.offsetHeight, pencere.innerWidth, pencere.innerHeight);
    ipucu.style.left = `${sol}px`;
    ipucu.style.top = `${ust}px`;
  };

  const goster = () => {
    zamanlayici = undefined;
    if (!hedef || !hedef.isConnected) return;
    const metin = hedef.getAttribute(ASIL) ?? '';
    if (metin === '') return;
    ipucu.textContent = metin;
    ipucu.hidden = false;
    yerlestir();
  };

  const gizle = () => {
    clearTimeout(zamanlayici);
    zamanlayici = undefined;
    gozlemci?.disconnect();
    gozlemci = null;
    if (hedef) {
      const asil = hedef.getAttribute(ASIL);
      if (asil !== null && !hedef.hasAttribute('title')) hedef.setAttribute('title', asil);
      hedef.removeAttribute(ASIL);
      hedef = null;
    }
    if (!ipucu.hidden) {
      ipucu.hidden = true;
      sonGizleme = simdi();
    }
  };

  const uzerine = (e: MouseEvent) => {
    const eleman = e.target instanceof Element ? e.target : null;
    if (!eleman || eleman.closest('.monaco-editor') || eleman === ipucu) return;
    const yeni = eleman.closest(`[title]:not([title=""]), [${ASIL}]`);
    if (yeni === hedef) return;
    const hemen = simdi() - sonGizleme < ARDISIK_MS || !ipucu.hidden;
    gizle();
    if (!yeni) return;
    hedef = yeni;
    basligiTasi(yeni);
    gozlemci = new MutationObserver(() => {
      if (hedef && basligiTasi(hedef) && !ipucu.hidden) {
        ipucu.textContent = hedef.getAttribute(ASIL) ?? '';
        yerlestir();
      }
    });
    gozlemci.observe(yeni, { attributes: true, attributeFilter: ['title'] });
    if (hemen) goster();
    else zamanlayici = setTimeout(goster, GECIKME_MS);
  };

  const disina = (e: MouseEvent) => {
    if (!hedef) return;
    const gidilen = e.relatedTarget;
    if (gidilen instanceof Node && hedef.contains(gidilen)) return;
    gizle();
  };

  belge.addEventListener('mouseover', uzerine);
  belge.addEventListener('mouseout', disina);
  const gizleyiciler = ['mousedown', 'keydown', 'wheel'] as const;
  for (const ad of gizleyiciler) belge.addEventListener(ad, gizle, true);
  belge.addEventListener('scroll', gizle, true);
  pencere.addEventListener('blur', gizle);

  return () => {
    gizle();
    belge.removeEventListener('mouseover', uzerine);
    belge.removeEventListener('mouseout', disina);
    for (const ad of gizleyiciler) belge.removeEventListener(ad, gizle, true);
    belge.removeEventListener('scroll', gizle, true);
    pencere.removeEventListener('blur', gizle);
    ipucu.remove();
  };
}
