import { bulus } from './ortak.mjs';

bulus('bulusma-a', 'bulusma-b');
