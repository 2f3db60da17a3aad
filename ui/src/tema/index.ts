// Themes: the light/dark mode, the editors' themes and the toolbar label levels.
export * from './mod';
export * from './editorTemasi';
export { cubukSeviyesiSec, useAracCubuguSeviyesi, bosHafiza, type CubukSeviyesi, type CubukHafizasi } from './aracCubugu';
