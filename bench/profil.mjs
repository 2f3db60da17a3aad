// The page's CPU profile over a stretch of a bench, through a CDP session of the window: the
// functions with the most time of their own, beside the time the page spent in script, style
// and layout, so that a slow frame or key points at its cause.

/** Starts the sampling profiler (0.1 ms) and notes the page's metrics. */
export async function profilBaslat(sayfa) {
  const cdp = await sayfa.createCDPSession();
  await cdp.send('Performance.enable');
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  const once = await cdp.send('Performance.getMetrics');
  await cdp.send('Profiler.start');
  return { cdp, once };
}

/** Stops the profiler: the script, style and layout time since the start, and the top functions by own time. */
export async function profilOzeti({ cdp, once }) {
  const { profile } = await cdp.send('Profiler.stop');
  const sonra = await cdp.send('Performance.getMetrics');
  const deger = (l, ad) => l.metrics.find((m) => m.name === ad)?.value ?? 0;
  for (const ad of ['ScriptDuration', 'RecalcStyleDuration', 'LayoutDuration', 'TaskDuration'])
    console.log(`${ad}: ${((deger(sonra, ad) - deger(once, ad)) * 1000).toFixed(1)} ms`);
  for (const ad of ['RecalcStyleCount', 'LayoutCount', 'Nodes'])
    console.log(`${ad}: ${deger(sonra, ad) - (ad === 'Nodes' ? 0 : deger(once, ad))}`);
  const kendi = new Map();
  const dugumler = new Map(profile.nodes.map((d) => [d.id, d]));
  for (let i = 0; i < profile.samples.length; i++) {
    const d = dugumler.get(profile.samples[i]);
    const c = d.callFrame;
    const ad = `${c.functionName || '(anonymous)'} ${c.url.split('/').pop()}:${c.lineNumber + 1}`;
    kendi.set(ad, (kendi.get(ad) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
  }
  const sirali = [...kendi].sort((a, b) => b[1] - a[1]).slice(0, 15);
  for (const [ad, ms] of sirali) console.log(`  self ${ms.toFixed(1).padStart(8)} ms  ${ad}`);
  // with TSVDL_PROFIL_TOPLAM=n also the n functions with the most time of their own and of what they call
  const n = Number(process.env.TSVDL_PROFIL_TOPLAM ?? 0);
  if (n > 0) {
    const ust = new Map();
    for (const d of profile.nodes) for (const c of d.children ?? []) ust.set(c, d.id);
    const toplam = new Map();
    for (let i = 0; i < profile.samples.length; i++) {
      const gorulen = new Set();
      for (let id = profile.samples[i]; id !== undefined; id = ust.get(id)) {
        const c = dugumler.get(id).callFrame;
        if (c.functionName === '(root)' || c.functionName === '(idle)' || c.functionName === '(program)') continue;
        gorulen.add(`${c.functionName || '(anonymous)'} ${c.url.split('/').pop()}:${c.lineNumber + 1}:${c.columnNumber + 1}`);
      }
      for (const ad of gorulen) toplam.set(ad, (toplam.get(ad) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    }
    for (const [ad, ms] of [...toplam].sort((a, b) => b[1] - a[1]).slice(0, n)) console.log(`  total ${ms.toFixed(1).padStart(8)} ms  ${ad}`);
  }
}
