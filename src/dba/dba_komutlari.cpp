#include "dba/dba_komutlari.hpp"

#include "dba/awr.hpp"
#include "dba/depolama.hpp"
#include "dba/joblar.hpp"
#include "dba/raporlar.hpp"
#include "dba/hesap_yonetimi.hpp"
#include "dba/oturum_izleme.hpp"
#include "dba/yonetim.hpp"
#include "dba/tablo_olcu.hpp"
#include "ipc/komut.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_bekleme_teshisi[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_addm_rapor[] = {{"baglanti", ArgTuru::Metin}, {"baslangicSnap", ArgTuru::I64}, {"bitisSnap", ArgTuru::I64}, {"dbid", ArgTuru::SecimliI64}, {"instance", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_dba_alert_log[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"satir", ArgTuru::I64}, {"gun", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_dba_audit[] = {{"baglanti", ArgTuru::Metin}, {"arama", ArgTuru::Metin}, {"satir", ArgTuru::I64}, {"iz", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dba_awr_rapor[] = {{"baglanti", ArgTuru::Metin}, {"baslangicSnap", ArgTuru::I64}, {"bitisSnap", ArgTuru::I64}, {"bicim", ArgTuru::SecimliMetin}, {"dbid", ArgTuru::SecimliI64}, {"instance", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_dba_awr_snapshotlar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_bagimlilik[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_geri_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"obje", ArgTuru::Metin}, {"bin", ArgTuru::SecimliMetin}, {"yeniAd", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_dba_job_calismalari[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"job", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_job_degistir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"job", ArgTuru::Metin}, {"etkin", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_joblar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_kilitler[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_kill[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}, {"serial", ArgTuru::I64}, {"hemen", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_kullanicilar[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_longops[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_oturum_detay[] = {{"baglanti", ArgTuru::Metin}, {"sid", ArgTuru::I64}};
constexpr ArgTanimi a_dba_oturumlar[] = {{"baglanti", ArgTuru::Metin}, {"yalnizAktif", ArgTuru::Bool}};
constexpr ArgTanimi a_dba_ozet[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_rapor_calistir[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_recyclebin[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_redo_undo_temp[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_resource_manager[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_rman[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_dba_tablespace[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_oturum_sid_bul[] = {{"baglanti", ArgTuru::Metin}, {"oturum", ArgTuru::Metin}};
constexpr ArgTanimi a_tablo_olcu[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tablo", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"bekleme_teshisi", Kip::Asenkron, a_bekleme_teshisi, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(dba::bekleme_teshisi(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.i64("sid")));
     }},
    {"dba_addm_rapor", Kip::Asenkron, a_dba_addm_rapor, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto bas = b.arg.i64("baslangicSnap");
       const auto bit = b.arg.i64("bitisSnap");
       const auto ornek = dba::awr_ornegi(b.arg.secimli_i64("dbid"), b.arg.secimli_i64("instance"));
       return dize(dba::dba_addm_rapor(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, bas, bit, ornek));
     }},
    {"dba_alert_log", Kip::Asenkron, a_dba_alert_log, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto arama = b.arg.metin("arama");
       const auto satir = b.arg.i64("satir");
       const auto gun = b.arg.secimli_i64("gun");
       return deger(dba::dba_alert_log(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, arama, satir, gun));
     }},
    {"dba_audit", Kip::Asenkron, a_dba_audit, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto arama = b.arg.metin("arama");
       const auto satir = b.arg.i64("satir");
       const auto iz = b.arg.secimli_metin("iz");
       return deger(dba::dba_audit(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, arama, satir,
                                   iz ? dba::denetim_izi(*iz) : std::nullopt));
     }},
    {"dba_awr_rapor", Kip::Asenkron, a_dba_awr_rapor, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto bas = b.arg.i64("baslangicSnap");
       const auto bit = b.arg.i64("bitisSnap");
       const auto islev = dba::awr_islevi(b.arg.secimli_metin("bicim"));
       const auto ornek = dba::awr_ornegi(b.arg.secimli_i64("dbid"), b.arg.secimli_i64("instance"));
       return dize(dba::dba_awr_rapor(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, bas, bit, islev, ornek));
     }},
    {"dba_awr_snapshotlar", Kip::Asenkron, a_dba_awr_snapshotlar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_awr_snapshotlar(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_bagimlilik", Kip::Asenkron, a_dba_bagimlilik, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       return deger(dba::dba_bagimlilik(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, b.arg.metin("ad")));
     }},
    {"dba_geri_getir", Kip::Asenkron, a_dba_geri_getir, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       const auto obje = b.arg.metin("obje");
       const auto bin = b.arg.secimli_metin("bin");
       const auto yeni = b.arg.secimli_metin("yeniAd");
       return dize(dba::dba_geri_getir(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, obje,
                                       bin ? std::optional<std::string_view>(*bin) : std::nullopt,
                                       yeni ? std::optional<std::string_view>(*yeni) : std::nullopt));
     }},
    {"dba_job_calismalari", Kip::Asenkron, a_dba_job_calismalari, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       return deger(dba::dba_job_calismalari(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, b.arg.metin("job")));
     }},
    {"dba_job_degistir", Kip::Asenkron, a_dba_job_degistir, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       const auto job = b.arg.metin("job");
       return dize(dba::dba_job_degistir(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, job,
                                         b.arg.mantiksal("etkin")));
     }},
    {"dba_joblar", Kip::Asenkron, a_dba_joblar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_joblar(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_kilitler", Kip::Asenkron, a_dba_kilitler, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_kilitler(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_kill", Kip::Asenkron, a_dba_kill, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto sid = b.arg.i64("sid");
       const auto serial = b.arg.i64("serial");
       return dize(dba::dba_kill(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, sid, serial, b.arg.mantiksal("hemen")));
     }},
    {"dba_kullanicilar", Kip::Asenkron, a_dba_kullanicilar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_kullanicilar(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_longops", Kip::Asenkron, a_dba_longops, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(dba::dba_longops(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.i64("sid")));
     }},
    {"dba_oturum_detay", Kip::Asenkron, a_dba_oturum_detay, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(dba::dba_oturum_detay(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.i64("sid")));
     }},
    {"dba_oturumlar", Kip::Asenkron, a_dba_oturumlar, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(dba::dba_oturumlar(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.mantiksal("yalnizAktif")));
     }},
    {"dba_ozet", Kip::Asenkron, a_dba_ozet, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_ozet(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_rapor_calistir", Kip::Asenkron, a_dba_rapor_calistir, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       return deger(dba::dba_rapor_calistir(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.metin("sql")));
     }},
    {"dba_recyclebin", Kip::Asenkron, a_dba_recyclebin, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_recyclebin(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_redo_undo_temp", Kip::Asenkron, a_dba_redo_undo_temp, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_redo_undo_temp(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_resource_manager", Kip::Asenkron, a_dba_resource_manager, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_resource_manager(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_rman", Kip::Asenkron, a_dba_rman, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_rman(b.app, b.app.durum<sidecar::SidecarDurum>(), b.arg.metin("baglanti")));
     }},
    {"dba_tablespace", Kip::Asenkron, a_dba_tablespace, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(dba::dba_tablespace(b.app, b.app.durum<sidecar::SidecarDurum>(), b.app.durum<Indeks>(),
                                        b.arg.metin("baglanti"), dba::sistem_utc_saniye));
     }},
    {"oturum_sid_bul", Kip::Asenkron, a_oturum_sid_bul, Enjekte::Uygulama, "signed integer or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto r = dba::oturum_sid_bul(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, b.arg.metin("oturum"));
       if (!r) return hata(std::move(r.error()));
       return *r ? std::to_string(**r) : std::string(NULL_METNI);
     }},
    {"tablo_olcu", Kip::Asenkron, a_tablo_olcu, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       return deger(dba::tablo_olcu(b.app, b.app.durum<sidecar::SidecarDurum>(), baglanti, owner, b.arg.metin("tablo")));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> dba_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
