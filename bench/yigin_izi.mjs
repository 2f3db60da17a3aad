// By hand, with the benches of the real window: what still holds memory in a page. A heap
// snapshot is taken over the DevTools protocol (which collects garbage first, so only what is
// reachable stays), read as it streams in, and summed up: the heap's size, the objects that
// match a test on their property names (the rows of a result, say), and the chain of references
// from the roots to the first of them, which names what keeps them.
//
// The snapshot is read in one pass into typed arrays sized from its own header, not parsed as one
// JSON text: a page holding a million rows gives a snapshot of several hundred megabytes.

const RAKAM0 = 48;

/** Reads the numbers of a JSON array of unsigned integers, chunk by chunk, into `hedef`. */
class SayiOkuyucu {
  constructor(hedef) {
    this.hedef = hedef;
    this.adet = 0;
    this.deger = 0;
    this.sayida = false;
  }
  /** Reads `metin` from `bas`; gives the offset past the closing bracket, or -1 when it needs more. */
  oku(metin, bas) {
    const { hedef } = this;
    for (let i = bas; i < metin.length; i++) {
      const c = metin.charCodeAt(i);
      if (c >= RAKAM0 && c <= RAKAM0 + 9) {
        this.deger = this.deger * 10 + (c - RAKAM0);
        this.sayida = true;
      } else {
        if (this.sayida) {
          if (this.adet < hedef.length) hedef[this.adet] = this.deger;
          this.adet++;
          this.deger = 0;
          this.sayida = false;
        }
        if (c === 93) return i + 1;
      }
    }
    return -1;
  }
}

/** Parses a heap snapshot given as a stream of text chunks. */
export class AnlikOkuyucu {
  constructor() {
    this.evre = 'bas';
    this.tampon = '';
    this.meta = null;
    this.dugumler = null;
    this.kenarlar = null;
    this.okuyucu = null;
    this.dizeler = null;
  }

  parca(metin) {
    this.tampon += metin;
    for (;;) {
      if (this.evre === 'bas') {
        const i = this.tampon.indexOf('"nodes":[');
        if (i < 0) return;
        const bas = this.tampon.slice(0, i).replace(/,\s*$/, '');
        this.meta = JSON.parse(`${bas}}`).snapshot;
        const m = this.meta.meta;
        this.dugumler = new Uint32Array(this.meta.node_count * m.node_fields.length);
        this.kenarlar = new Uint32Array(this.meta.edge_count * m.edge_fields.length);
        this.okuyucu = new SayiOkuyucu(this.dugumler);
        this.tampon = this.tampon.slice(i + '"nodes":['.length);
        this.evre = 'dugumler';
      } else if (this.evre === 'dugumler' || this.evre === 'kenarlar') {
        const son = this.okuyucu.oku(this.tampon, 0);
        if (son < 0) {
          this.tampon = '';
          return;
        }
        this.tampon = this.tampon.slice(son);
        if (this.evre === 'dugumler') {
          this.evre = 'kenarlar-once';
        } else this.evre = 'dizeler-once';
      } else if (this.evre === 'kenarlar-once' || this.evre === 'dizeler-once') {
        const anahtar = this.evre === 'kenarlar-once' ? '"edges":[' : '"strings":[';
        const i = this.tampon.indexOf(anahtar);
        if (i < 0) {
          // keep a tail long enough to hold a key cut in two
          this.tampon = this.tampon.slice(-16);
          return;
        }
        this.tampon = this.tampon.slice(i + anahtar.length);
        if (this.evre === 'kenarlar-once') {
          this.okuyucu = new SayiOkuyucu(this.kenarlar);
          this.evre = 'kenarlar';
        } else {
          this.dizeMetni = ['['];
          this.evre = 'dizeler';
        }
      } else {
        this.dizeMetni.push(this.tampon);
        this.tampon = '';
        return;
      }
    }
  }

  bitir() {
    const metin = this.dizeMetni.join('').replace(/\}\s*$/, '');
    this.dizeler = JSON.parse(metin);
    return new Anlik(this.meta.meta, this.dugumler, this.kenarlar, this.dizeler);
  }
}

/** A parsed snapshot and the questions the benches ask it. */
export class Anlik {
  constructor(meta, dugumler, kenarlar, dizeler) {
    this.dizeler = dizeler;
    this.dugumler = dugumler;
    this.kenarlar = kenarlar;
    const nf = meta.node_fields;
    const ef = meta.edge_fields;
    this.NA = nf.length;
    this.KA = ef.length;
    this.tur = nf.indexOf('type');
    this.ad = nf.indexOf('name');
    this.boy = nf.indexOf('self_size');
    this.kenarSayisi = nf.indexOf('edge_count');
    this.kTur = ef.indexOf('type');
    this.kAd = ef.indexOf('name_or_index');
    this.kHedef = ef.indexOf('to_node');
    this.dugumTurleri = meta.node_types[this.tur];
    this.kenarTurleri = meta.edge_types[this.kTur];
    this.n = dugumler.length / this.NA;
    // where each node's edges begin
    this.ilkKenar = new Uint32Array(this.n + 1);
    for (let i = 0, k = 0; i < this.n; i++) {
      this.ilkKenar[i] = k;
      k += dugumler[i * this.NA + this.kenarSayisi];
      this.ilkKenar[i + 1] = k;
    }
    this.zayif = this.kenarTurleri.indexOf('weak');
    this.ozellik = this.kenarTurleri.indexOf('property');
    this.ogeKenari = this.kenarTurleri.indexOf('element');
    this.gizliKenar = this.kenarTurleri.indexOf('hidden');
  }

