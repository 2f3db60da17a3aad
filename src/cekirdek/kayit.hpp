#pragma once
// Records described once, read and written everywhere from that one description.
//
// A record is a plain struct. Beside it, in the same namespace, a constexpr function
// `kayit_tanimi(std::type_identity<R>)` lists its members in declaration order (found by
// argument-dependent lookup, so it lives next to the struct and the struct stays plain):
//
//   struct Nokta { std::string ad; std::uint16_t x; std::optional<std::string> not_; bool acik; };
//   constexpr auto kayit_tanimi(std::type_identity<Nokta>) {
//     return kayit<Nokta>("Nokta",
//                         alan("ad", &Nokta::ad),                  // required
//                         alan("x", &Nokta::x).varsayilan(),       // absent: x = 0
//                         alan("not", &Nokta::not_),               // optional: absent / null: none
//                         alan("acik", &Nokta::acik).varsayilan([] { return true; }));
//   }
//
// From it follow, for R, for std::vector<R>, std::optional<R>, std::map<std::string, R> and any
// nesting of them:
//   json_metinden_oku<T>(text)     the text reader (object and array form, positions in errors)
//   json_oku<T>(reader, value)     the same at a JsonOkuyucu's position (for hand-written readers)
//   json_degerden_oku<T>(json)     the argument reader (object and array form, from a Json value)
//   json_yaz / json_metni          the compact writer (declaration order)
//   json_guzel_yaz / json_guzel_metni   the pretty writer of files
//   json_degere                    the value writer (a Json value: members end up in name order)
//
// Member rules:
//   alan(ad, &R::m)                 required; for a std::optional member: absent or null is none,
//                                   and the array form may stop before it.
//   .varsayilan(f) / .varsayilan()  absent takes f() (or a value-initialised member), in both
//                                   forms; null stays an error unless the member is optional.
//   .dizide_zorunlu()               (optional members) the array form may not stop before it:
//                                   an optional type alone does not make an element optional.
//   .yoksa_yazilmaz()               (optional members) the writers leave the member out when none.
// kayit<R>(...).dizi_olarak_yazilir() makes the writers write the array form (a record that
// travels as a fixed-length JSON array).
//
// Tagged records are a std::variant of records, described by `etiketli`:
//
//   using Yontem = std::variant<Anahtar, Ajan, Yardimci>;
//   constexpr auto kayit_tanimi(std::type_identity<Yontem>) {
//     return etiketli<Yontem>("Yontem", "tur", "internally tagged enum Yontem",
//                             "anahtar", "ajan", "yardimci");   // one tag per alternative, in order
//   }
//
// The tag member is written first, then the alternative's members. Reading holds every other
// member (or array element) as a Json value until the object ends and then reads the alternative
// from them: its object form by name (a name held twice is a duplicate), its array form by
// position, with "struct variant Yontem::Anahtar with N elements" in length errors. An alternative
// without members ignores whatever was held.
//
// Types of members and their JSON: std::string (a string), bool, every integer type (u8 ... u64,
// i8 ... i64 by its width), double (f64, integers converted), Json (a free value, null included),
// std::optional<X>, std::vector<X> (a sequence), std::map<std::string, X> (a map; a later
// duplicate name replaces the earlier), and records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cekirdek/json.hpp"

namespace tessaravondel_lib {

// How one type is read and written. Specialised below for the plain types, the containers and
// the described records; other types may add their own specialisation with the same five calls.
template <class T>
struct JsonTuru;

namespace kayit_ic {
template <class T>
struct secimli_mi : std::false_type {};
template <class T>
struct secimli_mi<std::optional<T>> : std::true_type {};
template <class T>
struct variant_mi : std::false_type {};
template <class... T>
struct variant_mi<std::variant<T...>> : std::true_type {};
}  // namespace kayit_ic

enum class UyeKurali : unsigned char { zorunlu, varsayilanli, secimli };

template <class R, class M>
struct Alan {
  using Kayit = R;
  using Tur = M;
  static constexpr bool SECIMLI = kayit_ic::secimli_mi<M>::value;

  std::string_view ad;
  M R::*yer;
  UyeKurali kural = SECIMLI ? UyeKurali::secimli : UyeKurali::zorunlu;
  M (*uretici)() = nullptr;  // the default; null: a value-initialised M
  bool yoksa_yazma = false;
  bool dizide_gerekli = false;

  constexpr Alan varsayilan(M (*f)() = nullptr) const {
    Alan a = *this;
    a.kural = UyeKurali::varsayilanli;
    a.uretici = f;
    return a;
  }
  constexpr Alan yoksa_yazilmaz() const
    requires SECIMLI
  {
    Alan a = *this;
    a.yoksa_yazma = true;
    return a;
  }
  constexpr Alan dizide_zorunlu() const
    requires SECIMLI
  {
    Alan a = *this;
    a.dizide_gerekli = true;
    return a;
  }
  // May the array form stop before this member?
  constexpr bool birakilabilir() const {
    return kural == UyeKurali::varsayilanli || (kural == UyeKurali::secimli && !dizide_gerekli);
  }
  M varsayilan_deger() const { return uretici ? uretici() : M{}; }
};

template <class R, class M>
constexpr Alan<R, M> alan(std::string_view ad, M R::*yer) {
  return Alan<R, M>{ad, yer};
}

template <class R, class... A>
struct KayitTanim {
  using Kayit = R;
  static constexpr std::size_t N = sizeof...(A);
  std::string_view ad;
  std::tuple<A...> alanlar;
  bool dizi_bicimi = false;

