// Texts of compiling from the object tree.
import type { MesajCifti } from './tipler';

export const DERLE_METINLERI: Record<string, MesajCifti> = {
  'agac.derlendi': ['{0} compiled', '{0} derlendi'],
  'agac.derlenemedi': ['{0} did not compile: {1}', '{0} derlenemedi: {1}'],
  'dba.toplu-hata-yok': ['no error text in ALL_ERRORS (still INVALID)', "ALL_ERRORS'ta hata metni yok (hâlâ INVALID)"],
};
