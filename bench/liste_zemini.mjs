// The floor of a virtual list's figures in the real window: the same rows as the list draws
// (the HTML of its rows on screen, taken from the page), drawn with no framework into a box of the
// list's size, in two places: beside the page's own elements (every stylesheet of the page applies)
// and inside a shadow root holding only the list's own rules (a bare page). Each keystroke
// replaces every drawn row, each scroll frame moves the slice by `adim` rows, the same as the
// benches do to the list. What is left between these figures and the list's own is the list's
// script (the framework, the rows' work); what the floor costs is the engine's.

/**
 * Runs in the page. `kap` selects the list's scrolling box, `satir` its rows, `h` the row height,
 * `adet` the rows the list holds, `adim` the rows a scroll frame moves, `kurallar` the CSS text of
 * the list's own rules (for the shadow root). Returns per place: the keystroke-like replacements
 * (to the frame after the one that showed them) and the scroll frames' cost and intervals.
 */
export async function zeminOlc(sayfa, { kap, satir, h, adet, adim, kurallar, tus = 8 }) {
  return sayfa.evaluate(
    async ({ kap, satir, h, adet, adim, kurallar, tus }) => {
      const liste = document.querySelector(kap);
      const ornekler = [...liste.querySelectorAll(satir)].map((e) => e.outerHTML);
      if (ornekler.length === 0) throw new Error('no rows to copy');
      const cizilen = ornekler.length;
      const kare = () => new Promise((coz) => requestAnimationFrame(coz));
      const sonuc = {};
      for (const yer of ['sayfa', 'golge']) {
        const kutu = document.createElement('div');
        const r = liste.getBoundingClientRect();
        kutu.style.cssText = `position:fixed;left:${r.left}px;top:${r.top}px;width:${r.width}px;height:${r.height}px;overflow-y:auto;overflow-anchor:none;z-index:9999;background:Canvas`;
        kutu.className = liste.className;
        let kok = kutu;
        if (yer === 'golge') {
          const ev = document.createElement('div');
          document.body.append(ev);
          const golge = ev.attachShadow({ mode: 'open' });
          const stil = document.createElement('style');
          stil.textContent = kurallar;
          golge.append(stil, kutu);
          kok = kutu;
        } else document.body.append(kutu);
        const ust = document.createElement('div');
        const alt = document.createElement('div');
        kok.append(ust, alt);
        const govde = document.createElement('template');
        // the rows from `bas`, each a copy of a drawn row, so that every frame's rows are new nodes
        const ciz = (ilk, tur) => {
          const bas = Math.max(0, Math.min(ilk, adet - cizilen));
          while (ust.nextSibling !== alt) ust.nextSibling.remove();
          govde.innerHTML = Array.from({ length: cizilen }, (_, i) => ornekler[(bas + i + tur) % cizilen]).join('');
          alt.before(govde.content);
          ust.style.height = `${bas * h}px`;
          alt.style.height = `${Math.max(0, adet - bas - cizilen) * h}px`;
        };
        ciz(0, 0);
        await kare();
        await kare();
        const tuslar = [];
        for (let i = 1; i <= tus; i++) {
          const bas = performance.now();
          ciz(0, i);
          await kare();
          await kare();
          tuslar.push(performance.now() - bas);
        }
        const kaydir = await new Promise((coz) => {
          kutu.scrollTop = 0;
          const araliklar = [];
          const isler = [];
          const kanal = new MessageChannel();
          let kareBasi = 0;
          kanal.port1.onmessage = () => isler.push(performance.now() - kareBasi);
          let onceki = 0;
          const ad = (t) => {
            if (onceki) araliklar.push(t - onceki);
            onceki = t;
            if (kutu.scrollTop + kutu.clientHeight >= kutu.scrollHeight - 1 || araliklar.length >= 600) return coz({ araliklar, isler });
            kareBasi = performance.now();
            kutu.scrollTop += adim * h;
            // the slice the list would draw there, with as many rows above the view as it keeps
            const gorunen = Math.floor(kutu.scrollTop / h);
            ciz(Math.max(0, gorunen - Math.floor((cizilen - Math.ceil(kutu.clientHeight / h)) / 2)), 0);
            kanal.port2.postMessage(0);
            requestAnimationFrame(ad);
          };
          requestAnimationFrame(ad);
        });
        (yer === 'golge' ? kutu.getRootNode().host : kutu).remove();
        sonuc[yer] = { cizilen, tuslar, ...kaydir };
      }
      return sonuc;
    },
    { kap, satir, h, adet, adim, kurallar, tus },
  );
}
