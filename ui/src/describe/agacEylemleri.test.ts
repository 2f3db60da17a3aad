import { describe, expect, it } from 'vitest';
import { tabloEylemCagrilari, type TabloEylemCagrilari } from './agacEylemleri';
import type { Eylem } from './eylemler';

describe("the tree's table actions", () => {
  it.each<[keyof TabloEylemCagrilari, string]>([
    ['onTabloTruncate', 'TRUNCATE TABLE "HR"."JOB_HISTORY"'],
    ['onTabloSil', 'DROP TABLE "HR"."JOB_HISTORY"'],
    ['onTabloRename', 'ALTER TABLE "HR"."JOB_HISTORY" RENAME TO "JH"'],
    ['onMviewRefresh', "BEGIN DBMS_MVIEW.REFRESH('HR.JOB_HISTORY'); END;"],
  ])('%s opens the run dialog on its statement', (ad, beklenen) => {
    const acilan: Eylem[] = [];
    tabloEylemCagrilari((e) => acilan.push(e))[ad]('HR', 'JOB_HISTORY');
    expect(acilan).toHaveLength(1);
    expect(acilan[0].ifade({ secenek: false, girdi: 'JH' })).toBe(beklenen);
  });
});
