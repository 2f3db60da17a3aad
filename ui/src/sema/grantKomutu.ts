// GRANT … ON a table from the grant form.
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { bos } from './eksik';

export const YETKILER = ['SELECT', 'INSERT', 'UPDATE', 'DELETE'] as const;
export type Yetki = (typeof YETKILER)[number];

export interface GrantFormu {
  owner: string;
  tablo: string;
  grantee: string;
  yetkiler: ReadonlySet<Yetki>;
  wgo: boolean;
}

export function grantKomutu(f: GrantFormu): string {
  const yetkiler = YETKILER.filter((y) => f.yetkiler.has(y)).join(', ');
  const alici = bos(f.grantee) ? '…' : tirnakliAd(f.grantee);
  return `GRANT ${yetkiler} ON ${nitelikliAd(f.owner, f.tablo)}\n   TO ${alici}${f.wgo ? ' WITH GRANT OPTION' : ''}`;
}

export const grantHazir = (f: GrantFormu): boolean => !bos(f.grantee) && f.yetkiler.size > 0;
