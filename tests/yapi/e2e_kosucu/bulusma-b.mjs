import { bulus } from './ortak.mjs';

bulus('bulusma-b', 'bulusma-a');