  constexpr KayitTanim dizi_olarak_yazilir() const {
    KayitTanim k = *this;
    k.dizi_bicimi = true;
    return k;
  }
};

template <class R, class... A>
constexpr KayitTanim<R, A...> kayit(std::string_view ad, A... alanlar) {
  static_assert((std::is_same_v<typename A::Kayit, R> && ...), "every member must belong to the record");
  return KayitTanim<R, A...>{ad, std::tuple<A...>(alanlar...)};
}

template <class V, std::size_t N>
struct EtiketliTanim {
  using Kayit = V;
  std::string_view ad;        // the record's name, for "struct variant <ad>::<alternative>"
  std::string_view etiket;    // the tag member's name
  std::string_view beklenen;  // expected text when the value is neither an object nor an array
  std::array<std::string_view, N> degerler;
};

template <class V, class... S>
constexpr EtiketliTanim<V, sizeof...(S)> etiketli(std::string_view ad, std::string_view etiket,
                                                   std::string_view beklenen, S... degerler) {
  static_assert(kayit_ic::variant_mi<V>::value, "a tagged record is a std::variant of records");
  static_assert(sizeof...(S) == std::variant_size_v<V>, "one tag per alternative");
  return EtiketliTanim<V, sizeof...(S)>{ad, etiket, beklenen, {std::string_view(degerler)...}};
}

namespace kayit_ic {
template <class T>
struct kayit_tanim_mi : std::false_type {};
template <class R, class... A>
struct kayit_tanim_mi<KayitTanim<R, A...>> : std::true_type {};
template <class T>
struct etiketli_tanim_mi : std::false_type {};
template <class V, std::size_t N>
struct etiketli_tanim_mi<EtiketliTanim<V, N>> : std::true_type {};
}  // namespace kayit_ic

template <class T>
concept TanimliKayit = requires { kayit_tanimi(std::type_identity<T>{}); } &&
                       kayit_ic::kayit_tanim_mi<decltype(kayit_tanimi(std::type_identity<T>{}))>::value;
template <class T>
concept EtiketliKayit = requires { kayit_tanimi(std::type_identity<T>{}); } &&
                        kayit_ic::etiketli_tanim_mi<decltype(kayit_tanimi(std::type_identity<T>{}))>::value;

template <class T>
inline constexpr auto kayit_tanimi_v = kayit_tanimi(std::type_identity<T>{});

// ---------------------------------------------------------------------------------------------
// Plain types

namespace kayit_ic {
template <class I>
constexpr std::string_view tamsayi_beklenen() {
  if constexpr (std::is_unsigned_v<I>) {
    if constexpr (sizeof(I) == 1) return "u8";
    else if constexpr (sizeof(I) == 2) return "u16";
    else if constexpr (sizeof(I) == 4) return "u32";
    else return "u64";
  } else {
    if constexpr (sizeof(I) == 1) return "i8";
    else if constexpr (sizeof(I) == 2) return "i16";
    else if constexpr (sizeof(I) == 4) return "i32";
    else return "i64";
  }
}
}  // namespace kayit_ic

template <>
struct JsonTuru<std::string> {
  static bool metinden(JsonOkuyucu& o, std::string& d) { return o.dize_oku(d); }
  static bool degerden(const Json& j, std::string& d, std::string& h) {
    if (!j.is_string()) return h = json_gecersiz_tur(json_bulunan(j), "a string"), false;
    d = j.get_ref<const Json::string_t&>();
    return true;
  }
  static void yaz(std::string& c, const std::string& d) { json_dize_yaz(c, d); }
  static void guzel_yaz(JsonGuzelYazici& y, const std::string& d) { json_dize_yaz(y.cikti(), d); }
  static Json degere(const std::string& d) { return Json(d); }
};

template <>
struct JsonTuru<bool> {
  static bool metinden(JsonOkuyucu& o, bool& d) { return o.mantiksal_oku(d); }
  static bool degerden(const Json& j, bool& d, std::string& h) {
    if (!j.is_boolean()) return h = json_gecersiz_tur(json_bulunan(j), "a boolean"), false;
    d = j.get<bool>();
    return true;
  }
  static void yaz(std::string& c, bool d) { c += d ? "true" : "false"; }
  static void guzel_yaz(JsonGuzelYazici& y, bool d) { yaz(y.cikti(), d); }
  static Json degere(bool d) { return Json(d); }
};

template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>)
struct JsonTuru<I> {
  static constexpr std::string_view BEKLENEN = kayit_ic::tamsayi_beklenen<I>();
  static bool metinden(JsonOkuyucu& o, I& d) { return o.tamsayi_oku(d, BEKLENEN); }
  static bool degerden(const Json& j, I& d, std::string& h) {
    auto s = json_tamsayi_al<I>(j, BEKLENEN);
    if (!s) return h = std::move(s.error()), false;
    d = *s;
    return true;
  }
  static void yaz(std::string& c, I d) { json_sayi_yaz(c, d); }
  static void guzel_yaz(JsonGuzelYazici& y, I d) { json_sayi_yaz(y.cikti(), d); }
  // A signed integer is held as a signed number only when negative.
  static Json degere(I d) {
    if constexpr (std::is_signed_v<I>) {
      if (d < 0) return Json(static_cast<std::int64_t>(d));
    }
    return Json(static_cast<std::uint64_t>(d));
  }
};

