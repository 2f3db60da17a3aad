#pragma once
// The command layer: dispatch matches a call's name against the merged rows, reads its arguments
// by the row, runs its body on the right thread and answers exactly once.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cekirdek/gizli.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib::ipc {

using cerceve::Json;

// One argument as read: none (an optional argument that was absent or null) or its value.
using ArgDegeri = std::variant<std::monostate, std::string, bool, std::int64_t, std::uint64_t, double, Json,
                               std::vector<std::string>, std::map<std::string, std::string>, std::vector<Json>,
                               KayitDegeri>;

// The arguments of one call, read in the row's order before the body runs. The accessors name
// the key the row gives; asking for a key or a type the row does not give is a programming error
// of the body and ends the process (every area's test runs every body with its row's arguments).
class Argumanlar {
 public:
  // One argument as read, built in its own element: a value is not moved again after reading.
  template <class T>
  void ekle(std::string_view anahtar, T&& deger) {
    degerler_.emplace_back(std::piecewise_construct, std::forward_as_tuple(anahtar),
                           std::forward_as_tuple(std::in_place_type<std::remove_cvref_t<T>>, std::forward<T>(deger)));
  }
  // An optional argument that was absent or null.
  void yok_ekle(std::string_view anahtar) { degerler_.emplace_back(anahtar, ArgDegeri{}); }
  void ayir(std::size_t n) { degerler_.reserve(n); }

  std::string metin(std::string_view anahtar) { return al<std::string>(anahtar); }
  std::optional<std::string> secimli_metin(std::string_view anahtar) { return secimli<std::string>(anahtar); }
  // A password: taken out as a secret, the text it was read into overwritten.
  Gizli gizli(std::string_view anahtar) { return gizliye_al(al_ref<std::string>(anahtar)); }
  std::optional<Gizli> secimli_gizli(std::string_view anahtar) {
    auto& d = bul(anahtar);
    if (std::holds_alternative<std::monostate>(d)) return std::nullopt;
    return gizliye_al(al_ref<std::string>(anahtar));
  }
  bool mantiksal(std::string_view anahtar) { return al<bool>(anahtar); }
  std::optional<bool> secimli_mantiksal(std::string_view anahtar) { return secimli<bool>(anahtar); }
  std::int64_t i64(std::string_view anahtar) { return al<std::int64_t>(anahtar); }
  std::optional<std::int64_t> secimli_i64(std::string_view anahtar) { return secimli<std::int64_t>(anahtar); }
  std::uint64_t u64(std::string_view anahtar) { return al<std::uint64_t>(anahtar); }
  std::optional<std::uint64_t> secimli_u64(std::string_view anahtar) { return secimli<std::uint64_t>(anahtar); }
  double f64(std::string_view anahtar) { return al<double>(anahtar); }
  Json json(std::string_view anahtar) { return al<Json>(anahtar); }
  std::optional<Json> secimli_json(std::string_view anahtar) { return secimli<Json>(anahtar); }
  std::vector<std::string> metin_listesi(std::string_view anahtar) { return al<std::vector<std::string>>(anahtar); }
  std::optional<std::vector<std::string>> secimli_metin_listesi(std::string_view anahtar) {
    return secimli<std::vector<std::string>>(anahtar);
  }
  std::vector<Json> json_listesi(std::string_view anahtar) { return al<std::vector<Json>>(anahtar); }
  std::map<std::string, std::string> metin_haritasi(std::string_view anahtar) {
    return al<std::map<std::string, std::string>>(anahtar);
  }
  std::optional<std::map<std::string, std::string>> secimli_metin_haritasi(std::string_view anahtar) {
    return secimli<std::map<std::string, std::string>>(anahtar);
  }
  // A record (or a list of records) as the row's reader made it.
  template <class T>
  T kayit(std::string_view anahtar) {
    auto& d = bul(anahtar);
    if (auto* k = std::get_if<KayitDegeri>(&d))
      if (T* v = k->al<T>()) return std::move(*v);
    cerceve::panik("komut argümanı beklenen türde değil: " + std::string(anahtar));
  }

  std::size_t boyut() const { return degerler_.size(); }
  const std::vector<std::pair<std::string_view, ArgDegeri>>& hepsi() const { return degerler_; }

 private:
  ArgDegeri& bul(std::string_view anahtar);
  static Gizli gizliye_al(std::string& s) {
    Gizli g(std::string(s.data(), s.size()));
    if (s.capacity() > 0) sodium_memzero(s.data(), s.capacity());
    s.clear();
    return g;
  }
  template <class T>
  T& al_ref(std::string_view anahtar) {
    auto& d = bul(anahtar);
    if (auto* v = std::get_if<T>(&d)) return *v;
    cerceve::panik("komut argümanı beklenen türde değil: " + std::string(anahtar));
  }
  template <class T>
  T al(std::string_view anahtar) {
    auto& d = bul(anahtar);
    if (auto* v = std::get_if<T>(&d)) return std::move(*v);
    cerceve::panik("komut argümanı beklenen türde değil: " + std::string(anahtar));
  }
  template <class T>
  std::optional<T> secimli(std::string_view anahtar) {
    auto& d = bul(anahtar);
    if (std::holds_alternative<std::monostate>(d)) return std::nullopt;
    if (auto* v = std::get_if<T>(&d)) return std::move(*v);
    cerceve::panik("komut argümanı beklenen türde değil: " + std::string(anahtar));
  }
  std::vector<std::pair<std::string_view, ArgDegeri>> degerler_;
};

// What a body gets: the application, the calling window's label and its arguments; and, when it
// runs for a call, the call's answer, which a body may hand to another thread that answers as
// soon as it has the result (what the body then returns is not sent: a call is answered once).
// None where a body is called without a call.
struct KomutBaglami {
  cerceve::Uygulama app;
  std::string pencere_etiketi;
  Argumanlar arg;
  cerceve::Yanitlayici* yanit = nullptr;
};

// Reads every argument of the command from the call in the row's order; the first that fails
// gives the rejection text.
Sonuc<Argumanlar> argumanlari_oku(const KomutTanimi& tanim, const cerceve::Cagri& cagri);
// The same from the call's parts, for a call whose answer channel has already moved on.
Sonuc<Argumanlar> argumanlari_oku(const KomutTanimi& tanim, const cerceve::Uygulama& app,
                                  const std::variant<Json, std::string>& yuk);

// Dispatches one call over the merged rows: false for a name that is unknown or has no body yet.
bool komut_isle(cerceve::Cagri& cagri, const KomutKumesi& komutlar);

// The reply text of a JSON value: compact, members in name order.
Sonuc<std::string> deger_json_metni(const Json& deger);
inline constexpr std::string_view NULL_METNI = "null";

// The reply texts of a body's usual results, for the areas' command files.
namespace yanit {
// null for success.
inline Sonuc<std::string> bos(Sonuc<void> r) {
  if (!r) return hata(std::move(r.error()));
  return std::string(NULL_METNI);
}
// A text as a JSON string.
Sonuc<std::string> dize(Sonuc<std::string> r);
// A JSON value, compact.
inline Sonuc<std::string> deger(Sonuc<Json> r) {
  if (!r) return hata(std::move(r.error()));
  return deger_json_metni(*r);
}
}  // namespace yanit

// Texts of a task that did not end normally.
std::string gorev_panik_metni(std::uint64_t gorev_no, std::optional<std::string_view> mesaj);
std::string gorev_iptal_metni(std::uint64_t gorev_no);

}  // namespace tessaravondel_lib::ipc
