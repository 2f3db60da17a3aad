#include "export/export_komutlari.hpp"

#include "export/ayarlar.hpp"
#include "export/disa_aktar.hpp"
#include "export/export_pencere.hpp"
#include "export/kapsam.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_surucusu.hpp"
#include "export/onizleme.hpp"
#include "export/profiller.hpp"
#include "cekirdek/utf8.hpp"
#include "cerceve/dosya_gosterici.hpp"
#include "ipc/komut.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;
using disa_aktar::DisaAktarimDurum;
using export_::ExportDurum;

DisaAktarimDurum& dosya_durumu(KomutBaglami& b) { return b.app.durum<DisaAktarimDurum>(); }
sidecar::SidecarDurum& sidecar_durumu(KomutBaglami& b) { return b.app.durum<sidecar::SidecarDurum>(); }
ExportDurum& export_durumu(KomutBaglami& b) { return b.app.durum<ExportDurum>(); }

// The file manager shown a run's output: a file (the archive, the single file) selected in its
// folder, a folder opened; a path that is not there gives its nearest folder, so nothing is ever
// opened with its own program.
Sonuc<void> klasor_ac(const cerceve::Uygulama& app, std::string_view yol) {
  namespace fs = std::filesystem;
  fs::path p = export_::ev_dizini_ac(yol);
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return cerceve::klasorde_goster(app, p);
  while (!fs::is_directory(p, ec) && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
  if (!fs::is_directory(p, ec)) return hata(p.string() + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message());
  return app.ac(p.string());
}

std::optional<std::string> klasor_sec(const cerceve::Uygulama& app) {
  auto secim = app.platform().klasor_sec_diyalogu(cerceve::DiyalogAyarlari{});
  if (!secim) return std::nullopt;
  std::string s = secim->string();
  // A name that is not UTF-8 cannot travel to the page as it is: its bad bytes become U+FFFD.
  while (auto i = utf8_hata_konumu(s)) s.replace(*i, 1, "\xEF\xBF\xBD");
  return s;
}

template <class T>
Sonuc<std::string> kayit_yaniti(Sonuc<T> r) {
  if (!r) return hata(std::move(r.error()));
  return json_metni(*r);
}

constexpr ArgTanimi a_disa_aktar_baslat[] = {{"yol", ArgTuru::Metin}, {"kolonlar", ArgTuru::MetinListesi}, {"tipler", ArgTuru::SecimliMetinListesi}};
constexpr ArgTanimi a_disa_aktar_parca[] = {{"satirlar", ArgTuru::JsonListesi}};
constexpr ArgTanimi a_disa_aktar_sorgu_baslat[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}, {"degiskenler", ArgTuru::SecimliJson}};
constexpr ArgTanimi a_disa_aktar_sorgu_devam[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_disa_aktar_sorgu_kapat[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_export_baslat[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}, {"devamDizini", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_export_cakisma[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_ddl_onizleme[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_devam_bilgisi[] = {{"baglanti", ArgTuru::Metin}, {"ayarlar", ArgTuru::Json}};
constexpr ArgTanimi a_export_duraklat[] = {{"durum", ArgTuru::Bool}};
constexpr ArgTanimi a_export_erisim[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_export_klasor_ac[] = {{"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_export_kosu_sil[] = {{"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_export_kosular[] = {{"dizin", ArgTuru::Metin}};
constexpr ArgTanimi a_export_pencere_ac[] = {{"baglanti", ArgTuru::Metin}, {"onceden", ArgTuru::Json}};
constexpr ArgTanimi a_export_profil_kaydet[] = {kayit_argumani<export_::Profil>("profil", "Profil")};
constexpr ArgTanimi a_export_profil_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_export_sayim[] = {{"baglanti", ArgTuru::Metin}, kayit_argumani<export_::Kapsam>("kapsam", "Kapsam")};
constexpr ArgTanimi a_export_semalar[] = {{"baglanti", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"disa_aktar_baslat", Kip::Asenkron, a_disa_aktar_baslat, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto yol = b.arg.metin("yol");
       auto kolonlar = b.arg.metin_listesi("kolonlar");
       auto tipler = b.arg.secimli_metin_listesi("tipler");
       return bos(disa_aktar::disa_aktar_baslat(dosya_durumu(b), b.app, yol, std::move(kolonlar), std::move(tipler)));
     }},
    {"disa_aktar_bitir", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "object of `yol`, `satirSayisi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = disa_aktar::disa_aktar_bitir(dosya_durumu(b));
       if (!r) return hata(std::move(r.error()));
       return deger_json_metni(Json{{"yol", r->yol}, {"satirSayisi", r->satir_sayisi}});
     }},
    {"disa_aktar_iptal", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(disa_aktar::disa_aktar_iptal(dosya_durumu(b))); }},
    {"disa_aktar_parca", Kip::Asenkron, a_disa_aktar_parca, Enjekte::Uygulama, "unsigned integer", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto satirlar = b.arg.json_listesi("satirlar");
       auto r = disa_aktar::disa_aktar_parca(dosya_durumu(b), satirlar);
       if (!r) return hata(std::move(r.error()));
       return std::to_string(*r);
     }},
    {"disa_aktar_sorgu_baslat", Kip::Asenkron, a_disa_aktar_sorgu_baslat, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto sql = b.arg.metin("sql");
       const auto oturum = b.arg.secimli_metin("oturum");
       return deger(disa_aktar::disa_aktar_sorgu_baslat(b.app, sidecar_durumu(b), dosya_durumu(b), baglanti, sql, oturum,
                                                        b.arg.secimli_json("degiskenler")));
     }},
    {"disa_aktar_sorgu_devam", Kip::Asenkron, a_disa_aktar_sorgu_devam, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(disa_aktar::disa_aktar_sorgu_devam(sidecar_durumu(b), baglanti, b.arg.secimli_metin("oturum")));
     }},
    {"disa_aktar_sorgu_kapat", Kip::Asenkron, a_disa_aktar_sorgu_kapat, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       disa_aktar::disa_aktar_sorgu_kapat(sidecar_durumu(b), baglanti, b.arg.secimli_metin("oturum"));
       return std::string(NULL_METNI);
     }},
    {"export_baslat", Kip::Asenkron, a_export_baslat, Enjekte::Uygulama, "object of `dizin`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto ayarlar = export_::export_ayarlari_coz(b.arg.json("ayarlar"));
       auto devam = b.arg.secimli_metin("devamDizini");
       if (!ayarlar) return hata(std::move(ayarlar.error()));
       return deger(export_::export_baslat(b.app, sidecar_durumu(b), b.app, export_durumu(b), baglanti, *ayarlar,
                                           std::move(devam)));
     }},
    {"export_cakisma", Kip::Asenkron, a_export_cakisma, Enjekte::Uygulama, "`CakismaBilgisi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto ayarlar = export_::export_ayarlari_coz(b.arg.json("ayarlar"));
       if (!ayarlar) return hata(std::move(ayarlar.error()));
       return kayit_yaniti(export_::export_cakisma(b.app, baglanti, *ayarlar));
     }},
    {"export_ddl_onizleme", Kip::Asenkron, a_export_ddl_onizleme, Enjekte::Uygulama, "object of `obje`, `ddl`", DURUMSUZ,
     Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto ayarlar = export_::export_ayarlari_coz(b.arg.json("ayarlar"));
       if (!ayarlar) return hata(std::move(ayarlar.error()));
       return deger(export_::export_ddl_onizleme(b.app, sidecar_durumu(b), b.app, baglanti, *ayarlar));
     }},
    {"export_devam_bilgisi", Kip::Esz, a_export_devam_bilgisi, Enjekte::Hic, "`DevamBilgisi` or null", DURUMSUZ,
     Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto ayarlar = export_::export_ayarlari_coz(b.arg.json("ayarlar"));
       if (!ayarlar) return hata(std::move(ayarlar.error()));
       auto d = export_::export_devam_bilgisi(baglanti, *ayarlar);
       if (!d) return std::string(NULL_METNI);
       return json_metni(*d);
     }},
    {"export_dizin_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto s = klasor_sec(b.app);
       if (!s) return std::string(NULL_METNI);
       return dize(std::move(*s));
     }},
    {"export_duraklat", Kip::Esz, a_export_duraklat, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       export_::export_duraklat(export_durumu(b), b.arg.mantiksal("durum"));
       return std::string(NULL_METNI);
     }},
    {"export_durum", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "`KosuOzeti` or null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto o = export_::export_durum(export_durumu(b));
       if (!o) return std::string(NULL_METNI);
       return json_metni(*o);
     }},
    {"export_erisim", Kip::Asenkron, a_export_erisim, Enjekte::Uygulama, "object of `kullanici`, `tumSemalar`", DURUMSUZ,
     Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       return deger(export_::export_erisim(b.app, sidecar_durumu(b), b.arg.metin("baglanti")));
     }},
    {"export_iptal", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       export_::export_iptal(export_durumu(b));
       return std::string(NULL_METNI);
     }},
    {"export_klasor_ac", Kip::Esz, a_export_klasor_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(klasor_ac(b.app, b.arg.metin("yol"))); }},
    {"export_kosu_sil", Kip::Asenkron, a_export_kosu_sil, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(export_::export_kosu_sil(export_durumu(b), b.arg.metin("dizin"))); }},
    {"export_kosular", Kip::Asenkron, a_export_kosular, Enjekte::Hic, "list of `KosuKaydi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return kayit_yaniti(export_::export_kosular(b.arg.metin("dizin"))); }},
    {"export_pencere_ac", Kip::Esz, a_export_pencere_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Arayuzde,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return bos(export_::export_pencere_ac(b.app, baglanti, b.arg.json("onceden")));
     }},
    {"export_pencere_baslangic", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "`ExportPencereIstek` or null", DURUMSUZ,
     Yer::Sirada, [](KomutBaglami& b) { return deger(export_::export_pencere_baslangic(b.app)); }},
    {"export_profil_kaydet", Kip::Esz, a_export_profil_kaydet, Enjekte::Uygulama, "list of `Profil`", DURUMSUZ,
     Yer::Sirada,
     [](KomutBaglami& b) {
       auto profil = b.arg.kayit<export_::Profil>("profil");
       return kayit_yaniti(
           export_::export_profil_kaydet(b.app, std::move(profil), export_::yerel_zaman("%Y-%m-%d %H:%M")));
     }},
    {"export_profil_sil", Kip::Esz, a_export_profil_sil, Enjekte::Uygulama, "list of `Profil`", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return kayit_yaniti(export_::export_profil_sil(b.app, b.arg.metin("ad"))); }},
    {"export_profiller", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `Profil`", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return kayit_yaniti(export_::export_profiller(b.app)); }},
    {"export_sayim", Kip::Asenkron, a_export_sayim, Enjekte::Uygulama, "`SayimSonucu`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto kapsam = b.arg.kayit<export_::Kapsam>("kapsam");
       return kayit_yaniti(export_::export_sayim(b.app, b.app, baglanti, kapsam));
     }},
    {"export_semalar", Kip::Asenkron, a_export_semalar, Enjekte::Uygulama, "list of `SemaSayisi`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) { return kayit_yaniti(export_::export_semalar(b.app, b.arg.metin("baglanti"))); }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> export_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