template <>
struct JsonTuru<double> {
  static bool metinden(JsonOkuyucu& o, double& d) { return o.kayan_oku(d); }
  static bool degerden(const Json& j, double& d, std::string& h) {
    auto s = json_kayan_al(j);
    if (!s) return h = std::move(s.error()), false;
    d = *s;
    return true;
  }
  static void yaz(std::string& c, double d) { json_sayi_yaz(c, d); }
  static void guzel_yaz(JsonGuzelYazici& y, double d) { json_sayi_yaz(y.cikti(), d); }
  static Json degere(double d) { return json_kayan_degeri(d); }
};

// A free JSON value: anything, null included, kept as it came.
template <>
struct JsonTuru<Json> {
  static bool metinden(JsonOkuyucu& o, Json& d) { return o.deger_oku(d); }
  static bool degerden(const Json& j, Json& d, std::string&) {
    d = j;
    return true;
  }
  static void yaz(std::string& c, const Json& d) { json_deger_yaz(c, d); }
  static void guzel_yaz(JsonGuzelYazici& y, const Json& d) { json_guzel_deger_yaz(y, d); }
  static Json degere(const Json& d) { return d; }
};

template <class T>
struct JsonTuru<std::optional<T>> {
  static bool metinden(JsonOkuyucu& o, std::optional<T>& d) {
    bool bos;
    if (!o.null_mu(bos)) return false;
    if (bos) {
      d.reset();
      return true;
    }
    d.emplace();
    return JsonTuru<T>::metinden(o, *d);
  }
  static bool degerden(const Json& j, std::optional<T>& d, std::string& h) {
    if (j.is_null()) {
      d.reset();
      return true;
    }
    d.emplace();
    return JsonTuru<T>::degerden(j, *d, h);
  }
  static void yaz(std::string& c, const std::optional<T>& d) {
    if (d)
      JsonTuru<T>::yaz(c, *d);
    else
      c += "null";
  }
  static void guzel_yaz(JsonGuzelYazici& y, const std::optional<T>& d) {
    if (d)
      JsonTuru<T>::guzel_yaz(y, *d);
    else
      y.cikti() += "null";
  }
  static Json degere(const std::optional<T>& d) { return d ? JsonTuru<T>::degere(*d) : Json(nullptr); }
};

template <class T>
struct JsonTuru<std::vector<T>> {
  static bool metinden(JsonOkuyucu& o, std::vector<T>& d) {
    if (o.bak() != '[') return o.tur_hatasi("a sequence");
    if (!o.dizi_ac()) return false;
    d.clear();
    bool ilk = true;
    for (;;) {
      const auto a = o.dizi_ogesi(ilk);
      if (a == JsonOkuyucu::Adim::BITTI) return true;
      if (a == JsonOkuyucu::Adim::HATA) return false;
      d.emplace_back();
      if (!JsonTuru<T>::metinden(o, d.back())) return false;
    }
  }
  static bool degerden(const Json& j, std::vector<T>& d, std::string& h) {
    if (!j.is_array()) return h = json_gecersiz_tur(json_bulunan(j), "a sequence"), false;
    const auto& dizi = j.get_ref<const Json::array_t&>();
    d.clear();
    d.reserve(dizi.size());
    for (const auto& oge : dizi) {
      d.emplace_back();
      if (!JsonTuru<T>::degerden(oge, d.back(), h)) return false;
    }
    return true;
  }
  static void yaz(std::string& c, const std::vector<T>& d) {
    c += '[';
    bool ilk = true;
    for (const auto& oge : d) {
      if (!ilk) c += ',';
      ilk = false;
      JsonTuru<T>::yaz(c, oge);
    }
    c += ']';
  }
  static void guzel_yaz(JsonGuzelYazici& y, const std::vector<T>& d) {
    y.dizi_ac();
    bool ilk = true;
    for (const auto& oge : d) {
      y.oge_baslat(ilk);
      ilk = false;
      JsonTuru<T>::guzel_yaz(y, oge);
    }
    y.dizi_kapat(!ilk);
  }
  static Json degere(const std::vector<T>& d) {
    Json j = Json::array();
    auto& dizi = j.get_ref<Json::array_t&>();
    dizi.reserve(d.size());
    for (const auto& oge : d) dizi.push_back(JsonTuru<T>::degere(oge));
    return j;
  }
};

