#pragma once
// The system's JSON: the value model is nlohmann's json with each object's members in one vector
// sorted by name (json_uyeler.hpp; a later duplicate replaces the earlier one; numbers held as
// u64, i64 or f64), but the bytes that reach the UI and the data folder are written by the writers
// below, and JSON text is read by the strict reader below, because both fix texts that users and
// files see (escaping, float layout, error wording with line and column).
//
// Records are not read through a JSON tree: kayit.hpp reads them straight from the text with
// JsonOkuyucu, and only free JSON value members become Json values.
#include <cstddef>
#include <cstdint>
#include <concepts>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cekirdek/json_uyeler.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

using Json = nlohmann::basic_json<SiraliUyeler>;

// ---------------------------------------------------------------------------------------------
// Writers. All append to one growing byte buffer; none fails.

// The text as a JSON string literal: '"' and '\' escaped, the short escapes for 08 09 0A 0C 0D,
// \u00xx (lower-case hex) for the other bytes below 0x20; the slash, 0x7F and every non-ASCII
// byte copied unchanged.
void json_dize_yaz(std::string& cikti, std::string_view metin);

// Integers in plain decimal. Finite floats with the shortest digits that read back to the same
// value: 0.0 / -0.0, plain notation with at least one digit after the point for decimal exponents
// -5..15, otherwise 1e+16, 1.5e+16, 1e-6; a float that is not finite is written as null.
void json_sayi_yaz(std::string& cikti, std::uint64_t sayi);
void json_sayi_yaz(std::string& cikti, std::int64_t sayi);
void json_sayi_yaz(std::string& cikti, double sayi);
template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, std::uint64_t> && !std::same_as<I, std::int64_t>)
void json_sayi_yaz(std::string& cikti, I sayi) {
  if constexpr (std::is_signed_v<I>)
    json_sayi_yaz(cikti, static_cast<std::int64_t>(sayi));
  else
    json_sayi_yaz(cikti, static_cast<std::uint64_t>(sayi));
}
inline void json_sayi_yaz(std::string& cikti, float sayi) { json_sayi_yaz(cikti, static_cast<double>(sayi)); }

// A JSON value, compactly: objects with their members in name order (the order the value keeps).
void json_deger_yaz(std::string& cikti, const Json& deger);

// "[", the texts as JSON strings separated by ",", "]".
void json_metin_listesi_yaz(std::string& cikti, std::span<const std::string> metinler);

// The reply body of commands that answer an optional free JSON value: a new buffer that starts
// with 128 bytes of capacity, holding the compact text or "null".
std::string json_deger_govdesi(const std::optional<Json>& deger);

// The pretty layout of files: two spaces per level, a line feed before every member or element,
// ": " after a member name, "{}" / "[]" when nothing was written inside, and no line feed after
// the last closing bracket. The state is the output buffer and the current level.
class JsonGuzelYazici {
 public:
  explicit JsonGuzelYazici(std::string& cikti) : c_(cikti) {}

  std::string& cikti() { return c_; }
  int seviye() const { return seviye_; }

  void nesne_ac() { ac('{'); }
  void dizi_ac() { ac('['); }
  // Before the first member or element a line feed, before each further one "," and a line feed;
  // then the indentation of the current level.
  void oge_baslat(bool ilk);
  // oge_baslat, then the member's name as a JSON string and ": ".
  void uye_baslat(bool ilk, std::string_view ad);
  void nesne_kapat(bool dolu) { kapat('}', dolu); }
  void dizi_kapat(bool dolu) { kapat(']', dolu); }

 private:
  void ac(char parantez) {
    c_ += parantez;
    ++seviye_;
  }
  void kapat(char parantez, bool dolu);

  std::string& c_;
  int seviye_ = 0;
};

// Closes an object in pretty layout; `uye_var` tells whether any member was written into it.
void json_guzel_nesne_kapat(JsonGuzelYazici& yazici, bool uye_var);
// A JSON value in pretty layout at the writer's current level.
void json_guzel_deger_yaz(JsonGuzelYazici& yazici, const Json& deger);
// A list of JSON values in pretty layout (a list inside a free JSON value).
void json_guzel_deger_listesi_yaz(JsonGuzelYazici& yazici, std::span<const Json> degerler);

// Value-writer helpers: put a member into an object under construction, replacing a member of the
// same name. A value that is not an object becomes one first.
void json_alan_yaz_mantiksal(Json& nesne, std::string_view ad, bool deger);
void json_deger_alani_yaz(Json& nesne, std::string_view ad, std::uint64_t deger);
// A float as a JSON value: a float that is not finite becomes null.
Json json_kayan_degeri(double deger);

