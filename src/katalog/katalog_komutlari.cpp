#include "katalog/katalog_komutlari.hpp"

#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;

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
constexpr ArgTanimi a_palet_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}, {"tip", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_senkron_baslat[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_tanim_bul[] = {{"baglanti", ArgTuru::SecimliMetin}, {"kelime", ArgTuru::Metin}};

constexpr DurumGereksinimi d_st[] = {durum_gerekir<Indeks>("st")};
constexpr DurumGereksinimi d_st_pc[] = {durum_gerekir<Indeks>("st"), durum_gerekir<Palet>("pc")};
constexpr DurumGereksinimi d_ix[] = {durum_gerekir<Indeks>("ix")};

constexpr KomutTanimi SATIRLAR[] = {
    {"agac_ara", Kip::Isleyicide, a_agac_ara, Enjekte::Uygulama, "list of `AramaSonucu`", d_st},
    {"agac_ara_toplam", Kip::Esz, a_agac_ara_toplam, Enjekte::Uygulama, "integer", d_st},
    {"agac_objeler", Kip::Esz, a_agac_objeler, Enjekte::Uygulama, "list of `AgacObjesi`", d_st},
    {"agac_ownerlar", Kip::Esz, a_agac_ownerlar, Enjekte::Uygulama, "list of `OwnerSayisi`", d_st},
    {"agac_tipler", Kip::Esz, a_agac_tipler, Enjekte::Uygulama, "list of `TipSayisi`", d_st},
    {"indeks_hazirla", Kip::Asenkron, a_indeks_hazirla, Enjekte::Uygulama, "text", d_st},
    {"indeks_istatistik", Kip::Esz, a_indeks_istatistik, Enjekte::Uygulama, "text holding a JSON object"},
    {"indeks_obje_tazele", Kip::Asenkron, a_indeks_obje_tazele, Enjekte::Uygulama, "unsigned integer"},
    {"indeks_olustur", Kip::Asenkron, a_indeks_olustur, Enjekte::Uygulama, "text"},
    {"kaynak_ara", Kip::Esz, a_kaynak_ara, Enjekte::Uygulama, "list of `KaynakEslesmesi`", d_st},
    {"palet_ara", Kip::Isleyicide, a_palet_ara, Enjekte::Uygulama, "list of `PaletSonucu`", d_st_pc},
    {"senkron_baslat", Kip::Asenkron, a_senkron_baslat, Enjekte::Uygulama, "JSON value"},
    {"tanim_bul", Kip::Esz, a_tanim_bul, Enjekte::Hic, "list of object of `owner`, `tip`, `ad`", d_ix},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> katalog_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