template <class T>
struct JsonTuru<std::map<std::string, T>> {
  using Harita = std::map<std::string, T>;
  static bool metinden(JsonOkuyucu& o, Harita& d) {
    if (o.bak() != '{') return o.tur_hatasi("a map");
    if (!o.nesne_ac()) return false;
    d.clear();
    bool ilk = true;
    std::string_view ad;
    for (;;) {
      const auto a = o.nesne_uyesi(ilk, ad);
      if (a == JsonOkuyucu::Adim::BITTI) return true;
      if (a == JsonOkuyucu::Adim::HATA) return false;
      std::string anahtar(ad);
      T deger{};
      if (!JsonTuru<T>::metinden(o, deger)) return false;
      d.insert_or_assign(std::move(anahtar), std::move(deger));
    }
  }
  static bool degerden(const Json& j, Harita& d, std::string& h) {
    if (!j.is_object()) return h = json_gecersiz_tur(json_bulunan(j), "a map"), false;
    d.clear();
    for (const auto& [ad, oge] : j.get_ref<const Json::object_t&>()) {
      T deger{};
      if (!JsonTuru<T>::degerden(oge, deger, h)) return false;
      d.insert_or_assign(ad, std::move(deger));
    }
    return true;
  }
  static void yaz(std::string& c, const Harita& d) {
    c += '{';
    bool ilk = true;
    for (const auto& [ad, oge] : d) {
      if (!ilk) c += ',';
      ilk = false;
      json_dize_yaz(c, ad);
      c += ':';
      JsonTuru<T>::yaz(c, oge);
    }
    c += '}';
  }
  static void guzel_yaz(JsonGuzelYazici& y, const Harita& d) {
    y.nesne_ac();
    bool ilk = true;
    for (const auto& [ad, oge] : d) {
      y.uye_baslat(ilk, ad);
      ilk = false;
      JsonTuru<T>::guzel_yaz(y, oge);
    }
    y.nesne_kapat(!ilk);
  }
  static Json degere(const Harita& d) {
    Json j = Json::object();
    auto& nesne = j.get_ref<Json::object_t&>();
    for (const auto& [ad, oge] : d) nesne.emplace(ad, JsonTuru<T>::degere(oge));
    return j;
  }
};

// ---------------------------------------------------------------------------------------------
// Described records