// A member of an object: null when the value is no object or has no such member.
const Json& json_uye(const Json& o, std::string_view ad);

// ---------------------------------------------------------------------------------------------
// Reader error texts, shared by the text reader, the record readers and the argument readers.

// What was found, as the error texts name it: "null", "boolean `true`", "integer `5`",
// "floating point `5.0`", "string \"...\"", "sequence", "map".
std::string json_bulunan(const Json& deger);
std::string json_bulunan_dize(std::string_view metin);
std::string json_bulunan_kayan(double sayi);

std::string json_gecersiz_tur(std::string_view bulunan, std::string_view beklenen);
std::string json_gecersiz_deger(std::string_view bulunan, std::string_view beklenen);
std::string json_gecersiz_uzunluk(std::size_t sayi, std::string_view beklenen);
std::string json_eksik_alan(std::string_view ad);
std::string json_tekrar_alan(std::string_view ad);
// "unknown variant `x`, expected " and the allowed tags: `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string json_bilinmeyen_secenek(std::string_view bulunan, std::span<const std::string_view> izinli);

// ---------------------------------------------------------------------------------------------
// Reading parts of an already-parsed JSON value (argument readers and array-form readers).
// On failure they give the error text without a position.

// Integer of type I from a JSON value: u64 / i64 numbers within I's range; an integer out of range
// is an invalid value, a float or any other kind an invalid type, all with `beklenen` ("u16", ...).
template <std::integral I>
Sonuc<I> json_tamsayi_al(const Json& deger, std::string_view beklenen) {
  if (deger.is_number_unsigned()) {
    const auto u = deger.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
      return hata(json_gecersiz_deger(json_bulunan(deger), beklenen));
    return static_cast<I>(u);
  }
  if (deger.is_number_integer()) {
    const auto i = deger.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (i < 0) return hata(json_gecersiz_deger(json_bulunan(deger), beklenen));
      if (static_cast<std::uint64_t>(i) > std::numeric_limits<I>::max())
        return hata(json_gecersiz_deger(json_bulunan(deger), beklenen));
    } else {
      if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max())
        return hata(json_gecersiz_deger(json_bulunan(deger), beklenen));
    }
    return static_cast<I>(i);
  }
  return hata(json_gecersiz_tur(json_bulunan(deger), beklenen));
}

// Any number as a 64-bit float; other kinds are an invalid type with `beklenen`.
Sonuc<double> json_kayan_al(const Json& deger, std::string_view beklenen = "f64");

// null → none, a string → its text, anything else → invalid type, expected "a string".
Sonuc<std::optional<std::string>> json_secimli_dize_al(const Json& deger);
// null → none, any other value → a copy of it.
std::optional<Json> json_secimli_deger_al(const Json& deger);
// null → none, otherwise the signed 64-bit integer rules ("i64").
Sonuc<std::optional<std::int64_t>> json_secimli_tamsayi_al(const Json& deger);
// A copy of each element, in order.
std::vector<Json> json_deger_listesi_oku(std::span<const Json> ogeler);

// ---------------------------------------------------------------------------------------------
// The text reader: strict RFC 8259 over the bytes, one pass, UTF-8 checked inside strings, at
// most 127 nested arrays and objects. Errors stop reading at once; the texts are the system's and
// `konumlu_hata` adds " at line L column C" (lines from 1, columns in bytes within the line, up
// to and including the byte at which reading stopped).
//
// The reader is the building block of the record readers in kayit.hpp; hand-written readers use
// the same calls. Every call that returns bool returns false after recording the error; the
// caller then returns false too, up to the top, which turns the error into konumlu_hata().

struct JsonSayi {
  enum class Tur : unsigned char { isaretsiz, isaretli, kayan };
  Tur tur = Tur::isaretsiz;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0.0;
};

class JsonOkuyucu {
 public:
  static constexpr int EN_DERIN = 127;
  static constexpr int SON = -1;  // what bak() gives at the end of the text

  explicit JsonOkuyucu(std::string_view metin)
      : bas_(metin.data()), p_(metin.data()), son_(metin.data() + metin.size()) {}

  // Skips whitespace and gives the next byte (0..255) without taking it, or SON.
  int bak() {
    while (p_ != son_) {
      const char c = *p_;
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return static_cast<unsigned char>(c);
      ++p_;
    }
    return SON;
  }
  // After the top-level value: only whitespace may follow.
  bool bitir();

