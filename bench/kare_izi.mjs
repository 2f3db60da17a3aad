// The page's long tasks over a stretch of a bench, from a timeline trace of the window (a CDP
// session): each task of the renderer's main thread over the limit, with the events that took
// its time (script by function, garbage collection, style, layout, paint), so that a late frame
// can be told from the page's own work or from a frame the page never held up (the machine's
// load, the compositor).

const KATEGORILER = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'blink.user_timing'];

/** Starts a trace of the page's timeline. */
export async function izBaslat(sayfa) {
  const cdp = await sayfa.createCDPSession();
  const olaylar = [];
  cdp.on('Tracing.dataCollected', (e) => olaylar.push(...e.value));
  const bitti = new Promise((coz) => cdp.once('Tracing.tracingComplete', coz));
  // TSVDL_IZ_EK adds categories, e.g. "disabled-by-default-cppgc" for the DOM's own collector
  const ek = (process.env.TSVDL_IZ_EK ?? '').split(',').filter(Boolean);
  await cdp.send('Tracing.start', { categories: [...KATEGORILER, ...ek].join(','), transferMode: 'ReportEvents' });
  // The sampling profiler beside the trace names the functions inside each long task.
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  return { cdp, olaylar, bitti };
}

const sure = (e) => (e.dur ?? 0) / 1000;

/**
 * Stops the trace and prints every main-thread task longer than `sinirMs`: when it began (ms
 * from the first task), how long it ran, and what ran inside it, largest first.
 */
export async function izOzeti({ cdp, olaylar, bitti }, varsayilanMs = 16) {
  // TSVDL_IZ_SINIR lowers the limit, to see every task of one keystroke or frame in turn.
  const sinirMs = Number(process.env.TSVDL_IZ_SINIR ?? varsayilanMs);
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.send('Tracing.end');
  await bitti;
  // Each sample's time, in the trace's clock, and the function it fell in.
  const dugumler = new Map(profile.nodes.map((d) => [d.id, d]));
  const ornekler = [];
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i] ?? 0;
    const c = dugumler.get(profile.samples[i]).callFrame;
    ornekler.push([t, `${c.functionName || '(anonymous)'} ${c.url.split('/').pop()}:${c.lineNumber + 1}:${c.columnNumber + 1}`]);
  }
  const icindekiler = (g) => {
    const m = new Map();
    for (const [ts, ad] of ornekler) if (ts >= g.ts && ts <= g.ts + g.dur) m.set(ad, (m.get(ad) ?? 0) + 0.1);
    return [...m].sort((a, b) => b[1] - a[1]).slice(0, 6);
  };
  // The renderer's main thread: the one that ran the page's script.
  const sayac = new Map();
  for (const e of olaylar) if (e.name === 'FunctionCall' || e.name === 'EvaluateScript') sayac.set(`${e.pid}:${e.tid}`, (sayac.get(`${e.pid}:${e.tid}`) ?? 0) + 1);
  const ana = [...sayac].sort((a, b) => b[1] - a[1])[0]?.[0];
  if (!ana) return console.log('trace: no script ran on any thread');
  const bu = olaylar.filter((e) => `${e.pid}:${e.tid}` === ana && e.ph === 'X').sort((a, b) => a.ts - b.ts);
  const gorevler = bu.filter((e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask');
  const bas = gorevler[0]?.ts ?? 0;
  const uzun = gorevler.filter((g) => sure(g) > sinirMs);
  console.log(`trace: ${gorevler.length} tasks on the main thread, ${uzun.length} over ${sinirMs} ms`);
  // The bench marks each late frame with performance.mark('gec-kare').
  const isaretler = olaylar.filter((e) => e.name === 'gec-kare' && e.ph !== 'e').map((e) => ((e.ts - bas) / 1000).toFixed(1));
  if (isaretler.length > 0) console.log(`  late frames seen at: ${isaretler.join(', ')} ms`);
  for (const g of uzun) {
    const ic = bu.filter((e) => e !== g && e.ts >= g.ts && e.ts + (e.dur ?? 0) <= g.ts + g.dur);
    const toplam = new Map();
    for (const e of ic) {
      let ad = e.name;
      if (ad === 'FunctionCall') ad = `FunctionCall ${e.args?.data?.functionName || '(anonymous)'} ${(e.args?.data?.url ?? '').split('/').pop()}:${e.args?.data?.lineNumber ?? ''}`;
      if (/^(V8\.|v8\.)/.test(ad) && !/GC|gc/.test(ad)) continue;
      toplam.set(ad, (toplam.get(ad) ?? 0) + sure(e));
    }
    const en = [...toplam].sort((a, b) => b[1] - a[1]).slice(0, 8);
    console.log(`  at ${((g.ts - bas) / 1000).toFixed(1)} ms, ${sure(g).toFixed(1)} ms: ${en.map(([ad, ms]) => `${ad} ${ms.toFixed(1)}`).join(' | ')}`);
    const kendi = icindekiler(g);
    if (kendi.length > 0) console.log(`    sampled, own time: ${kendi.map(([ad, ms]) => `${ad} ~${ms.toFixed(1)}`).join(' | ')}`);
  }
}
