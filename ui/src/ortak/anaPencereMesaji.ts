// A window other than the main one posts its messages into the main window's list.
import { cekirdekAl } from '../api/olay';

export function anaPencereyeMesaj(metin: string): void {
  cekirdekAl()
    .then((c) => c.emit('ek-mesaj', metin))
    .catch(() => undefined);
}
