// The script engine is started with its collector callable (the window's flags). A view that has
// let go of a large part of the page (a million grid rows, a report's document of several hundred
// thousand nodes) asks for that memory back with one full collection at a moment of its choosing,
// rather than the engine's own, which comes when the page next allocates a lot and then stalls
// that work for as long as freeing the old part takes.
export function bellegiTopla(): void {
  (globalThis as { gc?: () => void }).gc?.();
}
