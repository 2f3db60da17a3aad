#include "debug/debug_komutlari.hpp"

#include "cekirdek/kayit.hpp"
#include "debug/debug.hpp"
#include "debug/debug_cagri.hpp"
#include "debug/debug_degerler.hpp"
#include "debug/debug_hazirlik.hpp"
#include "debug/debug_kosu.hpp"
#include "ipc/komut.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

template <class T>
Sonuc<std::string> kayit_yaniti(Sonuc<T> r) {
  if (!r) return hata(std::move(r.error()));
  return json_metni(*r);
}

debug::DebugDurum& dd(KomutBaglami& b) { return b.app.durum<debug::DebugDurum>(); }
sidecar::SidecarDurum& sc(KomutBaglami& b) { return b.app.durum<sidecar::SidecarDurum>(); }

constexpr DurumGereksinimi d_debug[] = {durum_gerekir<debug::DebugDurum>("debug")};

constexpr ArgTanimi a_debug_adim[] = {{"baglanti", ArgTuru::Metin}, {"mod", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_baslat[] = {{"baglanti", ArgTuru::Metin}, kayit_argumani<debug::BaslatIstegi>("istek", "BaslatIstegi")};
constexpr ArgTanimi a_debug_breakpoint_ekle[] = {{"baglanti", ArgTuru::Metin}, kayit_argumani<debug::Breakpoint>("bp", "Breakpoint")};
constexpr ArgTanimi a_debug_breakpoint_sil[] = {{"baglanti", ArgTuru::Metin}, {"no", ArgTuru::I64}};
constexpr ArgTanimi a_debug_cikti[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_deger_ata[] = {{"baglanti", ArgTuru::Metin}, {"ad", ArgTuru::Metin}, {"ifade", ArgTuru::Metin}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_degerler[] = {{"baglanti", ArgTuru::Metin}, {"adlar", ArgTuru::MetinListesi}, {"cerceve", ArgTuru::SecimliI64}};
constexpr ArgTanimi a_debug_durdur[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_durum[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_geri_derle[] = {{"baglanti", ArgTuru::Metin}, kayit_listesi_argumani<debug::DerlemeBirimi>("birimler", "DerlemeBirimi")};
constexpr ArgTanimi a_debug_hazirla[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_hazirlik_birak[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yetenek[] = {{"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_debug_yigin[] = {{"baglanti", ArgTuru::Metin}};

// The commands on a running run find it first and fail with "debug-oturumu-yok" when there is none.
template <class F>
auto calisan(KomutBaglami& b, F&& f) -> decltype(f(std::declval<debug::DebugOturumu&>())) {
  auto o = debug::debug_oturumu_bul(dd(b), b.arg.metin("baglanti"));
  if (!o) return hata(std::move(o.error()));
  return f(**o);
}

constexpr KomutTanimi SATIRLAR[] = {
    {"debug_adim", Kip::Asenkron, a_debug_adim, Enjekte::Uygulama, "`DebugHali`", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto mod = b.arg.metin("mod");
       return kayit_yaniti(debug::debug_adim_gorevi(b.app, dd(b), baglanti, mod));
     }},
    {"debug_baslat", Kip::Asenkron, a_debug_baslat, Enjekte::Uygulama, "`DebugHali`", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       auto istek = b.arg.kayit<debug::BaslatIstegi>("istek");
       return kayit_yaniti(debug::debug_baslat_gorevi(b.app, sc(b), dd(b), baglanti, std::move(istek)));
     }},
    {"debug_breakpoint_ekle", Kip::Asenkron, a_debug_breakpoint_ekle, Enjekte::Uygulama, "`Breakpoint`", d_debug,
     Yer::Havuzda,
     [](KomutBaglami& b) {
       auto bp = b.arg.kayit<debug::Breakpoint>("bp");
       return kayit_yaniti(
           calisan(b, [&](debug::DebugOturumu& o) { return debug::debug_breakpoint_koy(o, std::move(bp)); }));
     }},
    {"debug_breakpoint_sil", Kip::Asenkron, a_debug_breakpoint_sil, Enjekte::Uygulama, "null", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto no = b.arg.i64("no");
       return bos(calisan(b, [&](debug::DebugOturumu& o) { return debug::debug_breakpoint_kaldir(o, no); }));
     }},
    {"debug_cikti", Kip::Esz, a_debug_cikti, Enjekte::Uygulama, "list of text", d_debug, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       return json_metni(debug::debug_cikti(dd(b), b.arg.metin("baglanti")));
     }},
    {"debug_deger_ata", Kip::Asenkron, a_debug_deger_ata, Enjekte::Uygulama, "null", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("ad");
       const auto ifade = b.arg.metin("ifade");
       const auto cerceve = b.arg.secimli_i64("cerceve").value_or(0);
       return bos(calisan(b, [&](debug::DebugOturumu& o) { return debug::debug_deger_yaz(o, ad, ifade, cerceve); }));
     }},
    {"debug_degerler", Kip::Asenkron, a_debug_degerler, Enjekte::Uygulama, "list of `DebugDegeri`", d_debug,
     Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto adlar = b.arg.metin_listesi("adlar");
       const auto cerceve = b.arg.secimli_i64("cerceve").value_or(0);
       return kayit_yaniti(
           calisan(b, [&](debug::DebugOturumu& o) { return debug::debug_degerleri_oku(o, adlar, cerceve); }));
     }},
    {"debug_durdur", Kip::Asenkron, a_debug_durdur, Enjekte::Uygulama, "null", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       debug::debug_durdur(sc(b), dd(b), b.arg.metin("baglanti"));
       return bos({});
     }},
    {"debug_durum", Kip::Esz, a_debug_durum, Enjekte::Uygulama, "`DebugHali` or null", d_debug, Yer::Sirada,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       return json_metni(debug::debug_durum(dd(b), b.arg.metin("baglanti")));
     }},
    {"debug_geri_derle", Kip::Asenkron, a_debug_geri_derle, Enjekte::Uygulama, "list of text", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto baglanti = b.arg.metin("baglanti");
       const auto birimler = b.arg.kayit<std::vector<debug::DerlemeBirimi>>("birimler");
       return kayit_yaniti(debug::debug_geri_derle(b.app, sc(b), baglanti, birimler));
     }},
    {"debug_hazirla", Kip::Asenkron, a_debug_hazirla, Enjekte::Uygulama, "null", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(debug::debug_hazirla(b.app, sc(b), dd(b), b.arg.metin("baglanti"))); }},
    {"debug_hazirlik_birak", Kip::Asenkron, a_debug_hazirlik_birak, Enjekte::Uygulama, "null", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) {
       debug::debug_hazirlik_birak(sc(b), dd(b), b.arg.metin("baglanti"));
       return bos({});
     }},
    {"debug_hepsini_durdur", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "unsigned integer", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> { return std::to_string(debug::debug_hepsini_durdur(dd(b))); }},
    {"debug_yetenek", Kip::Asenkron, a_debug_yetenek, Enjekte::Uygulama, "`DebugYetenek`", d_debug, Yer::Havuzda,
     [](KomutBaglami& b) { return kayit_yaniti(debug::debug_yetenek(b.app, sc(b), b.arg.metin("baglanti"))); }},
    {"debug_yigin", Kip::Asenkron, a_debug_yigin, Enjekte::Uygulama, "list of `YiginCercevesi`", d_debug,
     Yer::Havuzda,
     [](KomutBaglami& b) {
       return kayit_yaniti(calisan(b, [](debug::DebugOturumu& o) { return debug::debug_yigin_oku(o); }));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> debug_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
