// The synonyms an instance starts with (tohum/sinonimler.json), each made as CREATE SYNONYM
// would make it: its object row and its ALL_SYNONYMS row. One whose target schema the instance
// lacks is left out, as Oracle would refuse to create it for a missing user. Run at every open,
// like SYS's own objects: what is there already is left as it is.

import fs from 'node:fs';
import path from 'node:path';

export function sinonimleriTohumla(sys, tohumDizini, semalar, nesneEkle) {
  const dosya = path.join(tohumDizini, 'sinonimler.json');
  if (!fs.existsSync(dosya)) return;
  const { sinonimler } = JSON.parse(fs.readFileSync(dosya, 'utf8'));
  const var_ = sys.prepare(`SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'SYNONYM'`);
  const ekle = sys.prepare('INSERT OR IGNORE INTO "SYN$" VALUES (?, ?, ?, ?, NULL)');
  try {
    sys.transaction(() => {
      for (const s of sinonimler) {
        if (!semalar.includes(s.hedefOwner) || var_.get(s.owner, s.ad)) continue;
        nesneEkle(sys, { sahip: s.owner, ad: s.ad, tur: 'SYNONYM', tabloSahibi: s.hedefOwner, tabloAdi: s.hedef });
        ekle.run(s.owner, s.ad, s.hedefOwner, s.hedef);
      }
    }).immediate();
  } catch { /* another process opening the instance made them */ }
}