namespace kayit_ic {

// Member names are written between quotes as they stand, so they must need no escaping.
constexpr bool ad_duz_mu(std::string_view ad) {
  for (const char c : ad)
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
  return true;
}

template <class R, std::size_t I>
constexpr const auto& alan_v = std::get<I>(kayit_tanimi_v<R>.alanlar);

template <class R, std::size_t I>
using alan_turu = typename std::remove_cvref_t<decltype(alan_v<R, I>)>::Tur;

template <class R>
constexpr std::size_t uye_sayisi = std::remove_cvref_t<decltype(kayit_tanimi_v<R>)>::N;

template <class R>
std::string struct_adi() {
  return std::string("struct ").append(kayit_tanimi_v<R>.ad);
}

template <class R>
std::string dizi_beklenen(std::string_view tur_adi) {
  std::string c(tur_adi);
  c += " with ";
  c += std::to_string(uye_sayisi<R>);
  c += uye_sayisi<R> == 1 ? " element" : " elements";
  return c;
}

template <class R, std::size_t I>
void varsayilan_ata(R& k) {
  constexpr const auto& a = alan_v<R, I>;
  k.*(a.yer) = a.varsayilan_deger();
}

// After the members of an object: the first required member absent, in declaration order, is the
// error; then every absent member takes its default (or none).
template <class R, std::size_t... I>
bool eksikleri_tamamla(R& k, const std::array<bool, sizeof...(I)>& goruldu, std::string& h,
                       std::index_sequence<I...>) {
  bool tamam = true;
  ((tamam = tamam && (goruldu[I] || alan_v<R, I>.kural != UyeKurali::zorunlu ||
                      (h = json_eksik_alan(alan_v<R, I>.ad), false))),
   ...);
  if (!tamam) return false;
  ((goruldu[I] ? void() : varsayilan_ata<R, I>(k)), ...);
  return true;
}

template <class R>
bool eksikleri_tamamla(R& k, const std::array<bool, uye_sayisi<R>>& goruldu, std::string& h) {
  return eksikleri_tamamla(k, goruldu, h, std::make_index_sequence<uye_sayisi<R>>{});
}

// --- text, object form

template <class R, std::size_t... I>
int uye_metinden(JsonOkuyucu& o, R& k, std::string_view ad, std::array<bool, sizeof...(I)>& goruldu,
                 std::index_sequence<I...>) {
  int sonuc = 0;  // 0: not a member of R, 1: read, -1: failed
  (void)((ad == alan_v<R, I>.ad &&
          (sonuc = goruldu[I] ? (o.hata_ver(json_tekrar_alan(alan_v<R, I>.ad)), -1)
                              : (goruldu[I] = true,
                                 JsonTuru<alan_turu<R, I>>::metinden(o, k.*(alan_v<R, I>.yer)) ? 1 : -1),
           true)) ||
         ...);
  return sonuc;
}

template <class R>
bool nesne_metinden(JsonOkuyucu& o, R& k) {
  constexpr std::size_t N = uye_sayisi<R>;
  std::array<bool, N> goruldu{};
  if (!o.nesne_ac()) return false;
  bool ilk = true;
  std::string_view ad;
  for (;;) {
    const auto a = o.nesne_uyesi(ilk, ad);
    if (a == JsonOkuyucu::Adim::BITTI) break;
    if (a == JsonOkuyucu::Adim::HATA) return false;
    const int s = uye_metinden(o, k, ad, goruldu, std::make_index_sequence<N>{});
    if (s < 0 || (s == 0 && !o.deger_atla())) return false;
  }
  std::string h;
  if (!eksikleri_tamamla(k, goruldu, h)) return o.hata_ver(std::move(h));
  return true;
}

// --- text, array form

template <class R, std::size_t I>
bool dizi_uyesi_metinden(JsonOkuyucu& o, R& k, bool& ilk, bool& bitti) {
  constexpr const auto& a = alan_v<R, I>;
  if (!bitti) {
    const auto adim = o.dizi_ogesi(ilk);
    if (adim == JsonOkuyucu::Adim::HATA) return false;
    if (adim == JsonOkuyucu::Adim::UYE) return JsonTuru<alan_turu<R, I>>::metinden(o, k.*(a.yer));
    bitti = true;
  }
  if constexpr (a.birakilabilir()) {
    varsayilan_ata<R, I>(k);
    return true;
  } else {
    return o.hata_ver(json_gecersiz_uzunluk(I, dizi_beklenen<R>(struct_adi<R>())));
  }
}

template <class R, std::size_t... I>
bool dizi_metinden(JsonOkuyucu& o, R& k, std::index_sequence<I...>) {
  if (!o.dizi_ac()) return false;
  bool ilk = true, bitti = false, tamam = true;
  ((tamam = tamam && dizi_uyesi_metinden<R, I>(o, k, ilk, bitti)), ...);
  if (!tamam) return false;
  return bitti || o.dizi_kapat_fazlasiz();
}

// --- values, object form: over the (name, value) pairs of a Json object (sorted, unique) or of
// members held in the order met (which may repeat a name: a duplicate then).

template <class R, std::size_t... I>
int uye_degerden(std::string_view ad, const Json& j, R& k, std::array<bool, sizeof...(I)>& goruldu,
                 std::string& h, std::index_sequence<I...>) {
  int sonuc = 0;
  (void)((ad == alan_v<R, I>.ad &&
          (sonuc = goruldu[I] ? (h = json_tekrar_alan(alan_v<R, I>.ad), -1)
                              : (goruldu[I] = true,
                                 JsonTuru<alan_turu<R, I>>::degerden(j, k.*(alan_v<R, I>.yer), h) ? 1 : -1),
           true)) ||
         ...);
  return sonuc;
}

template <class R, class Ciftler>
bool nesne_degerden(const Ciftler& ciftler, R& k, std::string& h) {
  constexpr std::size_t N = uye_sayisi<R>;
  std::array<bool, N> goruldu{};
  for (const auto& [ad, deger] : ciftler)
    if (uye_degerden(ad, deger, k, goruldu, h, std::make_index_sequence<N>{}) < 0) return false;
  return eksikleri_tamamla(k, goruldu, h);
}

// --- values, array form

template <class R, std::size_t I>
bool dizi_uyesi_degerden(std::span<const Json> ogeler, R& k, std::string& h, std::string_view tur_adi) {
  constexpr const auto& a = alan_v<R, I>;
  if (I < ogeler.size()) return JsonTuru<alan_turu<R, I>>::degerden(ogeler[I], k.*(a.yer), h);
  if constexpr (a.birakilabilir()) {
    varsayilan_ata<R, I>(k);
    return true;
  } else {
    h = json_gecersiz_uzunluk(I, dizi_beklenen<R>(tur_adi));
    return false;
  }
}

template <class R, std::size_t... I>
bool dizi_degerden(std::span<const Json> ogeler, R& k, std::string& h, std::string_view tur_adi,
                   std::index_sequence<I...>) {
  bool tamam = true;
  ((tamam = tamam && dizi_uyesi_degerden<R, I>(ogeler, k, h, tur_adi)), ...);
  if (!tamam) return false;
  if (ogeler.size() > sizeof...(I)) {
    h = json_gecersiz_uzunluk(ogeler.size(), "fewer elements in array");
    return false;
  }
  return true;
}

template <class R>
bool dizi_degerden(std::span<const Json> ogeler, R& k, std::string& h, std::string_view tur_adi) {
  return dizi_degerden(ogeler, k, h, tur_adi, std::make_index_sequence<uye_sayisi<R>>{});
}

// --- writers

template <class R, std::size_t I>
void uye_yaz(std::string& c, const R& k, bool& ilk) {
  constexpr const auto& a = alan_v<R, I>;
  static_assert(ad_duz_mu(a.ad), "member names are written as they stand");
  const auto& v = k.*(a.yer);
  if constexpr (a.yoksa_yazma) {
    if (!v) return;
  }
  if (!ilk) c += ',';
  ilk = false;
  c += '"';
  c += a.ad;
  c += "\":";
  JsonTuru<alan_turu<R, I>>::yaz(c, v);
}

template <class R, std::size_t... I>
void uyeleri_yaz(std::string& c, const R& k, bool& ilk, std::index_sequence<I...>) {
  (uye_yaz<R, I>(c, k, ilk), ...);
}

template <class R, std::size_t I>
void uye_guzel_yaz(JsonGuzelYazici& y, const R& k, bool& ilk) {
  constexpr const auto& a = alan_v<R, I>;
  const auto& v = k.*(a.yer);
  if constexpr (a.yoksa_yazma) {
    if (!v) return;
  }
  y.oge_baslat(ilk);
  ilk = false;
  auto& c = y.cikti();
  c += '"';
  c += a.ad;
  c += "\": ";
  JsonTuru<alan_turu<R, I>>::guzel_yaz(y, v);
}

template <class R, std::size_t... I>
void uyeleri_guzel_yaz(JsonGuzelYazici& y, const R& k, bool& ilk, std::index_sequence<I...>) {
  (uye_guzel_yaz<R, I>(y, k, ilk), ...);
}

template <class R, std::size_t I>
void uye_degere(Json::object_t& nesne, const R& k) {
  constexpr const auto& a = alan_v<R, I>;
  const auto& v = k.*(a.yer);
  if constexpr (a.yoksa_yazma) {
    if (!v) return;
  }
  nesne.insert_or_assign(std::string(a.ad), JsonTuru<alan_turu<R, I>>::degere(v));
}

template <class R, std::size_t... I>
void uyeleri_degere(Json::object_t& nesne, const R& k, std::index_sequence<I...>) {
  (uye_degere<R, I>(nesne, k), ...);
}

template <class R, std::size_t... I>
void dizi_yaz(std::string& c, const R& k, std::index_sequence<I...>) {
  c += '[';
  bool ilk = true;
  ((c += ilk ? "" : ",", ilk = false, JsonTuru<alan_turu<R, I>>::yaz(c, k.*(alan_v<R, I>.yer))), ...);
  c += ']';
}

template <class R, std::size_t... I>
void dizi_guzel_yaz(JsonGuzelYazici& y, const R& k, std::index_sequence<I...>) {
  y.dizi_ac();
  bool ilk = true;
  ((y.oge_baslat(ilk), ilk = false, JsonTuru<alan_turu<R, I>>::guzel_yaz(y, k.*(alan_v<R, I>.yer))), ...);
  y.dizi_kapat(!ilk);
}

template <class R, std::size_t... I>
Json dizi_degere(const R& k, std::index_sequence<I...>) {
  Json j = Json::array();
  (j.push_back(JsonTuru<alan_turu<R, I>>::degere(k.*(alan_v<R, I>.yer))), ...);
  return j;
}

}  // namespace kayit_ic