  dugumAdi(i) {
    return this.dizeler[this.dugumler[i * this.NA + this.ad]];
  }
  dugumTuru(i) {
    return this.dugumTurleri[this.dugumler[i * this.NA + this.tur]];
  }
  kenarAdi(k) {
    const tur = this.kenarlar[k * this.KA + this.kTur];
    const ad = this.kenarlar[k * this.KA + this.kAd];
    return tur === this.ogeKenari || tur === this.gizliKenar ? `[${ad}]` : this.dizeler[ad];
  }
  hedef(k) {
    return this.kenarlar[k * this.KA + this.kHedef] / this.NA;
  }

  /** The heap's size in bytes (every node's own size). */
  boyut() {
    let t = 0;
    for (let i = 0; i < this.n; i++) t += this.dugumler[i * this.NA + this.boy];
    return t;
  }

  /** Objects that have a property of every name in `adlar`. */
  ozellikliler(adlar) {
    const istenen = new Set(adlar.map((a) => this.dizeler.indexOf(a)).filter((x) => x >= 0));
    if (istenen.size < adlar.length) return [];
    const sonuc = [];
    for (let i = 0; i < this.n; i++) {
      if (this.dugumTuru(i) !== 'object') continue;
      let bulunan = 0;
      for (let k = this.ilkKenar[i]; k < this.ilkKenar[i + 1]; k++) {
        if (this.kenarlar[k * this.KA + this.kTur] === this.ozellik && istenen.has(this.kenarlar[k * this.KA + this.kAd])) bulunan++;
      }
      if (bulunan === istenen.size) sonuc.push(i);
    }
    return sonuc;
  }

  /** The shortest chain of strong references from the snapshot's root to `hedefDugum`, as text. */
  yol(hedefDugum) {
    const onceki = new Int32Array(this.n).fill(-1);
    const oncekiKenar = new Int32Array(this.n).fill(-1);
    const kuyruk = new Uint32Array(this.n);
    let bas = 0;
    let son = 0;
    kuyruk[son++] = 0;
    onceki[0] = 0;
    while (bas < son) {
      const d = kuyruk[bas++];
      if (d === hedefDugum) break;
      for (let k = this.ilkKenar[d]; k < this.ilkKenar[d + 1]; k++) {
        if (this.kenarlar[k * this.KA + this.kTur] === this.zayif) continue;
        const h = this.hedef(k);
        if (onceki[h] >= 0) continue;
        onceki[h] = d;
        oncekiKenar[h] = k;
        kuyruk[son++] = h;
      }
    }
    if (onceki[hedefDugum] < 0) return null;
    const adimlar = [];
    for (let d = hedefDugum; d !== 0; d = onceki[d]) adimlar.push(`${this.kenarAdi(oncekiKenar[d])} → ${this.dugumTuru(d)} ${JSON.stringify(String(this.dugumAdi(d)).slice(0, 60))}`);
    return adimlar.reverse();
  }
}

/** A heap snapshot of the page over its own protocol session. */
export async function yiginAnligi(sayfa) {
  const cdp = await sayfa.createCDPSession();
  const okuyucu = new AnlikOkuyucu();
  cdp.on('HeapProfiler.addHeapSnapshotChunk', (e) => okuyucu.parca(e.chunk));
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false, captureNumericValue: false });
  await cdp.send('HeapProfiler.disable');
  await cdp.detach();
  return okuyucu.bitir();
}

/**
 * One line (and a chain of references) on what of the page's heap is reachable: its size, and
 * how many objects have every property in `adlar`, with what holds the first of them.
 */
export async function yiginOzeti(sayfa, adlar) {
  const a = await yiginAnligi(sayfa);
  const bulunan = a.ozellikliler(adlar);
  const satirlar = [`heap snapshot: ${(a.boyut() / 1048576).toFixed(1)} MB reachable in ${a.n} nodes; objects with ${adlar.join(', ')}: ${bulunan.length}`];
  if (bulunan.length > 0) {
    const yol = a.yol(bulunan[0]);
    satirlar.push(...(yol ? yol.map((s) => `    ${s}`) : ['    (no strong chain from the root)']));
  }
  return satirlar.join('\n');
}
