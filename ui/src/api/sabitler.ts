/** Page size of the shared-SQL-area search. */
export const HAVUZ_SAYFA_BOYUTU = 200;

/**
 * The application schema user put into a connection whose user name is blank.
 * The back end fills in the same name; both must change together.
 */
export const VARSAYILAN_KULLANICI = 'TSVAPP';
