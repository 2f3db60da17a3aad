import { describe, expect, it } from 'vitest';
import { yorumlarSonrasi } from './otoEylem';

describe('the cursor of the automatic action', () => {
  it.each([
    ['select 1 from dual', 0],
    ['-- top statements\nselect 1 from dual', 18],
    ['-- a\n  -- b\nselect 1', 12],
    ['-- only a comment', 17],
    ['/* block */\nselect 1', 0],
    ['\n-- after a blank line\nselect 1', 0],
    ['-- a\r\nselect 1', 6],
  ])('%j → %i', (metin, beklenen) => {
    expect(yorumlarSonrasi(metin)).toBe(beklenen);
  });
});
