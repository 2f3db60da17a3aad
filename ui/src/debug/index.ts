// The debugger's views and state, as the worksheet, the source view, the panels and the main
// window use them.
export { debugDenetcisi, YOKLAMA_MS, type DebugDenetcisi, type DebugDurumu, type DebugOrtami } from './denetci';
export { DebugDiyaloglari } from './DebugDiyaloglari';
export { BreakpointKutusu, DebugCubugu, DegiskenlerPaneli, useDebug, useKesmeNoktalari, YiginPaneli } from './DebugPanelleri';
export type { KesmeNoktasi } from './kesmeNoktalari';
