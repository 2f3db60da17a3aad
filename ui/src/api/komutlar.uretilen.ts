// Generated from the back end's command rows by tests/yapi/komut_sarmalayici_uretici.cpp: do not edit.
// After changing a row: build, then build/tests/komut_sarmalayici_uretici > ui/src/api/komutlar.uretilen.ts

/** The arguments of each command; optional ones may be left out or sent as null. */
export interface KomutArgumanlari {
  agac_ara: { baglanti?: string | null; aranan: string };
  agac_ara_toplam: { baglanti?: string | null; aranan: string };
  agac_objeler: { baglanti?: string | null; owner: string; tip: string; offset: number; limit: number; favoriler?: string[] | null };
  agac_ownerlar: { baglanti?: string | null };
  agac_tipler: { baglanti?: string | null; owner: string };
  ana_pencereyi_one_getir: Record<string, never>;
  aq_kuyruklar: { baglanti: string };
  baglanti_ac: { ad: string; yeniSifre?: string | null };
  baglanti_ice_aktar_dosyasi_ac: Record<string, never>;
  baglanti_kapat: { ad: string };
  baglanti_kaydet: { tanim: unknown; sifre?: string | null; eskiAd?: string | null; yeni?: boolean | null };
  baglanti_listesi: Record<string, never>;
  baglanti_pencere_ac: { istek: unknown };
  baglanti_pencere_baslangic: Record<string, never>;
  baglanti_sifre_degistir: { ad: string; eskiSifre: string; yeniSifre: string };
  baglanti_sil: { ad: string };
  baglanti_test_et: { tanim: unknown; sifre?: string | null };
  bekleme_teshisi: { baglanti: string; sid: number };
  bekleyen_dosyalari_al: Record<string, never>;
  db_ping: Record<string, never>;
  dba_addm_rapor: { baglanti: string; baslangicSnap: number; bitisSnap: number; dbid?: number | null; instance?: number | null };
  dba_alert_log: { baglanti: string; arama: string; satir: number; gun?: number | null };
  dba_audit: { baglanti: string; arama: string; satir: number; iz?: string | null };
  dba_awr_rapor: { baglanti: string; baslangicSnap: number; bitisSnap: number; bicim?: string | null; dbid?: number | null; instance?: number | null };
  dba_awr_snapshotlar: { baglanti: string };
  dba_bagimlilik: { baglanti: string; owner: string; ad: string };
  dba_eylem: { baglanti: string; sql: string };
  dba_geri_getir: { baglanti: string; owner: string; obje: string; bin?: string | null; yeniAd?: string | null };
  dba_job_calismalari: { baglanti: string; owner: string; job: string };
  dba_job_degistir: { baglanti: string; owner: string; job: string; etkin: boolean };
  dba_joblar: { baglanti: string };
  dba_kilitler: { baglanti: string };
  dba_kill: { baglanti: string; sid: number; serial: number; hemen: boolean };
  dba_kullanicilar: { baglanti: string };
  dba_longops: { baglanti: string; sid: number };
  dba_oturum_detay: { baglanti: string; sid: number };
  dba_oturumlar: { baglanti: string; yalnizAktif: boolean };
  dba_ozet: { baglanti: string };
  dba_rapor_calistir: { baglanti: string; sql: string };
  dba_recyclebin: { baglanti: string };
  dba_redo_undo_temp: { baglanti: string };
  dba_resource_manager: { baglanti: string };
  dba_rman: { baglanti: string };
  dba_tablespace: { baglanti: string };
  ddl_al: { baglanti: string; owner: string; tip: string; obje: string };
  ddl_calistir: { baglanti: string; sql: string };
  debug_adim: { baglanti: string; mod: string };
  debug_baslat: { baglanti: string; istek: unknown };
  debug_breakpoint_ekle: { baglanti: string; bp: unknown };
  debug_breakpoint_sil: { baglanti: string; no: number };
  debug_cikti: { baglanti: string };
  debug_deger_ata: { baglanti: string; ad: string; ifade: string; cerceve?: number | null };
  debug_degerler: { baglanti: string; adlar: string[]; cerceve?: number | null };
  debug_durdur: { baglanti: string };
  debug_durum: { baglanti: string };
  debug_geri_derle: { baglanti: string; birimler: unknown[] };
  debug_hazirla: { baglanti: string };
  debug_hazirlik_birak: { baglanti: string };
  debug_hepsini_durdur: Record<string, never>;
  debug_yetenek: { baglanti: string };
  debug_yigin: { baglanti: string };
  derleme_ayarla: { uyarilar: string; optimizasyon: number; plscope: string; debugBilgisi?: boolean | null };
  describe_getir: { baglanti: string; owner: string; ad: string };
  dil_ayarla: { dil: string };
  disa_aktar_baslat: { yol: string; kolonlar: string[]; tipler?: string[] | null };
  disa_aktar_bitir: Record<string, never>;
  disa_aktar_iptal: Record<string, never>;
  disa_aktar_parca: { satirlar: unknown[] };
  disa_aktar_sorgu_baslat: { baglanti: string; sql: string; oturum?: string | null; degiskenler?: unknown | null };
  disa_aktar_sorgu_devam: { baglanti: string; oturum?: string | null };
  disa_aktar_sorgu_kapat: { baglanti: string; oturum?: string | null };
  dosya_ac: Record<string, never>;
  dosya_kaydet: { icerik: string; yol?: string | null; onerilenAd?: string | null };
  dosya_kaydet_ikili: { icerikB64: string; onerilenAd: string };
  dosya_parcali_ac: { onerilenAd: string };
  dosya_parcali_bitir: { no: number };
  dosya_parcali_iptal: { no: number };
  dosya_parcali_yaz: { no: number; parcaB64: string };
  dosya_yolu_sor: { onerilenAd: string };
  ek_pencere_ac: { etiket: string; istek: unknown };
  ek_pencere_baslangic: Record<string, never>;
  eklenti_baslat: { id: string };
  eklenti_cagri: { id: string; metod: string; params?: unknown | null };
  eklenti_durdur: { id: string };
  eklenti_geribildirim_gonder: { id: string; govde: unknown };
  eklenti_izin_kaydet: { id: string; baglanti: string };
  eklenti_izin_oku: { id: string; baglanti: string };
  eklenti_kaldir: { id: string };
  eklenti_listele: Record<string, never>;
  eklenti_model_durumu: { id: string; dosyaAdi: string };
  eklenti_model_indir: { id: string; url: string; dosyaAdi: string; basliklar?: Record<string, string> | null };
  eklenti_model_indir_duraklat: { id: string; dosyaAdi: string };
  ekran_goruntusu: Record<string, never>;
  export_baslat: { baglanti: string; ayarlar: unknown; devamDizini?: string | null };
  export_cakisma: { baglanti: string; ayarlar: unknown };
  export_ddl_onizleme: { baglanti: string; ayarlar: unknown };
  export_devam_bilgisi: { baglanti: string; ayarlar: unknown };
  export_dizin_sec: Record<string, never>;
  export_duraklat: { durum: boolean };
  export_durum: Record<string, never>;
  export_erisim: { baglanti: string };
  export_iptal: Record<string, never>;
  export_klasor_ac: { yol: string };
  export_kosu_sil: { dizin: string };
  export_kosular: { dizin: string };
  export_pencere_ac: { baglanti: string; onceden: unknown };
  export_pencere_baslangic: Record<string, never>;
  export_profil_kaydet: { profil: unknown };
  export_profil_sil: { ad: string };
  export_profiller: Record<string, never>;
  export_sayim: { baglanti: string; kapsam: unknown };
  export_semalar: { baglanti: string };
  gecmis_listesi: { baglanti: string; aranan?: string | null };
  gecmis_temizle: { baglanti: string };
  gercek_plan: { baglanti: string; sqlParcasi: string };
  git_anahtar_sec: Record<string, never>;
  git_auth_sifre_kaydet: { projeAd: string; sifre: string };
  git_ayar_notlari: { projeAd: string };
  git_baglanti_testi: { projeAd: string };
  git_commit: { projeAd: string; dosyaListesi: string[]; mesaj: string };
  git_dal_bilgisi: { projeAd: string };
  git_dal_bilgisi_yenile: { projeAd: string };
  git_dal_degistir: { projeAd: string; dal: string };
  git_dal_olustur: { projeAd: string; dal: string };
  git_dal_uzaktan_getir: { projeAd: string; dal: string };
  git_diff: { projeAd: string; dosyaYolu: string };
  git_dosya_durumlari: { projeAd: string };
  git_dosya_gecmisi: { projeAd: string; yol: string };
  git_dosya_geri_al: { projeAd: string; dosyaYolu: string };
  git_dosya_goster: { projeAd: string; yol: string };
  git_dosya_oku: { projeAd: string; yol: string };
  git_dosya_olustur: { projeAd: string; yol: string; klasor: boolean };
  git_dosya_sil: { projeAd: string; yol: string };
  git_dosya_yeniden_adlandir: { projeAd: string; eski: string; yeni: string };
  git_durum: { projeAd: string };
  git_durum_detay: { projeAd: string };
  git_durum_ozet: { projeAd: string };
  git_form_denetle: { projeAd?: string | null; ozelAnahtarYolu?: string | null };
  git_izlenen_ara: { baglanti?: string | null; aranan: string; tipFiltre?: string | null; ownerFiltre?: string | null };
  git_izlenen_ekle: { projeAd: string; owner: string; tip: string; ad: string };
  git_izlenen_kaldir: { projeAd: string; owner: string; tip: string; ad: string };
  git_izlenen_listesi: { projeAd: string };
  git_izlenen_senkronla_tek: { projeAd: string; owner: string; tip: string; ad: string };
  git_kimlik_ayarla: { projeAd: string; ad: string; eposta: string };
  git_klasor_ac: { projeAd: string };
  git_klasor_listele: { projeAd: string; yol: string };
  git_klasor_sec: Record<string, never>;
  git_proje_listesi: Record<string, never>;
  git_proje_olustur: { proje: unknown; klasorOnay?: boolean | null };
  git_proje_senkronla: { projeAd: string };
  git_proje_sil: { ad: string };
  git_pull: { projeAd: string };
  git_push: { projeAd: string };
  git_stage: { projeAd: string; yollar: string[] };
  git_tum_dosyalar: { projeAd: string };
  git_unstage: { projeAd: string; yollar: string[] };
  hata_raporu_gonder: { form: unknown; parcalar: unknown[] };
  hata_raporu_kaydet: { form: unknown; parcalar: unknown[] };
  hata_raporu_topla: { girdi: unknown };
  indeks_hazirla: { baglanti?: string | null };
  indeks_istatistik: { baglanti?: string | null };
  indeks_obje_tazele: { baglanti: string; owner: string; ad: string };
  indeks_olustur: { seed: number; obje: number; kaynakliPaket: number };
  invalid_listesi: { baglanti: string; owner?: string | null };
  islemli_oturumlar: { onek: string };
  izleme_baslat: { baglanti: string; aralikSn?: number | null; saklamaGun?: number | null };
  izleme_durdur: { baglanti: string };
  izleme_durum: { baglanti?: string | null };
  izleme_lisans: { acik: boolean };
  izleme_lisansli_sorgu: { baglanti: string; tur: string };
  izleme_ozet: { baglanti: string; dakika?: number | null };
  izleme_seri: { baglanti: string; dakika?: number | null };
  izleme_sql_metni: { baglanti: string; sqlIdler: string[] };
  izleme_temizle: { baglanti?: string | null };
  izleme_top: { baglanti: string; bas: number; son: number };
  kalici_oku: { ad: string };
  kalici_yaz: { ad: string; deger: unknown };
  kaynak_ara: { baglanti?: string | null; aranan: string };
  kaynak_ara_db: { baglanti: string; aranan: string };
  kaynak_derle: { baglanti: string; owner: string; tip: string; obje: string; kaynak: string };
  kaynak_getir: { baglanti?: string | null; owner: string; tip: string; obje: string };
  kaynak_getir_taze: { baglanti?: string | null; owner: string; tip: string; obje: string };
  kolonlar_getir: { baglanti: string; owner?: string | null; tablo: string };
  log_oku: { satirSayisi?: number | null };
  magaza_indir: { id: string };
  magaza_katalog_getir: Record<string, never>;
  magaza_klasorde_goster: { id: string };
  magaza_kur: { id: string };
  menu_madde_etkin: { id: string; etkin: boolean };
  native_kisayollari_guncelle: { harita: Record<string, string> };
  nesne_var_mi: { baglanti: string; owner?: string | null; ad: string; tip: string };
  nls_ayarla: { tarih: string; zaman: string };
  olcum_kaydet: { olay: string; sureMs: number; detay: string };
  oracle_rpc: { metod: string; params: unknown };
  oturum_sid_bul: { baglanti: string; oturum: string };
  palet_ara: { baglanti?: string | null; aranan: string; tip?: string | null };
  panel_menu_isaretle: { id: string; acik: boolean };
  parametreler: { baglanti: string };
  plan_al: { baglanti: string; sql: string };
  profil_kos: { baglanti: string; blok: string };
  profil_yetenek: { baglanti: string };
  rapor_ice_aktar_dosyasi_ac: Record<string, never>;
  senkron_baslat: { ad: string };
  sequence_getir: { baglanti: string; owner: string; ad: string };
  sql_detay: { baglanti: string; sqlId: string };
  sql_havuzda_ara: { baglanti: string; arama: string; offset: number };
  surucu_ayarla: { modu: string; dizin: string };
  tablo_olcu: { baglanti: string; owner: string; tablo: string };
  tanim_bul: { baglanti?: string | null; kelime: string };
  tns_takma_adlar: { yol?: string | null };
  toplu_derle: { baglanti: string; objeler: unknown[] };
  tuning_kos: { baglanti: string; sql: string; zamanLimitiSn?: number | null };
  tuning_yetenek: { baglanti: string };
  uzun_is_baslat: { baglanti: string; sql: string };
  uzun_is_denetle: { id: number };
  uzun_is_iptal: { id: number };
  uzun_is_sil: { id: number };
  uzun_is_sonuc: { id: number };
  uzun_isler: Record<string, never>;
  veri_dosyasi_ac: Record<string, never>;
  veri_ice_aktar: { baglanti: string; sql: string; satirlar: unknown };
  ws_calisma_plani: { baglanti: string; ws: number; sql?: string | null };
  ws_calistir: { baglanti: string; ws: number; sql: string; degiskenler: unknown; maxSatir?: number | null; ilk?: number | null; tampon?: number | null; onayli?: boolean | null; gecmis?: boolean | null };
  ws_commit: { baglanti: string; ws: number };
  ws_devam: { baglanti: string; ws: number; adet: number };
  ws_iptal: { baglanti: string; ws: number };
  ws_kapat: { baglanti: string; ws: number };
  ws_pencere_ac: { wsId: number; baslik: string; istek: unknown };
  ws_pencereleri_kapat: Record<string, never>;
  ws_rollback: { baglanti: string; ws: number };
}

