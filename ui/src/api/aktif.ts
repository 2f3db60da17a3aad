// The main view's active connection and the user of its session; the catalogue
// wrappers fall back on the connection when the caller names none.

let aktifBaglanti: string | null = null;
let aktifKullanici: string | null = null;

export function aktifBaglantiAyarla(ad: string | null): void {
  aktifBaglanti = ad;
}

export function aktifBaglantiGetir(): string | null {
  return aktifBaglanti;
}

export function aktifKullaniciAyarla(kullanici: string | null): void {
  aktifKullanici = kullanici;
}

export function aktifKullaniciAdiGetir(): string | null {
  return aktifKullanici;
}

export function aktifKullaniciSysMu(): boolean {
  return (aktifKullanici ?? '').trim().toUpperCase() === 'SYS';
}
