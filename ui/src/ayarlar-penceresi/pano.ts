// The clipboard of the settings export and import.

/** How long a read may take before the import box opens empty. */
export const PANO_BEKLEME_MS = 800;

export function panoOku(): Promise<string> {
  const okuma = globalThis.navigator?.clipboard?.readText?.() ?? Promise.resolve('');
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<string>((coz) => {
    zamanlayici = setTimeout(() => coz(''), PANO_BEKLEME_MS);
  });
  return Promise.race([okuma.catch(() => ''), sure]).finally(() => clearTimeout(zamanlayici));
}
