import { describe, expect, it } from 'vitest';
import { VARSAYILAN, type AyarAdi } from '../ayarlar/varsayilan';
import { ayarSecenekleri } from '../editor/ayarSecenekleri';
import { KATEGORILER, kategoriBul } from './satirlar';
import { satirIpucu } from './yardimcilar';

const tumSatirlar = KATEGORILER.flatMap((k) => k.gruplar.flatMap((g) => g.satirlar));
// The options as text: plain data built in one order, so equal options give equal texts.
const secenekler = (uye: AyarAdi, deger: boolean, buyuk: boolean) => JSON.stringify(ayarSecenekleri({ ...VARSAYILAN, [uye]: deger }, buyuk));

describe('the large-text note', () => {
  // A switch that changes the editor on a short text but not on a long one is forced off there,
  // and its row says so; found from the editor's options, so a switch the large-text mode starts
  // overriding later shows up here too.
  const zorlananlar = tumSatirlar
    .filter((s) => s.kontrol.tur === 'onay' && s.uye !== undefined)
    .filter((s) => {
      const uye = s.uye!;
      const kisaMetindeEtkili = secenekler(uye, true, false) !== secenekler(uye, false, false);
      const uzunMetindeEtkisiz = secenekler(uye, true, true) === secenekler(uye, false, true);
      return kisaMetindeEtkili && uzunMetindeEtkisiz;
    })
    .map((s) => s.kimlik);

  it('finds the switches a long text overrides', () => {
    expect([...zorlananlar].sort()).toEqual(['editorKatlama', 'editorMinimap', 'editorParantezEsle']);
  });

  it('sits on exactly those rows', () => {
    const notlu = tumSatirlar.filter((s) => s.ipucu === 'ayar.buyuk-dosya-notu').map((s) => s.kimlik);
    expect(notlu.sort()).toEqual([...zorlananlar].sort());
  });
});

describe('sampling interval hint', () => {
  const satir = kategoriBul('izleme').gruplar.flatMap((g) => g.satirlar).find((s) => s.kimlik === 'izlemeAralikSn')!;
  it.each([
    [2, '100'],
    [10, '200'],
    [30, '600'],
    [49.9, '998'],
    [3600, '1000'],
  ])('an interval of %s s shows a budget of %s ms', (aralik, butce) => {
    expect(satirIpucu(satir, null, { ...VARSAYILAN, izlemeAralikSn: aralik })).toBe(`seconds · budget ${butce} ms`);
  });
});
