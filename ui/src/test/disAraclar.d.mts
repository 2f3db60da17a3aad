export function dosyaylaCalistir(baytlar: Uint8Array, ad: string, program: string, argumanlar?: string[]): string;
export const KAYNAK_KOKU: string;
export function tekBaytliMi(metin: string): boolean;
