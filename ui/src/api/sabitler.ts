/** Page size of the shared-SQL-area search. */
export const HAVUZ_SAYFA_BOYUTU = 200;

import paylasilan from './paylasilan.json';

/**
 * The application schema user put into a connection whose user name is blank. The back end
 * reads the same file when it is built, so the two cannot drift apart.
 */
export const VARSAYILAN_KULLANICI: string = paylasilan.varsayilanKullanici;
