#include "katalog/katalog_komutlari.hpp"

#include "cekirdek/mesajlar.hpp"
#include "ipc/komut.hpp"
#include "katalog/agac.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/indeks.hpp"
#include "katalog/kaynak_arama.hpp"
#include "katalog/kolonlar.hpp"
#include "katalog/palet.hpp"
#include "katalog/sentetik.hpp"
#include "katalog/senkron.hpp"
#include "katalog/tanim.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

constexpr ArgTanimi a_agac_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_agac_ara_toplam[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_agac_objeler[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"offset", ArgTuru::I64}, {"limit", ArgTuru::I64}, {"favoriler", ArgTuru::SecimliMetinListesi}};
constexpr ArgTanimi a_agac_ownerlar[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_agac_tipler[] = {{"baglanti", ArgTuru::SecimliMetin}, {"owner", ArgTuru::Metin}};
constexpr ArgTanimi a_indeks_hazirla[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_indeks_istatistik[] = {{"baglanti", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_indeks_obje_tazele[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_indeks_olustur[] = {{"seed", ArgTuru::U64}, {"obje", ArgTuru::Usize}, {"kaynakliPaket", ArgTuru::Usize}};
constexpr ArgTanimi a_kaynak_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_kaynak_ara_db[] = {{"baglanti", ArgTuru::Metin}, {"aranan", ArgTuru::Metin}};
constexpr ArgTanimi a_kolonlar_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"tablo", ArgTuru::Metin}};
constexpr ArgTanimi a_palet_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}, {"tip", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_senkron_baslat[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_tanim_bul[] = {{"baglanti", ArgTuru::SecimliMetin}, {"kelime", ArgTuru::Metin}};

constexpr DurumGereksinimi d_st[] = {durum_gerekir<Indeks>("st")};
constexpr DurumGereksinimi d_st_pc[] = {durum_gerekir<Indeks>("st"), durum_gerekir<Palet>("pc")};
constexpr DurumGereksinimi d_ix[] = {durum_gerekir<Indeks>("ix")};

constexpr KomutTanimi SATIRLAR[] = {
    // The tree's reads keep their synchronous contract but run on the pool: each waits for the
    // Indeks lock, which a sync's object refresh may hold through SQLite's busy wait, and a deep
    // page costs tens of milliseconds; neither may stall the GUI thread or the serial worker.
    {"agac_ara", Kip::Isleyicide, a_agac_ara, Enjekte::Uygulama, "list of `AramaSonucu`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       auto r = katalog::agac_ara(b.app, b.app.durum<Indeks>(), ad, b.arg.metin("aranan"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"agac_ara_toplam", Kip::Esz, a_agac_ara_toplam, Enjekte::Uygulama, "integer", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       auto r = katalog::agac_ara_toplam(b.app, b.app.durum<Indeks>(), ad, b.arg.metin("aranan"));
       if (!r) return hata(std::move(r.error()));
       return std::to_string(*r);
     }},
    {"agac_objeler", Kip::Esz, a_agac_objeler, Enjekte::Uygulama, "list of `AgacObjesi`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       const auto owner = b.arg.metin("owner");
       const auto tip = b.arg.metin("tip");
       const auto offset = b.arg.i64("offset");
       const auto limit = b.arg.i64("limit");
       const auto favoriler = b.arg.secimli_metin_listesi("favoriler").value_or(std::vector<std::string>{});
       auto r = katalog::agac_objeler(b.app, b.app.durum<Indeks>(), ad, {owner, tip, offset, limit, favoriler});
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"agac_ownerlar", Kip::Esz, a_agac_ownerlar, Enjekte::Uygulama, "list of `OwnerSayisi`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = katalog::agac_ownerlar(b.app, b.app.durum<Indeks>(), b.arg.secimli_metin("baglanti"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"agac_tipler", Kip::Esz, a_agac_tipler, Enjekte::Uygulama, "list of `TipSayisi`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       auto r = katalog::agac_tipler(b.app, b.app.durum<Indeks>(), ad, b.arg.metin("owner"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"db_ping", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return dize(katalog::db_ping(VeriDizini(b.app), Gunluk(b.app))); }},
    {"indeks_hazirla", Kip::Asenkron, a_indeks_hazirla, Enjekte::Uygulama, "text", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       // Without a connection it builds the synthetic catalogue into indeks.db: the same gate as
       // indeks_olustur.
       if ((!ad || katalog::ad_kirp(*ad).empty()) && !katalog::sentetik_sayfaya_acik())
         return hata(ceviri_bicimle("katalog.sentetik-kapali", {std::string_view(katalog::SENTETIK_AYARI)}));
       return dize(katalog::indeks_hazirla(VeriDizini(b.app), Gunluk(b.app), b.app.durum<Indeks>(), ad));
     }},
    {"indeks_istatistik", Kip::Esz, a_indeks_istatistik, Enjekte::Uygulama, "text holding a JSON object", DURUMSUZ,
     Yer::Sirada, [](KomutBaglami& b) { return dize(katalog::indeks_istatistik(b.app, b.arg.secimli_metin("baglanti"))); }},
    {"indeks_obje_tazele", Kip::Asenkron, a_indeks_obje_tazele, Enjekte::Uygulama, "unsigned integer", d_st_pc, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       const auto owner = b.arg.metin("owner");
       auto n = katalog::indeks_obje_tazele_gorevi(b.app, baglanti, owner, b.arg.metin("ad"));
       if (!n) return hata(std::move(n.error()));
       return std::to_string(*n);
     }},
    {"indeks_olustur", Kip::Asenkron, a_indeks_olustur, Enjekte::Uygulama, "text", d_st_pc, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto seed = b.arg.u64("seed");
       const auto obje = b.arg.u64("obje");
       const auto kaynakli = b.arg.u64("kaynakliPaket");
       if (!katalog::sentetik_sayfaya_acik())
         return hata(ceviri_bicimle("katalog.sentetik-kapali", {std::string_view(katalog::SENTETIK_AYARI)}));
       return dize(
           katalog::indeks_olustur(b.app, b.app, b.app.durum<Indeks>(), b.app.durum<Palet>(), seed, obje, kaynakli));
     }},
    // The palette, the local source search and go-to-definition keep their synchronous
    // contract on the pool for the tree's reason: each waits for the Indeks lock, and the
    // palette's first call per connection reads the whole catalogue.
    {"kaynak_ara", Kip::Esz, a_kaynak_ara, Enjekte::Uygulama, "list of `KaynakEslesmesi`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       auto r = katalog::kaynak_ara(b.app, b.app.durum<Indeks>(), ad, b.arg.metin("aranan"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"kaynak_ara_db", Kip::Asenkron, a_kaynak_ara_db, Enjekte::Uygulama, "list of `KaynakEslesmesi`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("baglanti");
       auto r = katalog::kaynak_ara_db(b.app, b.app.durum<sidecar::SidecarDurum>(), ad, b.arg.metin("aranan"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"kolonlar_getir", Kip::Asenkron, a_kolonlar_getir, Enjekte::Uygulama, "JSON value", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto baglanti = b.arg.metin("baglanti");
       auto owner = b.arg.secimli_metin("owner").transform(katalog::ad_normallestir);
       if (owner && owner->empty()) owner.reset();
       const auto tablo = katalog::ad_normallestir(b.arg.metin("tablo"));
       if (tablo.empty()) return std::string(NULL_METNI);
       return deger(katalog::kolonlar_gorevi(b.app, b.app.durum<sidecar::SidecarDurum>(), b.app.durum<Indeks>(),
                                             baglanti, owner, tablo));
     }},
    {"palet_ara", Kip::Isleyicide, a_palet_ara, Enjekte::Uygulama, "list of `PaletSonucu`", d_st_pc, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       const auto aranan = b.arg.metin("aranan");
       const auto tip = b.arg.secimli_metin("tip");
       auto r = katalog::palet_ara(b.app, b.app, b.app.durum<Indeks>(), b.app.durum<Palet>(), ad, aranan, tip);
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
    {"senkron_baslat", Kip::Asenkron, a_senkron_baslat, Enjekte::Uygulama, "JSON value", d_st_pc, Yer::Havuzda,
     [](KomutBaglami& b) {
       return deger(katalog::senkron_gorevi(b.app, b.app.durum<sidecar::SidecarDurum>(), b.app.durum<Indeks>(),
                                            b.app.durum<Palet>(), b.arg.metin("ad")));
     }},
    {"tanim_bul", Kip::Esz, a_tanim_bul, Enjekte::Hic, "list of object of `owner`, `tip`, `ad`", d_ix, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.secimli_metin("baglanti");
       auto r = katalog::tanim_bul(b.app.durum<Indeks>(), ad, b.arg.metin("kelime"));
       if (!r) return hata(std::move(r.error()));
       return json_metni(*r);
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> katalog_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
