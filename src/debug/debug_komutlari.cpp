#include "debug/debug_komutlari.hpp"


namespace tessaravondel_lib {

namespace {

using namespace ipc;

constexpr ArgTanimi a_debug_adim[] = {{"baglanti", ArgTuru::Metin}, {"mod", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_baslat[] = {{"baglanti", ArgTuru::Metin}, {"istek", ArgTuru::Kayit, "BaslatIstegi"}};
constexpr ArgTanimi a_debug_breakpoint_ekle[] = {{"baglanti", ArgTuru::Metin}, {"bp", ArgTuru::Kayit, "Breakpoint"}};
constexpr ArgTanimi a_debug_breakpoint_sil[] = {{"baglanti", ArgTuru::Metin}, {"no", ArgTuru::I64}};
constexpr ArgTanimi a_debug_cikti[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_deger_ata[] = {{"baglanti", ArgTuru::Metin}, {"ad", ArgTuru::Metin}, {"ifade", ArgTuru::Metin}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_degerler[] = {{"baglanti", ArgTuru::Metin}, {"adlar", ArgTuru::MetinListesi}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_durdur[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_durum[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_geri_derle[] = {{"baglanti", ArgTuru::Metin}, {"birimler", ArgTuru::KayitListesi, "DerlemeBirimi"}};
constexpr ArgTanimi a_debug_hazirla[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_hazirlik_birak[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yigin[] = {{"baglanti", ArgTuru::Metin}};

constexpr KomutTanimi SATIRLAR[] = {
    {"debug_adim", Kip::Asenkron, a_debug_adim, Enjekte::Uygulama, "`DebugHali`"},
    {"debug_baslat", Kip::Asenkron, a_debug_baslat, Enjekte::Uygulama, "`DebugHali`"},
    {"debug_breakpoint_ekle", Kip::Asenkron, a_debug_breakpoint_ekle, Enjekte::Uygulama, "`Breakpoint`"},
    {"debug_breakpoint_sil", Kip::Asenkron, a_debug_breakpoint_sil, Enjekte::Uygulama, "null"},
    {"debug_cikti", Kip::Esz, a_debug_cikti, Enjekte::Uygulama, "list of text"},
    {"debug_deger_ata", Kip::Asenkron, a_debug_deger_ata, Enjekte::Uygulama, "null"},
    {"debug_degerler", Kip::Asenkron, a_debug_degerler, Enjekte::Uygulama, "list of `DebugDegeri`"},
    {"debug_durdur", Kip::Asenkron, a_debug_durdur, Enjekte::Uygulama, "null"},
    {"debug_durum", Kip::Esz, a_debug_durum, Enjekte::Uygulama, "`DebugHali` or null"},
    {"debug_geri_derle", Kip::Asenkron, a_debug_geri_derle, Enjekte::Uygulama, "list of text"},
    {"debug_hazirla", Kip::Asenkron, a_debug_hazirla, Enjekte::Uygulama, "null"},
    {"debug_hazirlik_birak", Kip::Asenkron, a_debug_hazirlik_birak, Enjekte::Uygulama, "null"},
    {"debug_hepsini_durdur", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "unsigned integer"},
    {"debug_yetenek", Kip::Asenkron, a_debug_yetenek, Enjekte::Uygulama, "`DebugYetenek`"},
    {"debug_yigin", Kip::Asenkron, a_debug_yigin, Enjekte::Uygulama, "list of `YiginCercevesi`"},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> debug_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
