import assert from 'node:assert/strict';
import { dosyaTesti } from './ortak.mjs';

dosyaTesti('hep-kirik', () => assert.fail('fails every time'));
