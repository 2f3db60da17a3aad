#include "worksheet/worksheet_komutlari.hpp"

#include "cekirdek/json.hpp"
#include "ipc/komut.hpp"
#include "worksheet/gecmis.hpp"
#include "worksheet/uzun_is.hpp"
#include "worksheet/veri.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

sidecar::SidecarDurum& sidecar_durumu(KomutBaglami& b) { return b.app.durum<sidecar::SidecarDurum>(); }
uzun_is::UzunIsDurum& isler(KomutBaglami& b) { return b.app.durum<uzun_is::UzunIsDurum>(); }

constexpr ArgTanimi a_gecmis_listesi[] = {{"baglanti", ArgTuru::Metin}, {"aranan", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_gecmis_temizle[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_islemli_oturumlar[] = {{"onek", ArgTuru::Metin}};
constexpr ArgTanimi a_uzun_is_baslat[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_uzun_is_denetle[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_iptal[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_sil[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_uzun_is_sonuc[] = {{"id", ArgTuru::I64}};
constexpr ArgTanimi a_veri_ice_aktar[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}, {"satirlar", ArgTuru::Json}};
constexpr ArgTanimi a_ws_calistir[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"sql", ArgTuru::Metin}, {"degiskenler", ArgTuru::Json}, {"maxSatir", ArgTuru::SecimliI64}, {"ilk", ArgTuru::SecimliI64}, {"tampon", ArgTuru::SecimliI64}, {"onayli", ArgTuru::SecimliBool}, {"gecmis", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_ws_commit[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_devam[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}, {"adet", ArgTuru::I64}};
constexpr ArgTanimi a_ws_iptal[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_kapat[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};
constexpr ArgTanimi a_ws_rollback[] = {{"baglanti", ArgTuru::Metin}, {"ws", ArgTuru::I64}};

constexpr KomutTanimi SATIRLAR[] = {
    {"gecmis_listesi", Kip::Esz, a_gecmis_listesi, Enjekte::Uygulama, "list of `GecmisKaydi`", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto aranan = b.arg.secimli_metin("aranan");
       return gecmis::gecmis_listesi_metni(b.app, baglanti,
                                           aranan ? std::optional<std::string_view>(*aranan) : std::nullopt);
     }},
    {"gecmis_temizle", Kip::Esz, a_gecmis_temizle, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Sirada,
     [](KomutBaglami& b) { return bos(gecmis::gecmis_temizle(b.app, b.arg.metin("baglanti"))); }},
    {"islemli_oturumlar", Kip::Asenkron, a_islemli_oturumlar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(worksheet::islemli_oturumlar(sidecar_durumu(b), b.arg.metin("onek"))); }},
    {"uzun_is_baslat", Kip::Asenkron, a_uzun_is_baslat, Enjekte::Uygulama, "signed integer", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto id = uzun_is::uzun_is_baslat(b.app, isler(b), sidecar_durumu(b), baglanti, b.arg.metin("sql"));
       if (!id) return hata(std::move(id.error()));
       return std::to_string(*id);
     }},
    {"uzun_is_denetle", Kip::Asenkron, a_uzun_is_denetle, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return dize(uzun_is::uzun_is_denetle(b.app, isler(b), sidecar_durumu(b), b.arg.i64("id")));
     }},
    {"uzun_is_iptal", Kip::Asenkron, a_uzun_is_iptal, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(uzun_is::uzun_is_iptal(isler(b), sidecar_durumu(b), b.arg.i64("id"))); }},
    {"uzun_is_sil", Kip::Asenkron, a_uzun_is_sil, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(uzun_is::uzun_is_sil(isler(b), b.arg.i64("id"))); }},
    {"uzun_is_sonuc", Kip::Asenkron, a_uzun_is_sonuc, Enjekte::Uygulama, "JSON value or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger_json_metni(uzun_is::uzun_is_sonuc(isler(b), b.arg.i64("id"))); }},
    {"uzun_isler", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "list of `UzunIsKaydi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> { return json_metni(uzun_is::uzun_isler(isler(b))); }},
    {"veri_ice_aktar", Kip::Asenkron, a_veri_ice_aktar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto sql = b.arg.metin("sql");
       return deger(veri::veri_ice_aktar(b.app, sidecar_durumu(b), baglanti, sql, b.arg.json("satirlar")));
     }},
    {"ws_calistir", Kip::Asenkron, a_ws_calistir, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       worksheet::WsCalistirIstegi ist;
       ist.baglanti = b.arg.metin("baglanti");
       ist.ws = b.arg.i64("ws");
       ist.sql = b.arg.metin("sql");
       ist.degiskenler = b.arg.json("degiskenler");
       ist.ilk = b.arg.secimli_i64("ilk");
       ist.tampon = b.arg.secimli_i64("tampon");
       ist.onayli = b.arg.secimli_mantiksal("onayli").value_or(false);
       ist.gecmis = b.arg.secimli_mantiksal("gecmis").value_or(true);
       return deger(worksheet::ws_calistir(b.app, sidecar_durumu(b), ist));
     }},
    {"ws_commit", Kip::Asenkron, a_ws_commit, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(worksheet::ws_commit(sidecar_durumu(b), b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
    {"ws_devam", Kip::Asenkron, a_ws_devam, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto ws = b.arg.i64("ws");
       const auto adet = b.arg.i64("adet");
       if (!b.yanit) return worksheet::ws_devam_metni(sidecar_durumu(b), baglanti, ws, adet);
       // The page is answered from the thread that read it from the sidecar, without waking this
       // one first: a page is one of hundreds in a long result. This thread waits all the same,
       // so the answer outlives the hand-over.
       cerceve::Yanitlayici* yanit = b.yanit;
       auto r = worksheet::ws_devam_metni(sidecar_durumu(b), baglanti, ws, adet,
                                          [yanit](std::string&& sayfa) { yanit->basari(std::move(sayfa)); });
       if (!r) return hata(std::move(r.error()));
       // None: answered already, and what is returned here is not sent.
       return std::move(*r).value_or(std::string());
     }},
    {"ws_iptal", Kip::Asenkron, a_ws_iptal, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return deger(worksheet::ws_iptal(sidecar_durumu(b), Gunluk(b.app), b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
    {"ws_kapat", Kip::Asenkron, a_ws_kapat, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       worksheet::ws_kapat(sidecar_durumu(b), b.arg.metin("baglanti"), b.arg.i64("ws"));
       return std::string(NULL_METNI);
     }},
    {"ws_rollback", Kip::Asenkron, a_ws_rollback, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(worksheet::ws_rollback(sidecar_durumu(b), b.arg.metin("baglanti"), b.arg.i64("ws"))); }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> worksheet_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