/** The result of each command where its form is a plain type; unknown otherwise. */
export interface KomutSonuclari {
  agac_ara: unknown;
  agac_ara_toplam: number;
  agac_objeler: unknown;
  agac_ownerlar: unknown;
  agac_tipler: unknown;
  ana_pencereyi_one_getir: null;
  aq_kuyruklar: unknown;
  baglanti_ac: unknown;
  baglanti_ice_aktar_dosyasi_ac: unknown;
  baglanti_kapat: null;
  baglanti_kaydet: unknown;
  baglanti_listesi: unknown;
  baglanti_pencere_ac: null;
  baglanti_pencere_baslangic: unknown;
  baglanti_sifre_degistir: null;
  baglanti_sil: unknown;
  baglanti_test_et: unknown;
  bekleme_teshisi: unknown;
  bekleyen_dosyalari_al: unknown;
  db_ping: string;
  dba_addm_rapor: string;
  dba_alert_log: unknown;
  dba_audit: unknown;
  dba_awr_rapor: string;
  dba_awr_snapshotlar: unknown;
  dba_bagimlilik: unknown;
  dba_eylem: string;
  dba_geri_getir: string;
  dba_job_calismalari: unknown;
  dba_job_degistir: string;
  dba_joblar: unknown;
  dba_kilitler: unknown;
  dba_kill: string;
  dba_kullanicilar: unknown;
  dba_longops: unknown;
  dba_oturum_detay: unknown;
  dba_oturumlar: unknown;
  dba_ozet: unknown;
  dba_rapor_calistir: unknown;
  dba_recyclebin: unknown;
  dba_redo_undo_temp: unknown;
  dba_resource_manager: unknown;
  dba_rman: unknown;
  dba_tablespace: unknown;
  ddl_al: unknown;
  ddl_calistir: string;
  debug_adim: unknown;
  debug_baslat: unknown;
  debug_breakpoint_ekle: unknown;
  debug_breakpoint_sil: null;
  debug_cikti: string[];
  debug_deger_ata: null;
  debug_degerler: unknown;
  debug_durdur: null;
  debug_durum: unknown;
  debug_geri_derle: string[];
  debug_hazirla: null;
  debug_hazirlik_birak: null;
  debug_hepsini_durdur: number;
  debug_yetenek: unknown;
  debug_yigin: unknown;
  derleme_ayarla: null;
  describe_getir: unknown;
  dil_ayarla: null;
  disa_aktar_baslat: null;
  disa_aktar_bitir: unknown;
  disa_aktar_iptal: null;
  disa_aktar_parca: number;
  disa_aktar_sorgu_baslat: unknown;
  disa_aktar_sorgu_devam: unknown;
  disa_aktar_sorgu_kapat: null;
  dosya_ac: unknown;
  dosya_kaydet: unknown;
  dosya_kaydet_ikili: unknown;
  dosya_parcali_ac: unknown;
  dosya_parcali_bitir: unknown;
  dosya_parcali_iptal: null;
  dosya_parcali_yaz: null;
  dosya_yolu_sor: string | null;
  ek_pencere_ac: null;
  ek_pencere_baslangic: unknown;
  eklenti_baslat: null;
  eklenti_cagri: number;
  eklenti_durdur: null;
  eklenti_geribildirim_gonder: null;
  eklenti_izin_kaydet: null;
  eklenti_izin_oku: unknown;
  eklenti_kaldir: null;
  eklenti_listele: unknown;
  eklenti_model_durumu: unknown;
  eklenti_model_indir: null;
  eklenti_model_indir_duraklat: boolean;
  ekran_goruntusu: string;
  export_baslat: unknown;
  export_cakisma: unknown;
  export_ddl_onizleme: unknown;
  export_devam_bilgisi: unknown;
  export_dizin_sec: string | null;
  export_duraklat: null;
  export_durum: unknown;
  export_erisim: unknown;
  export_iptal: null;
  export_klasor_ac: null;
  export_kosu_sil: null;
  export_kosular: unknown;
  export_pencere_ac: null;
  export_pencere_baslangic: unknown;
  export_profil_kaydet: unknown;
  export_profil_sil: unknown;
  export_profiller: unknown;
  export_sayim: unknown;
  export_semalar: unknown;
  gecmis_listesi: unknown;
  gecmis_temizle: null;
  gercek_plan: unknown;
  git_anahtar_sec: string | null;
  git_auth_sifre_kaydet: null;
  git_ayar_notlari: unknown;
  git_baglanti_testi: null;
  git_commit: unknown;
  git_dal_bilgisi: unknown;
  git_dal_bilgisi_yenile: unknown;
  git_dal_degistir: null;
  git_dal_olustur: null;
  git_dal_uzaktan_getir: null;
  git_diff: unknown;
  git_dosya_durumlari: unknown;
  git_dosya_gecmisi: unknown;
  git_dosya_geri_al: null;
  git_dosya_goster: null;
  git_dosya_oku: unknown;
  git_dosya_olustur: null;
  git_dosya_sil: null;
  git_dosya_yeniden_adlandir: null;
  git_durum: unknown;
  git_durum_detay: unknown;
  git_durum_ozet: unknown;
  git_form_denetle: unknown;
  git_izlenen_ara: unknown;
  git_izlenen_ekle: unknown;
  git_izlenen_kaldir: unknown;
  git_izlenen_listesi: unknown;
  git_izlenen_senkronla_tek: unknown;
  git_kimlik_ayarla: null;
  git_klasor_ac: null;
  git_klasor_listele: unknown;
  git_klasor_sec: string | null;
  git_proje_listesi: unknown;
  git_proje_olustur: unknown;
  git_proje_senkronla: unknown;
  git_proje_sil: unknown;
  git_pull: unknown;
  git_push: null;
  git_stage: null;
  git_tum_dosyalar: string[];
  git_unstage: null;
  hata_raporu_gonder: unknown;
  hata_raporu_kaydet: string | null;
  hata_raporu_topla: unknown;
  indeks_hazirla: string;
  indeks_istatistik: unknown;
  indeks_obje_tazele: number;
  indeks_olustur: string;
  invalid_listesi: unknown;
  islemli_oturumlar: unknown;
  izleme_baslat: unknown;
  izleme_durdur: unknown;
  izleme_durum: unknown;
  izleme_lisans: boolean;
  izleme_lisansli_sorgu: unknown;
  izleme_ozet: unknown;
  izleme_seri: unknown;
  izleme_sql_metni: unknown;
  izleme_temizle: number;
  izleme_top: unknown;
  kalici_oku: string | null;
  kalici_yaz: null;
  kaynak_ara: unknown;
  kaynak_ara_db: unknown;
  kaynak_derle: unknown;
  kaynak_getir: unknown;
  kaynak_getir_taze: unknown;
  kolonlar_getir: unknown;
  log_oku: unknown;
  magaza_indir: null;
  magaza_katalog_getir: unknown;
  magaza_klasorde_goster: null;
  magaza_kur: null;
  menu_madde_etkin: null;
  native_kisayollari_guncelle: null;
  nesne_var_mi: boolean;
  nls_ayarla: null;
  olcum_kaydet: null;
  oracle_rpc: unknown;
  oturum_sid_bul: number | null;
  palet_ara: unknown;
  panel_menu_isaretle: null;
  parametreler: unknown;
  plan_al: unknown;
  profil_kos: unknown;
  profil_yetenek: unknown;
  rapor_ice_aktar_dosyasi_ac: unknown;
  senkron_baslat: unknown;
  sequence_getir: unknown;
  sql_detay: unknown;
  sql_havuzda_ara: unknown;
  surucu_ayarla: null;
  tablo_olcu: unknown;
  tanim_bul: unknown;
  tns_takma_adlar: unknown;
  toplu_derle: unknown;
  tuning_kos: unknown;
  tuning_yetenek: unknown;
  uzun_is_baslat: number;
  uzun_is_denetle: string;
  uzun_is_iptal: null;
  uzun_is_sil: null;
  uzun_is_sonuc: unknown;
  uzun_isler: unknown;
  veri_dosyasi_ac: unknown;
  veri_ice_aktar: unknown;
  ws_calisma_plani: string;
  ws_calistir: unknown;
  ws_commit: null;
  ws_devam: unknown;
  ws_iptal: unknown;
  ws_kapat: null;
  ws_pencere_ac: null;
  ws_pencereleri_kapat: null;
  ws_rollback: null;
}

