import { dosyaTesti } from './ortak.mjs';

dosyaTesti('gecer', () => {});
