// The service worker of the program's page: it keeps the scripts every start loads (the entry,
// the editor and the editor's worker) in Cache Storage and serves them from there, because the
// engine keeps the compiled code of a script only beside a copy of it in Cache Storage put there
// while a worker installs; scripts served by the program's scheme are compiled again at every
// start.
//
// Two limits of the engine shape it. Cache Storage refuses requests of the program's scheme as
// keys, so each script is kept under a key of the reserved ".invalid" domain: a key, never a
// place anything is fetched from. And fetch() of the program's scheme fails here and in the page,
// so the worker cannot read the scripts itself: the page reads them (XMLHttpRequest works) into
// a staging cache before it registers the worker, and the worker's install copies them into its
// own cache, the step at which the engine compiles them and keeps their code.
//
// The build writes the script list below; the page registers the worker with the build's version
// in its address, so a new build is a new worker, whose activation drops every other cache.
const BETIKLER = /* betik listesi */ [];
const SURUM = new URL(self.location.href).searchParams.get('surum') ?? '';
const ONBELLEK = `betikler-${SURUM}`;
const HAZIRLIK = 'betikler-hazirlik';
const ANAHTAR_KOKU = 'https://betikler.invalid';
// A request for a script with this query is never answered from the cache: where the cache has
// lost a script, the request is sent on to the program's scheme under it.
const ATLA = 'onbelleksiz';
const KENDI_KOKENI = `${self.location.protocol}//${self.location.host}`;
const kume = new Set(BETIKLER);
const anahtar = (yol) => ANAHTAR_KOKU + yol;
// The paths answered from the cache since this worker started, for the page's own checks.
const verilenler = [];

self.addEventListener('install', (olay) => {
  olay.waitUntil(
    (async () => {
      const hazirlik = await caches.open(HAZIRLIK);
      const hedef = await caches.open(ONBELLEK);
      for (const yol of BETIKLER) {
        const yanit = await hazirlik.match(anahtar(yol));
        if (!yanit) throw new Error(`betik hazır değil: ${yol}`);
        // A new response, without the key as its address: a script takes the address of the
        // response that brought it as its own, and its imports resolve against it.
        const metin = await yanit.text();
        await hedef.put(anahtar(yol), new Response(metin, { headers: { 'Content-Type': 'text/javascript' } }));
      }
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (olay) => {
  olay.waitUntil(
    (async () => {
      for (const ad of await caches.keys()) if (ad !== ONBELLEK) await caches.delete(ad);
    })(),
  );
});

self.addEventListener('fetch', (olay) => {
  const istek = olay.request;
  if (istek.method !== 'GET') return;
  const adres = new URL(istek.url);
  if (`${adres.protocol}//${adres.host}` !== KENDI_KOKENI || adres.search !== '' || !kume.has(adres.pathname)) return;
  olay.respondWith(
    (async () => {
      const yanit = await (await caches.open(ONBELLEK)).match(anahtar(adres.pathname));
      if (!yanit) return Response.redirect(`${adres.pathname}?${ATLA}`, 307);
      verilenler.push(adres.pathname);
      return yanit;
    })(),
  );
});

self.addEventListener('message', (olay) => {
  if (olay.data === 'betikler-verilenler') olay.source?.postMessage({ surum: SURUM, verilenler: verilenler.slice() });
});