  // Values. Each one starts with bak(); at the end of the text it fails with "EOF while parsing
  // a value", on a byte that starts no value with "expected value".
  bool deger_oku(Json& deger);  // a free JSON value
  bool deger_atla();            // a value that no one keeps: checked as strictly, nothing built
  bool sayi_oku(JsonSayi& sayi);
  // A JSON string into `hedef` (replacing its content). Other kinds give the invalid-type error
  // with `beklenen`.
  bool dize_oku(std::string& hedef, std::string_view beklenen = "a string");
  bool mantiksal_oku(bool& hedef, std::string_view beklenen = "a boolean");
  bool kayan_oku(double& hedef, std::string_view beklenen = "f64");
  template <std::integral I>
  bool tamsayi_oku(I& hedef, std::string_view beklenen);
  // true when the next value is null (then taken); false otherwise, nothing taken. Fails only at
  // the end of the text.
  bool null_mu(bool& evet);

  // Objects. nesne_ac takes "{" (the caller has seen it with bak()). nesne_uyesi gives the next
  // member's name and takes the ":" after it; the name stays valid until the next call on the
  // reader. It returns UYE (a member follows), BITTI (the "}" was taken) or HATA.
  enum class Adim : unsigned char { UYE, BITTI, HATA };
  bool nesne_ac();
  Adim nesne_uyesi(bool& ilk, std::string_view& ad);
  // Arrays, the same way: dizi_ogesi returns UYE with the reader before the element.
  bool dizi_ac();
  Adim dizi_ogesi(bool& ilk);
  // After the last element a record's array form wants: "]", else "trailing comma" for ",]" or
  // "trailing characters".
  bool dizi_kapat_fazlasiz();

  // The invalid-type error for the value that stands here: reads the value far enough to name it
  // (a string in full, a number, a literal; an array or object only by its bracket) and fails
  // with "invalid type: <found>, expected <beklenen>". A syntax error met on the way wins.
  bool tur_hatasi(std::string_view beklenen);
  // Records an error at the current position.
  bool hata_ver(std::string metin);
  bool hata_verildi() const { return hatali_; }
  const std::string& hata_metni() const { return hata_; }
  // The error with its " at line L column C" suffix.
  std::string konumlu_hata() const;
  std::size_t konum() const { return static_cast<std::size_t>(p_ - bas_); }

 private:
  bool sozdizimi(const char* metin);  // error at the byte that stands here (counted)
  bool eof_hatasi(const char* metin);
  bool derinlik_arttir();
  bool dize_ic(std::string* hedef);   // after the opening quote; hedef null: only check
  bool dize_ad(std::string_view& ad);  // a member name: in place when it has no escapes
  bool kacis(std::string* hedef);
  bool literal(const char* metin, std::size_t uzunluk);
  bool bulunan(std::string& metin);
  bool sayi_tara(JsonSayi* sayi);  // null: only the grammar is checked, the value is not made

  const char* bas_;
  const char* p_;
  const char* son_;
  int derinlik_ = 0;
  bool hatali_ = false;
  const char* hata_yeri_ = nullptr;
  std::string hata_;
  std::string ad_tamponu_;
  // What deger_oku has read of the objects and arrays still open, innermost last.
  std::vector<Json::object_t::value_type> uye_yigini_;
  std::vector<Json> oge_yigini_;
};

template <std::integral I>
bool JsonOkuyucu::tamsayi_oku(I& hedef, std::string_view beklenen) {
  const int c = bak();
  if (c != '-' && (c < '0' || c > '9')) return tur_hatasi(beklenen);
  JsonSayi s;
  if (!sayi_oku(s)) return false;
  switch (s.tur) {
    case JsonSayi::Tur::isaretsiz:
      if (s.u > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
        return hata_ver(json_gecersiz_deger("integer `" + std::to_string(s.u) + "`", beklenen));
      hedef = static_cast<I>(s.u);
      return true;
    case JsonSayi::Tur::isaretli:
      if constexpr (std::is_unsigned_v<I>) {
        return hata_ver(json_gecersiz_deger("integer `" + std::to_string(s.i) + "`", beklenen));
      } else {
        if (s.i < std::numeric_limits<I>::min())
          return hata_ver(json_gecersiz_deger("integer `" + std::to_string(s.i) + "`", beklenen));
        hedef = static_cast<I>(s.i);
        return true;
      }
    case JsonSayi::Tur::kayan: break;
  }
  return hata_ver(json_gecersiz_tur(json_bulunan_kayan(s.f), beklenen));
}

// A whole text as one free JSON value (command bodies, free values of files).
Sonuc<Json> json_deger_oku(std::string_view metin);

}  // namespace tessaravondel_lib
