#include "nesne/nesne_komutlari.hpp"


namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_ddl_calistir[] = {{"baglanti", ArgTuru::Metin}, {"sql", ArgTuru::Metin}};
constexpr ArgTanimi a_derleme_ayarla[] = {{"uyarilar", ArgTuru::Metin}, {"optimizasyon", ArgTuru::I64}, {"plscope", ArgTuru::Metin}, {"debugBilgisi", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_describe_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_invalid_listesi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_kaynak_derle[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"obje", ArgTuru::Metin}, {"kaynak", ArgTuru::Metin}};
constexpr ArgTanimi a_nesne_var_mi[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::SecimliMetin}, {"ad", ArgTuru::Metin}, {"tip", ArgTuru::Metin}};
constexpr ArgTanimi a_sequence_getir[] = {{"baglanti", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_toplu_derle[] = {{"baglanti", ArgTuru::Metin}, {"objeler", ArgTuru::JsonListesi}};

constexpr KomutTanimi SATIRLAR[] = {
    {"ddl_calistir", Kip::Asenkron, a_ddl_calistir, Enjekte::Uygulama, "text"},
    {"derleme_ayarla", Kip::Esz, a_derleme_ayarla, Enjekte::Hic, "null"},
    {"describe_getir", Kip::Asenkron, a_describe_getir, Enjekte::Uygulama, "JSON value"},
    {"invalid_listesi", Kip::Asenkron, a_invalid_listesi, Enjekte::Uygulama, "JSON value"},
    {"kaynak_derle", Kip::Asenkron, a_kaynak_derle, Enjekte::Uygulama, "JSON value"},
    {"nesne_var_mi", Kip::Asenkron, a_nesne_var_mi, Enjekte::Uygulama, "bool"},
    {"sequence_getir", Kip::Asenkron, a_sequence_getir, Enjekte::Uygulama, "JSON value"},
    {"toplu_derle", Kip::Asenkron, a_toplu_derle, Enjekte::Uygulama, "JSON value"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> nesne_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
