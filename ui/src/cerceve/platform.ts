// Which desktop the page runs on: key names and a few texts differ between Apple's platforms,
// Windows and the others.

function platformAdi(): string {
  const n = (globalThis as { navigator?: Navigator }).navigator;
  return n ? n.platform || n.userAgent || '' : '';
}

/** Apple's platforms, whose keys are written with symbols (⌘ ⌥ ⇧ ⌃). */
export function macMi(): boolean {
  return /Mac|iPhone|iPad|iPod/.test(platformAdi());
}

export function windowsMu(): boolean {
  return /win/i.test(platformAdi());
}