template <TanimliKayit R>
struct JsonTuru<R> {
  using Sira = std::make_index_sequence<kayit_ic::uye_sayisi<R>>;

  static bool metinden(JsonOkuyucu& o, R& k) {
    const int c = o.bak();
    if (c == '{') return kayit_ic::nesne_metinden(o, k);
    if (c == '[') return kayit_ic::dizi_metinden(o, k, Sira{});
    return o.tur_hatasi(kayit_ic::struct_adi<R>());
  }
  static bool degerden(const Json& j, R& k, std::string& h) {
    if (j.is_object()) return kayit_ic::nesne_degerden(j.get_ref<const Json::object_t&>(), k, h);
    if (j.is_array()) return kayit_ic::dizi_degerden(std::span<const Json>(j.get_ref<const Json::array_t&>()), k, h,
                                                     kayit_ic::struct_adi<R>());
    h = json_gecersiz_tur(json_bulunan(j), kayit_ic::struct_adi<R>());
    return false;
  }
  static void yaz(std::string& c, const R& k) {
    if constexpr (kayit_tanimi_v<R>.dizi_bicimi) {
      kayit_ic::dizi_yaz(c, k, Sira{});
    } else {
      c += '{';
      bool ilk = true;
      kayit_ic::uyeleri_yaz(c, k, ilk, Sira{});
      c += '}';
    }
  }
  static void guzel_yaz(JsonGuzelYazici& y, const R& k) {
    if constexpr (kayit_tanimi_v<R>.dizi_bicimi) {
      kayit_ic::dizi_guzel_yaz(y, k, Sira{});
    } else {
      y.nesne_ac();
      bool ilk = true;
      kayit_ic::uyeleri_guzel_yaz(y, k, ilk, Sira{});
      y.nesne_kapat(!ilk);
    }
  }
  static Json degere(const R& k) {
    if constexpr (kayit_tanimi_v<R>.dizi_bicimi) {
      return kayit_ic::dizi_degere(k, Sira{});
    } else {
      Json j = Json::object();
      kayit_ic::uyeleri_degere(j.get_ref<Json::object_t&>(), k, Sira{});
      return j;
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Tagged records

namespace kayit_ic {

template <class V>
constexpr std::size_t secenek_sayisi = std::variant_size_v<V>;

template <class V>
std::optional<std::size_t> etiket_bul(std::string_view deger) {
  const auto& degerler = kayit_tanimi_v<V>.degerler;
  for (std::size_t i = 0; i < degerler.size(); ++i)
    if (degerler[i] == deger) return i;
  return std::nullopt;
}

template <class V>
std::string bilinmeyen(std::string_view deger) {
  return json_bilinmeyen_secenek(deger, kayit_tanimi_v<V>.degerler);
}

template <class V, std::size_t I>
std::string secenek_adi() {
  using A = std::variant_alternative_t<I, V>;
  return std::string("struct variant ").append(kayit_tanimi_v<V>.ad).append("::").append(kayit_tanimi_v<A>.ad);
}

// The alternative `secim` from the held members (object form) or held values (array form).
template <class V, std::size_t I>
bool secenek_oku(const std::vector<std::pair<std::string, Json>>* uyeler, std::span<const Json> degerler, V& v,
                 std::string& h) {
  using A = std::variant_alternative_t<I, V>;
  A a{};
  if constexpr (uye_sayisi<A> > 0) {
    const bool tamam = uyeler ? nesne_degerden(*uyeler, a, h) : dizi_degerden(degerler, a, h, secenek_adi<V, I>());
    if (!tamam) return false;
  }
  v.template emplace<I>(std::move(a));
  return true;
}

template <class V, std::size_t... I>
bool secenek_oku(std::size_t secim, const std::vector<std::pair<std::string, Json>>* uyeler,
                 std::span<const Json> degerler, V& v, std::string& h, std::index_sequence<I...>) {
  bool tamam = false;
  (void)((secim == I && (tamam = secenek_oku<V, I>(uyeler, degerler, v, h), true)) || ...);
  return tamam;
}

template <class V>
bool secenek_oku(std::size_t secim, const std::vector<std::pair<std::string, Json>>* uyeler,
                 std::span<const Json> degerler, V& v, std::string& h) {
  return secenek_oku(secim, uyeler, degerler, v, h, std::make_index_sequence<secenek_sayisi<V>>{});
}

template <class V>
std::string_view etiket_degeri(const V& v) {
  return kayit_tanimi_v<V>.degerler[v.index()];
}

}  // namespace kayit_ic

template <EtiketliKayit V>
struct JsonTuru<V> {
  static constexpr const auto& T = kayit_tanimi_v<V>;

  static bool metinden(JsonOkuyucu& o, V& v) {
    const int c = o.bak();
    std::string h;
    if (c == '{') {
      if (!o.nesne_ac()) return false;
      std::vector<std::pair<std::string, Json>> tutulan;
      std::optional<std::size_t> secim;
      bool ilk = true;
      std::string_view ad;
      for (;;) {
        const auto a = o.nesne_uyesi(ilk, ad);
        if (a == JsonOkuyucu::Adim::BITTI) break;
        if (a == JsonOkuyucu::Adim::HATA) return false;
        if (ad == T.etiket) {
          if (secim) return o.hata_ver(json_tekrar_alan(T.etiket));
          std::string deger;
          if (!o.dize_oku(deger, "variant identifier")) return false;
          secim = kayit_ic::etiket_bul<V>(deger);
          if (!secim) return o.hata_ver(kayit_ic::bilinmeyen<V>(deger));
          continue;
        }
        std::string anahtar(ad);
        Json deger;
        if (!o.deger_oku(deger)) return false;
        tutulan.emplace_back(std::move(anahtar), std::move(deger));
      }
      if (!secim) return o.hata_ver(json_eksik_alan(T.etiket));
      if (!kayit_ic::secenek_oku(*secim, &tutulan, {}, v, h)) return o.hata_ver(std::move(h));
      return true;
    }
    if (c == '[') {
      if (!o.dizi_ac()) return false;
      bool ilk = true;
      auto a = o.dizi_ogesi(ilk);
      if (a == JsonOkuyucu::Adim::HATA) return false;
      if (a == JsonOkuyucu::Adim::BITTI) return o.hata_ver(json_eksik_alan(T.etiket));
      std::string deger;
      if (!o.dize_oku(deger, "variant identifier")) return false;
      const auto secim = kayit_ic::etiket_bul<V>(deger);
      if (!secim) return o.hata_ver(kayit_ic::bilinmeyen<V>(deger));
      std::vector<Json> tutulan;
      for (;;) {
        a = o.dizi_ogesi(ilk);
        if (a == JsonOkuyucu::Adim::BITTI) break;
        if (a == JsonOkuyucu::Adim::HATA) return false;
        tutulan.emplace_back();
        if (!o.deger_oku(tutulan.back())) return false;
      }
      if (!kayit_ic::secenek_oku(*secim, nullptr, tutulan, v, h)) return o.hata_ver(std::move(h));
      return true;
    }
    return o.tur_hatasi(T.beklenen);
  }

  static bool degerden(const Json& j, V& v, std::string& h) {
    if (j.is_object()) {
      std::vector<std::pair<std::string, Json>> tutulan;
      std::optional<std::size_t> secim;
      for (const auto& [ad, deger] : j.get_ref<const Json::object_t&>()) {
        if (ad == T.etiket) {
          if (!deger.is_string()) return h = json_gecersiz_tur(json_bulunan(deger), "variant identifier"), false;
          const auto& metin = deger.template get_ref<const Json::string_t&>();
          secim = kayit_ic::etiket_bul<V>(metin);
          if (!secim) return h = kayit_ic::bilinmeyen<V>(metin), false;
          continue;
        }
        tutulan.emplace_back(ad, deger);
      }
      if (!secim) return h = json_eksik_alan(T.etiket), false;
      return kayit_ic::secenek_oku(*secim, &tutulan, {}, v, h);
    }
    if (j.is_array()) {
      const auto& dizi = j.get_ref<const Json::array_t&>();
      if (dizi.empty()) return h = json_eksik_alan(T.etiket), false;
      if (!dizi[0].is_string()) return h = json_gecersiz_tur(json_bulunan(dizi[0]), "variant identifier"), false;
      const auto& metin = dizi[0].get_ref<const Json::string_t&>();
      const auto secim = kayit_ic::etiket_bul<V>(metin);
      if (!secim) return h = kayit_ic::bilinmeyen<V>(metin), false;
      return kayit_ic::secenek_oku(*secim, nullptr, std::span<const Json>(dizi).subspan(1), v, h);
    }
    h = json_gecersiz_tur(json_bulunan(j), T.beklenen);
    return false;
  }

  static void yaz(std::string& c, const V& v) {
    c += "{\"";
    c += T.etiket;
    c += "\":";
    json_dize_yaz(c, kayit_ic::etiket_degeri(v));
    bool ilk = false;
    std::visit(
        [&](const auto& a) {
          using A = std::remove_cvref_t<decltype(a)>;
          kayit_ic::uyeleri_yaz(c, a, ilk, std::make_index_sequence<kayit_ic::uye_sayisi<A>>{});
        },
        v);
    c += '}';
  }
  static void guzel_yaz(JsonGuzelYazici& y, const V& v) {
    y.nesne_ac();
    y.uye_baslat(true, T.etiket);
    json_dize_yaz(y.cikti(), kayit_ic::etiket_degeri(v));
    bool ilk = false;
    std::visit(
        [&](const auto& a) {
          using A = std::remove_cvref_t<decltype(a)>;
          kayit_ic::uyeleri_guzel_yaz(y, a, ilk, std::make_index_sequence<kayit_ic::uye_sayisi<A>>{});
        },
        v);
    y.nesne_kapat(true);
  }
  static Json degere(const V& v) {
    Json j = Json::object();
    auto& nesne = j.get_ref<Json::object_t&>();
    std::visit(
        [&](const auto& a) {
          using A = std::remove_cvref_t<decltype(a)>;
          kayit_ic::uyeleri_degere(nesne, a, std::make_index_sequence<kayit_ic::uye_sayisi<A>>{});
        },
        v);
    nesne.insert_or_assign(std::string(T.etiket), Json(std::string(kayit_ic::etiket_degeri(v))));
    return j;
  }
};

// ---------------------------------------------------------------------------------------------
// Entry points

// The whole text as one T; only whitespace may follow it. Errors carry " at line L column C".
template <class T>
Sonuc<T> json_metinden_oku(std::string_view metin) {
  JsonOkuyucu o(metin);
  T d{};
  if (!JsonTuru<T>::metinden(o, d) || !o.bitir()) return hata(o.konumlu_hata());
  return d;
}

// One T at the reader's position (for readers written by hand around these).
template <class T>
bool json_oku(JsonOkuyucu& o, T& d) {
  return JsonTuru<T>::metinden(o, d);
}

// One T from an already-parsed value; errors carry no position.
template <class T>
Sonuc<T> json_degerden_oku(const Json& j) {
  T d{};
  std::string h;
  if (!JsonTuru<T>::degerden(j, d, h)) return hata(std::move(h));
  return d;
}

template <class T>
void json_yaz(std::string& c, const T& d) {
  JsonTuru<T>::yaz(c, d);
}

// The compact text in a new buffer that starts with 128 bytes of capacity (reply bodies).
template <class T>
std::string json_metni(const T& d) {
  std::string c;
  c.reserve(128);
  JsonTuru<T>::yaz(c, d);
  return c;
}

template <class T>
void json_guzel_yaz(JsonGuzelYazici& y, const T& d) {
  JsonTuru<T>::guzel_yaz(y, d);
}

// The pretty text (files) in a new buffer of 128 bytes to start with; no line feed at the end.
template <class T>
std::string json_guzel_metni(const T& d) {
  std::string c;
  c.reserve(128);
  JsonGuzelYazici y(c);
  JsonTuru<T>::guzel_yaz(y, d);
  return c;
}

template <class T>
Json json_degere(const T& d) {
  return JsonTuru<T>::degere(d);
}

}  // namespace tessaravondel_lib