export type KomutAdi = keyof KomutArgumanlari;

/** Argument keys in the order the back end reads them (the first bad one is the one refused). */
export const KOMUT_ARGUMAN_SIRASI: { readonly [K in KomutAdi]: readonly (keyof KomutArgumanlari[K])[] } = {
  agac_ara: ['baglanti', 'aranan'],
  agac_ara_toplam: ['baglanti', 'aranan'],
  agac_objeler: ['baglanti', 'owner', 'tip', 'offset', 'limit', 'favoriler'],
  agac_ownerlar: ['baglanti'],
  agac_tipler: ['baglanti', 'owner'],
  ana_pencereyi_one_getir: [],
  aq_kuyruklar: ['baglanti'],
  baglanti_ac: ['ad', 'yeniSifre'],
  baglanti_ice_aktar_dosyasi_ac: [],
  baglanti_kapat: ['ad'],
  baglanti_kaydet: ['tanim', 'sifre', 'eskiAd', 'yeni'],
  baglanti_listesi: [],
  baglanti_pencere_ac: ['istek'],
  baglanti_pencere_baslangic: [],
  baglanti_sifre_degistir: ['ad', 'eskiSifre', 'yeniSifre'],
  baglanti_sil: ['ad'],
  baglanti_test_et: ['tanim', 'sifre'],
  bekleme_teshisi: ['baglanti', 'sid'],
  bekleyen_dosyalari_al: [],
  db_ping: [],
  dba_addm_rapor: ['baglanti', 'baslangicSnap', 'bitisSnap', 'dbid', 'instance'],
  dba_alert_log: ['baglanti', 'arama', 'satir', 'gun'],
  dba_audit: ['baglanti', 'arama', 'satir', 'iz'],
  dba_awr_rapor: ['baglanti', 'baslangicSnap', 'bitisSnap', 'bicim', 'dbid', 'instance'],
  dba_awr_snapshotlar: ['baglanti'],
  dba_bagimlilik: ['baglanti', 'owner', 'ad'],
  dba_eylem: ['baglanti', 'sql'],
  dba_geri_getir: ['baglanti', 'owner', 'obje', 'bin', 'yeniAd'],
  dba_job_calismalari: ['baglanti', 'owner', 'job'],
  dba_job_degistir: ['baglanti', 'owner', 'job', 'etkin'],
  dba_joblar: ['baglanti'],
  dba_kilitler: ['baglanti'],
  dba_kill: ['baglanti', 'sid', 'serial', 'hemen'],
  dba_kullanicilar: ['baglanti'],
  dba_longops: ['baglanti', 'sid'],
  dba_oturum_detay: ['baglanti', 'sid'],
  dba_oturumlar: ['baglanti', 'yalnizAktif'],
  dba_ozet: ['baglanti'],
  dba_rapor_calistir: ['baglanti', 'sql'],
  dba_recyclebin: ['baglanti'],
  dba_redo_undo_temp: ['baglanti'],
  dba_resource_manager: ['baglanti'],
  dba_rman: ['baglanti'],
  dba_tablespace: ['baglanti'],
  ddl_al: ['baglanti', 'owner', 'tip', 'obje'],
  ddl_calistir: ['baglanti', 'sql'],
  debug_adim: ['baglanti', 'mod'],
  debug_baslat: ['baglanti', 'istek'],
  debug_breakpoint_ekle: ['baglanti', 'bp'],
  debug_breakpoint_sil: ['baglanti', 'no'],
  debug_cikti: ['baglanti'],
  debug_deger_ata: ['baglanti', 'ad', 'ifade', 'cerceve'],
  debug_degerler: ['baglanti', 'adlar', 'cerceve'],
  debug_durdur: ['baglanti'],
  debug_durum: ['baglanti'],
  debug_geri_derle: ['baglanti', 'birimler'],
  debug_hazirla: ['baglanti'],
  debug_hazirlik_birak: ['baglanti'],
  debug_hepsini_durdur: [],
  debug_yetenek: ['baglanti'],
  debug_yigin: ['baglanti'],
  derleme_ayarla: ['uyarilar', 'optimizasyon', 'plscope', 'debugBilgisi'],
  describe_getir: ['baglanti', 'owner', 'ad'],
  dil_ayarla: ['dil'],
  disa_aktar_baslat: ['yol', 'kolonlar', 'tipler'],
  disa_aktar_bitir: [],
  disa_aktar_iptal: [],
  disa_aktar_parca: ['satirlar'],
  disa_aktar_sorgu_baslat: ['baglanti', 'sql', 'oturum', 'degiskenler'],
  disa_aktar_sorgu_devam: ['baglanti', 'oturum'],
  disa_aktar_sorgu_kapat: ['baglanti', 'oturum'],
  dosya_ac: [],
  dosya_kaydet: ['icerik', 'yol', 'onerilenAd'],
  dosya_kaydet_ikili: ['icerikB64', 'onerilenAd'],
  dosya_parcali_ac: ['onerilenAd'],
  dosya_parcali_bitir: ['no'],
  dosya_parcali_iptal: ['no'],
  dosya_parcali_yaz: ['no', 'parcaB64'],
  dosya_yolu_sor: ['onerilenAd'],
  ek_pencere_ac: ['etiket', 'istek'],
  ek_pencere_baslangic: [],
  eklenti_baslat: ['id'],
  eklenti_cagri: ['id', 'metod', 'params'],
  eklenti_durdur: ['id'],
  eklenti_geribildirim_gonder: ['id', 'govde'],
  eklenti_izin_kaydet: ['id', 'baglanti'],
  eklenti_izin_oku: ['id', 'baglanti'],
  eklenti_kaldir: ['id'],
  eklenti_listele: [],
  eklenti_model_durumu: ['id', 'dosyaAdi'],
  eklenti_model_indir: ['id', 'url', 'dosyaAdi', 'basliklar'],
  eklenti_model_indir_duraklat: ['id', 'dosyaAdi'],
  ekran_goruntusu: [],
  export_baslat: ['baglanti', 'ayarlar', 'devamDizini'],
  export_cakisma: ['baglanti', 'ayarlar'],
  export_ddl_onizleme: ['baglanti', 'ayarlar'],
  export_devam_bilgisi: ['baglanti', 'ayarlar'],
  export_dizin_sec: [],
  export_duraklat: ['durum'],
  export_durum: [],
  export_erisim: ['baglanti'],
  export_iptal: [],
  export_klasor_ac: ['yol'],
  export_kosu_sil: ['dizin'],
  export_kosular: ['dizin'],
  export_pencere_ac: ['baglanti', 'onceden'],
  export_pencere_baslangic: [],
  export_profil_kaydet: ['profil'],
  export_profil_sil: ['ad'],
  export_profiller: [],
  export_sayim: ['baglanti', 'kapsam'],
  export_semalar: ['baglanti'],
  gecmis_listesi: ['baglanti', 'aranan'],
  gecmis_temizle: ['baglanti'],
  gercek_plan: ['baglanti', 'sqlParcasi'],
  git_anahtar_sec: [],
  git_auth_sifre_kaydet: ['projeAd', 'sifre'],
  git_ayar_notlari: ['projeAd'],
  git_baglanti_testi: ['projeAd'],
  git_commit: ['projeAd', 'dosyaListesi', 'mesaj'],
  git_dal_bilgisi: ['projeAd'],
  git_dal_bilgisi_yenile: ['projeAd'],
  git_dal_degistir: ['projeAd', 'dal'],
  git_dal_olustur: ['projeAd', 'dal'],
  git_dal_uzaktan_getir: ['projeAd', 'dal'],
  git_diff: ['projeAd', 'dosyaYolu'],
  git_dosya_durumlari: ['projeAd'],
  git_dosya_gecmisi: ['projeAd', 'yol'],
  git_dosya_geri_al: ['projeAd', 'dosyaYolu'],
  git_dosya_goster: ['projeAd', 'yol'],
  git_dosya_oku: ['projeAd', 'yol'],
  git_dosya_olustur: ['projeAd', 'yol', 'klasor'],
  git_dosya_sil: ['projeAd', 'yol'],
  git_dosya_yeniden_adlandir: ['projeAd', 'eski', 'yeni'],
  git_durum: ['projeAd'],
  git_durum_detay: ['projeAd'],
  git_durum_ozet: ['projeAd'],
  git_form_denetle: ['projeAd', 'ozelAnahtarYolu'],
  git_izlenen_ara: ['baglanti', 'aranan', 'tipFiltre', 'ownerFiltre'],
  git_izlenen_ekle: ['projeAd', 'owner', 'tip', 'ad'],
  git_izlenen_kaldir: ['projeAd', 'owner', 'tip', 'ad'],
  git_izlenen_listesi: ['projeAd'],
  git_izlenen_senkronla_tek: ['projeAd', 'owner', 'tip', 'ad'],
  git_kimlik_ayarla: ['projeAd', 'ad', 'eposta'],
  git_klasor_ac: ['projeAd'],
  git_klasor_listele: ['projeAd', 'yol'],
  git_klasor_sec: [],
  git_proje_listesi: [],
  git_proje_olustur: ['proje', 'klasorOnay'],
  git_proje_senkronla: ['projeAd'],
  git_proje_sil: ['ad'],
  git_pull: ['projeAd'],
  git_push: ['projeAd'],
  git_stage: ['projeAd', 'yollar'],
  git_tum_dosyalar: ['projeAd'],
  git_unstage: ['projeAd', 'yollar'],
  hata_raporu_gonder: ['form', 'parcalar'],
  hata_raporu_kaydet: ['form', 'parcalar'],
  hata_raporu_topla: ['girdi'],
  indeks_hazirla: ['baglanti'],
  indeks_istatistik: ['baglanti'],
  indeks_obje_tazele: ['baglanti', 'owner', 'ad'],
  indeks_olustur: ['seed', 'obje', 'kaynakliPaket'],
  invalid_listesi: ['baglanti', 'owner'],
  islemli_oturumlar: ['onek'],
  izleme_baslat: ['baglanti', 'aralikSn', 'saklamaGun'],
  izleme_durdur: ['baglanti'],
  izleme_durum: ['baglanti'],
  izleme_lisans: ['acik'],
  izleme_lisansli_sorgu: ['baglanti', 'tur'],
  izleme_ozet: ['baglanti', 'dakika'],
  izleme_seri: ['baglanti', 'dakika'],
  izleme_sql_metni: ['baglanti', 'sqlIdler'],
  izleme_temizle: ['baglanti'],
  izleme_top: ['baglanti', 'bas', 'son'],
  kalici_oku: ['ad'],
  kalici_yaz: ['ad', 'deger'],
  kaynak_ara: ['baglanti', 'aranan'],
  kaynak_ara_db: ['baglanti', 'aranan'],
  kaynak_derle: ['baglanti', 'owner', 'tip', 'obje', 'kaynak'],
  kaynak_getir: ['baglanti', 'owner', 'tip', 'obje'],
  kaynak_getir_taze: ['baglanti', 'owner', 'tip', 'obje'],
  kolonlar_getir: ['baglanti', 'owner', 'tablo'],
  log_oku: ['satirSayisi'],
  magaza_indir: ['id'],
  magaza_katalog_getir: [],
  magaza_klasorde_goster: ['id'],
  magaza_kur: ['id'],
  menu_madde_etkin: ['id', 'etkin'],
  native_kisayollari_guncelle: ['harita'],
  nesne_var_mi: ['baglanti', 'owner', 'ad', 'tip'],
  nls_ayarla: ['tarih', 'zaman'],
  olcum_kaydet: ['olay', 'sureMs', 'detay'],
  oracle_rpc: ['metod', 'params'],
  oturum_sid_bul: ['baglanti', 'oturum'],
  palet_ara: ['baglanti', 'aranan', 'tip'],
  panel_menu_isaretle: ['id', 'acik'],
  parametreler: ['baglanti'],
  plan_al: ['baglanti', 'sql'],
  profil_kos: ['baglanti', 'blok'],
  profil_yetenek: ['baglanti'],
  rapor_ice_aktar_dosyasi_ac: [],
  senkron_baslat: ['ad'],
  sequence_getir: ['baglanti', 'owner', 'ad'],
  sql_detay: ['baglanti', 'sqlId'],
  sql_havuzda_ara: ['baglanti', 'arama', 'offset'],
  surucu_ayarla: ['modu', 'dizin'],
  tablo_olcu: ['baglanti', 'owner', 'tablo'],
  tanim_bul: ['baglanti', 'kelime'],
  tns_takma_adlar: ['yol'],
  toplu_derle: ['baglanti', 'objeler'],
  tuning_kos: ['baglanti', 'sql', 'zamanLimitiSn'],
  tuning_yetenek: ['baglanti'],
  uzun_is_baslat: ['baglanti', 'sql'],
  uzun_is_denetle: ['id'],
  uzun_is_iptal: ['id'],
  uzun_is_sil: ['id'],
  uzun_is_sonuc: ['id'],
  uzun_isler: [],
  veri_dosyasi_ac: [],
  veri_ice_aktar: ['baglanti', 'sql', 'satirlar'],
  ws_calisma_plani: ['baglanti', 'ws', 'sql'],
  ws_calistir: ['baglanti', 'ws', 'sql', 'degiskenler', 'maxSatir', 'ilk', 'tampon', 'onayli', 'gecmis'],
  ws_commit: ['baglanti', 'ws'],
  ws_devam: ['baglanti', 'ws', 'adet'],
  ws_iptal: ['baglanti', 'ws'],
  ws_kapat: ['baglanti', 'ws'],
  ws_pencere_ac: ['wsId', 'baslik', 'istek'],
  ws_pencereleri_kapat: [],
  ws_rollback: ['baglanti', 'ws'],
};
