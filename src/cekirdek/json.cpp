#include "cekirdek/json.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace tessaravondel_lib {

namespace {

constexpr char ONALTILIK[] = "0123456789abcdef";

// Eight bytes at a time: is any of them a byte that ends a plain run of a string, that is a '"',
// a '\', a byte below 0x20 or a non-ASCII byte? The classic "has a zero byte" tricks.
constexpr std::uint64_t BIRLER = 0x0101010101010101ull;
constexpr std::uint64_t YUKSEK = 0x8080808080808080ull;
inline bool sekizli_temiz(std::uint64_t v) {
  const std::uint64_t kucuk = (v - BIRLER * 0x20) & ~v & YUKSEK;
  const std::uint64_t t = v ^ (BIRLER * '"');
  const std::uint64_t tirnak = (t - BIRLER) & ~t & YUKSEK;
  const std::uint64_t b = v ^ (BIRLER * '\\');
  const std::uint64_t ters = (b - BIRLER) & ~b & YUKSEK;
  return ((v & YUKSEK) | kucuk | tirnak | ters) == 0;
}
// The same test without the non-ASCII bytes: does a block of eight hold a '"', a '\' or a
// control byte? A byte at or above 0x80 never sets a flag here.
inline bool sekizli_ozel(std::uint64_t v) {
  const std::uint64_t kucuk = (v - BIRLER * 0x20) & ~v & YUKSEK;
  const std::uint64_t t = v ^ (BIRLER * '"');
  const std::uint64_t tirnak = (t - BIRLER) & ~t & YUKSEK;
  const std::uint64_t b = v ^ (BIRLER * '\\');
  const std::uint64_t ters = (b - BIRLER) & ~b & YUKSEK;
  return (kucuk | tirnak | ters) != 0;
}
inline std::uint64_t sekiz_bayt(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Bytes that a JSON string cannot hold as they are (writer side) and bytes that end a plain run
// (reader side: also every non-ASCII byte, whose sequence is checked).
constexpr std::array<bool, 256> KACISLI = [] {
  std::array<bool, 256> t{};
  for (int i = 0; i < 0x20; ++i) t[i] = true;
  t['"'] = t['\\'] = true;
  return t;
}();
constexpr std::array<bool, 256> DIZE_DURAK = [] {
  std::array<bool, 256> t = KACISLI;
  for (int i = 0x80; i < 0x100; ++i) t[i] = true;
  return t;
}();

inline bool rakam(char c) { return c >= '0' && c <= '9'; }

int onaltilik_deger(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void utf8_ekle(std::string& c, std::uint32_t kod) {
  if (kod < 0x80) {
    c += static_cast<char>(kod);
  } else if (kod < 0x800) {
    c += static_cast<char>(0xC0 | (kod >> 6));
    c += static_cast<char>(0x80 | (kod & 0x3F));
  } else if (kod < 0x10000) {
    c += static_cast<char>(0xE0 | (kod >> 12));
    c += static_cast<char>(0x80 | ((kod >> 6) & 0x3F));
    c += static_cast<char>(0x80 | (kod & 0x3F));
  } else {
    c += static_cast<char>(0xF0 | (kod >> 18));
    c += static_cast<char>(0x80 | ((kod >> 12) & 0x3F));
    c += static_cast<char>(0x80 | ((kod >> 6) & 0x3F));
    c += static_cast<char>(0x80 | (kod & 0x3F));
  }
}

template <class T>
void tamsayi_ekle(std::string& c, T sayi) {
  char tampon[24];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, sayi);
  c.append(tampon, r.ptr);
}

// Was a float literal that from_chars could not hold too large (rather than too small)? Decided
// by the decimal exponent of its first significant digit; literals out of range are so far from
// 10^0 that the sign of that exponent settles it.
bool cok_buyuk(const char* p, const char* son) {
  if (*p == '-') ++p;
  long long ust = 0;  // decimal exponent of the first significant digit, before the 'e' part
  bool bulundu = false;
  long long tamsayi_basamak = 0;
  for (; p != son && rakam(*p); ++p) {
    if (!bulundu && *p != '0') bulundu = true;
    if (bulundu) ++tamsayi_basamak;
  }
  if (bulundu) {
    ust = tamsayi_basamak - 1;
  }
  if (p != son && *p == '.') {
    ++p;
    long long sifirlar = 0;
    for (; p != son && rakam(*p); ++p) {
      if (!bulundu) {
        if (*p == '0') {
          ++sifirlar;
        } else {
          bulundu = true;
          ust = -sifirlar - 1;
        }
      }
    }
  }
  long long e = 0;
  if (p != son && (*p == 'e' || *p == 'E')) {
    ++p;
    bool eksi = false;
    if (p != son && (*p == '+' || *p == '-')) eksi = *p++ == '-';
    for (; p != son && rakam(*p); ++p)
      if (e < 1'000'000'000) e = e * 10 + (*p - '0');
    if (eksi) e = -e;
  }
  return ust + e > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writers

void json_dize_yaz(std::string& c, std::string_view metin) {
  c.reserve(c.size() + metin.size() + 2);
  c += '"';
  const char* p = metin.data();
  const char* const son = p + metin.size();
  const char* parca = p;
  while (p != son) {
    // Writers see mostly plain text: skip eight clean bytes at a time. Non-ASCII bytes count as
    // "not clean" for the test but are copied unchanged below.
    if (son - p >= 8 && sekizli_temiz(sekiz_bayt(p))) {
      p += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(*p);
    if (!KACISLI[b]) {
      ++p;
      continue;
    }
    c.append(parca, p);
    switch (b) {
      case '"': c += "\\\""; break;
      case '\\': c += "\\\\"; break;
      case 0x08: c += "\\b"; break;
      case 0x09: c += "\\t"; break;
      case 0x0A: c += "\\n"; break;
      case 0x0C: c += "\\f"; break;
      case 0x0D: c += "\\r"; break;
      default:
        c += "\\u00";
        c += ONALTILIK[b >> 4];
        c += ONALTILIK[b & 0xF];
    }
    parca = ++p;
  }
  c.append(parca, p);
  c += '"';
}

void json_sayi_yaz(std::string& c, std::uint64_t sayi) { tamsayi_ekle(c, sayi); }
void json_sayi_yaz(std::string& c, std::int64_t sayi) { tamsayi_ekle(c, sayi); }

void json_sayi_yaz(std::string& c, double sayi) {
  if (!std::isfinite(sayi)) {
    c += "null";
    return;
  }
  if (sayi == 0.0) {
    c += std::signbit(sayi) ? "-0.0" : "0.0";
    return;
  }
  // The shortest digits that read back come from to_chars in scientific form ("d.ddde±xx"); the
  // layout around them is ours.
  char tampon[40];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, sayi, std::chars_format::scientific);
  const char* p = tampon;
  if (*p == '-') {
    c += '-';
    ++p;
  }
  char basamak[24];
  int n = 0;
  basamak[n++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') basamak[n++] = *p++;
  }
  ++p;  // 'e'
  const bool eksi_us = *p == '-';
  ++p;
  int us = 0;
  while (p != r.ptr) us = us * 10 + (*p++ - '0');
  if (eksi_us) us = -us;

  if (us >= -5 && us <= 15) {
    if (us >= 0) {
      for (int i = 0; i <= us; ++i) c += i < n ? basamak[i] : '0';
      c += '.';
      if (n > us + 1)
        c.append(basamak + us + 1, static_cast<std::size_t>(n - us - 1));
      else
        c += '0';
    } else {
      c += "0.";
      c.append(static_cast<std::size_t>(-us - 1), '0');
      c.append(basamak, static_cast<std::size_t>(n));
    }
    return;
  }
  c += basamak[0];
  if (n > 1) {
    c += '.';
    c.append(basamak + 1, static_cast<std::size_t>(n - 1));
  }
  c += 'e';
  c += us < 0 ? '-' : '+';
  tamsayi_ekle(c, us < 0 ? -us : us);
}

void json_deger_yaz(std::string& c, const Json& d) {
  switch (d.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: c += "null"; return;
    case Json::value_t::boolean: c += d.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_unsigned: json_sayi_yaz(c, d.get<std::uint64_t>()); return;
    case Json::value_t::number_integer: json_sayi_yaz(c, d.get<std::int64_t>()); return;
    case Json::value_t::number_float: json_sayi_yaz(c, d.get<double>()); return;
    case Json::value_t::string: json_dize_yaz(c, d.get_ref<const Json::string_t&>()); return;
    case Json::value_t::array: {
      c += '[';
      bool ilk = true;
      for (const auto& o : d.get_ref<const Json::array_t&>()) {
        if (!ilk) c += ',';
        ilk = false;
        json_deger_yaz(c, o);
      }
      c += ']';
      return;
    }
    case Json::value_t::object: {
      c += '{';
      bool ilk = true;
      for (const auto& [ad, deger] : d.get_ref<const Json::object_t&>()) {
        if (!ilk) c += ',';
        ilk = false;
        json_dize_yaz(c, ad);
        c += ':';
        json_deger_yaz(c, deger);
      }
      c += '}';
      return;
    }
    case Json::value_t::binary: {
      // Never made by the system's readers; written as the list of its bytes.
      c += '[';
      bool ilk = true;
      for (const auto b : d.get_binary()) {
        if (!ilk) c += ',';
        ilk = false;
        json_sayi_yaz(c, static_cast<std::uint64_t>(b));
      }
      c += ']';
      return;
    }
  }
}

void json_metin_listesi_yaz(std::string& c, std::span<const std::string> metinler) {
  c += '[';
  bool ilk = true;
  for (const auto& m : metinler) {
    if (!ilk) c += ',';
    ilk = false;
    json_dize_yaz(c, m);
  }
  c += ']';
}

std::string json_deger_govdesi(const std::optional<Json>& deger) {
  std::string c;
  c.reserve(128);
  if (deger)
    json_deger_yaz(c, *deger);
  else
    c += "null";
  return c;
}

void JsonGuzelYazici::oge_baslat(bool ilk) {
  if (!ilk) c_ += ',';
  c_ += '\n';
  c_.append(static_cast<std::size_t>(2 * seviye_), ' ');
}

void JsonGuzelYazici::uye_baslat(bool ilk, std::string_view ad) {
  oge_baslat(ilk);
  json_dize_yaz(c_, ad);
  c_ += ": ";
}

void JsonGuzelYazici::kapat(char parantez, bool dolu) {
  --seviye_;
  if (dolu) {
    c_ += '\n';
    c_.append(static_cast<std::size_t>(2 * seviye_), ' ');
  }
  c_ += parantez;
}

void json_guzel_nesne_kapat(JsonGuzelYazici& y, bool uye_var) { y.nesne_kapat(uye_var); }

void json_guzel_deger_yaz(JsonGuzelYazici& y, const Json& d) {
  if (d.is_array()) {
    json_guzel_deger_listesi_yaz(y, d.get_ref<const Json::array_t&>());
  } else if (d.is_object()) {
    y.nesne_ac();
    bool ilk = true;
    for (const auto& [ad, deger] : d.get_ref<const Json::object_t&>()) {
      y.uye_baslat(ilk, ad);
      ilk = false;
      json_guzel_deger_yaz(y, deger);
    }
    y.nesne_kapat(!ilk);
  } else {
    json_deger_yaz(y.cikti(), d);
  }
}

void json_guzel_deger_listesi_yaz(JsonGuzelYazici& y, std::span<const Json> degerler) {
  y.dizi_ac();
  bool ilk = true;
  for (const auto& d : degerler) {
    y.oge_baslat(ilk);
    ilk = false;
    json_guzel_deger_yaz(y, d);
  }
  y.dizi_kapat(!ilk);
}

void json_alan_yaz_mantiksal(Json& nesne, std::string_view ad, bool deger) {
  if (!nesne.is_object()) nesne = Json::object();
  nesne.get_ref<Json::object_t&>().insert_or_assign(std::string(ad), Json(deger));
}

void json_deger_alani_yaz(Json& nesne, std::string_view ad, std::uint64_t deger) {
  if (!nesne.is_object()) nesne = Json::object();
  nesne.get_ref<Json::object_t&>().insert_or_assign(std::string(ad), Json(deger));
}

Json json_kayan_degeri(double deger) {
  if (!std::isfinite(deger)) return nullptr;
  return Json(deger);
}

// ---------------------------------------------------------------------------------------------
// Error texts

std::string json_bulunan_dize(std::string_view m) {
  std::string c = "string \"";
  c.reserve(m.size() + 10);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const auto b = static_cast<unsigned char>(m[i]);
    switch (b) {
      case '"': c += "\\\""; continue;
      case '\\': c += "\\\\"; continue;
      case '\n': c += "\\n"; continue;
      case '\r': c += "\\r"; continue;
      case '\t': c += "\\t"; continue;
      case 0: c += "\\0"; continue;
      default: break;
    }
    std::uint32_t kontrol = 0x100;  // none
    if (b < 0x20 || b == 0x7F) {
      kontrol = b;
    } else if (b == 0xC2 && i + 1 < m.size() && static_cast<unsigned char>(m[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(m[i + 1]) <= 0x9F) {
      // The C1 control characters are control characters too.
      kontrol = static_cast<unsigned char>(m[i + 1]);
      ++i;
    }
    if (kontrol == 0x100) {
      c += static_cast<char>(b);
      continue;
    }
    c += "\\u{";
    if (kontrol >= 0x10) c += ONALTILIK[kontrol >> 4];
    c += ONALTILIK[kontrol & 0xF];
    c += '}';
  }
  c += '"';
  return c;
}

std::string json_bulunan_kayan(double sayi) {
  std::string c = "floating point `";
  json_sayi_yaz(c, sayi);
  c += '`';
  return c;
}

std::string json_bulunan(const Json& d) {
  switch (d.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return "null";
    case Json::value_t::boolean: return d.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned: {
      std::string c = "integer `";
      json_sayi_yaz(c, d.get<std::uint64_t>());
      return c += '`';
    }
    case Json::value_t::number_integer: {
      std::string c = "integer `";
      json_sayi_yaz(c, d.get<std::int64_t>());
      return c += '`';
    }
    case Json::value_t::number_float: return json_bulunan_kayan(d.get<double>());
    case Json::value_t::string: return json_bulunan_dize(d.get_ref<const Json::string_t&>());
    case Json::value_t::array:
    case Json::value_t::binary: return "sequence";
    case Json::value_t::object: return "map";
  }
  return "null";
}

std::string json_gecersiz_tur(std::string_view bulunan, std::string_view beklenen) {
  std::string c = "invalid type: ";
  c.append(bulunan).append(", expected ").append(beklenen);
  return c;
}

std::string json_gecersiz_deger(std::string_view bulunan, std::string_view beklenen) {
  std::string c = "invalid value: ";
  c.append(bulunan).append(", expected ").append(beklenen);
  return c;
}

std::string json_gecersiz_uzunluk(std::size_t sayi, std::string_view beklenen) {
  std::string c = "invalid length ";
  tamsayi_ekle(c, sayi);
  c.append(", expected ").append(beklenen);
  return c;
}

std::string json_eksik_alan(std::string_view ad) { return std::string("missing field `").append(ad) + '`'; }
std::string json_tekrar_alan(std::string_view ad) { return std::string("duplicate field `").append(ad) + '`'; }

std::string json_bilinmeyen_secenek(std::string_view bulunan, std::span<const std::string_view> izinli) {
  std::string c = "unknown variant `";
  c.append(bulunan).append("`, expected ");
  if (izinli.size() == 1) {
    c.append("`").append(izinli[0]).append("`");
  } else if (izinli.size() == 2) {
    c.append("`").append(izinli[0]).append("` or `").append(izinli[1]).append("`");
  } else if (!izinli.empty()) {
    c += "one of ";
    for (std::size_t i = 0; i < izinli.size(); ++i) {
      if (i) c += ", ";
      c.append("`").append(izinli[i]).append("`");
    }
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// Parts of parsed values

Sonuc<double> json_kayan_al(const Json& d, std::string_view beklenen) {
  if (d.is_number_unsigned()) return static_cast<double>(d.get<std::uint64_t>());
  if (d.is_number_integer()) return static_cast<double>(d.get<std::int64_t>());
  if (d.is_number_float()) return d.get<double>();
  return hata(json_gecersiz_tur(json_bulunan(d), beklenen));
}

Sonuc<std::optional<std::string>> json_secimli_dize_al(const Json& d) {
  if (d.is_null()) return std::optional<std::string>();
  if (d.is_string()) return std::optional<std::string>(d.get_ref<const Json::string_t&>());
  return hata(json_gecersiz_tur(json_bulunan(d), "a string"));
}

std::optional<Json> json_secimli_deger_al(const Json& d) {
  if (d.is_null()) return std::nullopt;
  return d;
}

Sonuc<std::optional<std::int64_t>> json_secimli_tamsayi_al(const Json& d) {
  if (d.is_null()) return std::optional<std::int64_t>();
  auto s = json_tamsayi_al<std::int64_t>(d, "i64");
  if (!s) return hata(std::move(s.error()));
  return std::optional<std::int64_t>(*s);
}

std::vector<Json> json_deger_listesi_oku(std::span<const Json> ogeler) { return {ogeler.begin(), ogeler.end()}; }

// ---------------------------------------------------------------------------------------------
// The text reader

bool JsonOkuyucu::hata_ver(std::string metin) {
  if (!hatali_) {
    hatali_ = true;
    hata_ = std::move(metin);
    hata_yeri_ = p_;
  }
  return false;
}

bool JsonOkuyucu::sozdizimi(const char* metin) {
  if (!hatali_) {
    hatali_ = true;
    hata_ = metin;
    hata_yeri_ = p_ == son_ ? p_ : p_ + 1;
  }
  return false;
}

bool JsonOkuyucu::eof_hatasi(const char* metin) {
  if (!hatali_) {
    hatali_ = true;
    hata_ = metin;
    hata_yeri_ = son_;
  }
  return false;
}

std::string JsonOkuyucu::konumlu_hata() const {
  std::size_t satir = 1;
  const char* satir_basi = bas_;
  for (const char* p = bas_; p != hata_yeri_; ++p) {
    if (*p == '\n') {
      ++satir;
      satir_basi = p + 1;
    }
  }
  std::string c = hata_;
  c += " at line ";
  tamsayi_ekle(c, satir);
  c += " column ";
  tamsayi_ekle(c, static_cast<std::size_t>(hata_yeri_ - satir_basi));
  return c;
}

bool JsonOkuyucu::bitir() {
  if (bak() != SON) return sozdizimi("trailing characters");
  return true;
}

bool JsonOkuyucu::derinlik_arttir() {
  if (++derinlik_ > EN_DERIN) return hata_ver("recursion limit exceeded");
  return true;
}

bool JsonOkuyucu::nesne_ac() {
  ++p_;
  return derinlik_arttir();
}

bool JsonOkuyucu::dizi_ac() {
  ++p_;
  return derinlik_arttir();
}

JsonOkuyucu::Adim JsonOkuyucu::nesne_uyesi(bool& ilk, std::string_view& ad) {
  int c = bak();
  if (c == '}') {
    ++p_;
    --derinlik_;
    return Adim::BITTI;
  }
  if (c == SON) return eof_hatasi("EOF while parsing an object"), Adim::HATA;
  if (ilk) {
    ilk = false;
  } else {
    if (c != ',') return sozdizimi("expected `,` or `}`"), Adim::HATA;
    ++p_;
    c = bak();
    if (c == '}') return sozdizimi("trailing comma"), Adim::HATA;
    if (c == SON) return eof_hatasi("EOF while parsing a value"), Adim::HATA;
  }
  if (c != '"') return sozdizimi("key must be a string"), Adim::HATA;
  ++p_;
  if (!dize_ad(ad)) return Adim::HATA;
  c = bak();
  if (c == SON) return eof_hatasi("EOF while parsing an object"), Adim::HATA;
  if (c != ':') return sozdizimi("expected `:`"), Adim::HATA;
  ++p_;
  return Adim::UYE;
}

JsonOkuyucu::Adim JsonOkuyucu::dizi_ogesi(bool& ilk) {
  int c = bak();
  if (c == ']') {
    ++p_;
    --derinlik_;
    return Adim::BITTI;
  }
  if (c == SON) return eof_hatasi("EOF while parsing a list"), Adim::HATA;
  if (ilk) {
    ilk = false;
    return Adim::UYE;
  }
  if (c != ',') return sozdizimi("expected `,` or `]`"), Adim::HATA;
  ++p_;
  c = bak();
  if (c == ']') return sozdizimi("trailing comma"), Adim::HATA;
  if (c == SON) return eof_hatasi("EOF while parsing a value"), Adim::HATA;
  return Adim::UYE;
}

bool JsonOkuyucu::dizi_kapat_fazlasiz() {
  int c = bak();
  if (c == ']') {
    ++p_;
    --derinlik_;
    return true;
  }
  if (c == SON) return eof_hatasi("EOF while parsing a list");
  if (c == ',') {
    ++p_;
    if (bak() == ']') return sozdizimi("trailing comma");
  }
  return sozdizimi("trailing characters");
}

bool JsonOkuyucu::literal(const char* metin, std::size_t uzunluk) {
  for (std::size_t i = 0; i < uzunluk; ++i, ++p_) {
    if (p_ == son_) return eof_hatasi("EOF while parsing a value");
    if (*p_ != metin[i]) return sozdizimi("expected ident");
  }
  return true;
}

bool JsonOkuyucu::kacis(std::string* hedef) {
  if (p_ == son_) return eof_hatasi("EOF while parsing a string");
  const char c = *p_;
  char tek = 0;
  switch (c) {
    case '"': tek = '"'; break;
    case '\\': tek = '\\'; break;
    case '/': tek = '/'; break;
    case 'b': tek = '\b'; break;
    case 'f': tek = '\f'; break;
    case 'n': tek = '\n'; break;
    case 'r': tek = '\r'; break;
    case 't': tek = '\t'; break;
    case 'u': break;
    default: return sozdizimi("invalid escape");
  }
  ++p_;
  if (c != 'u') {
    if (hedef) *hedef += tek;
    return true;
  }
  auto dort_hane = [this](std::uint32_t& kod) {
    kod = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ == son_) return eof_hatasi("EOF while parsing a string");
      const int h = onaltilik_deger(*p_);
      if (h < 0) return sozdizimi("unexpected end of hex escape");
      kod = kod * 16 + static_cast<std::uint32_t>(h);
      ++p_;
    }
    return true;
  };
  std::uint32_t kod;
  if (!dort_hane(kod)) return false;
  if (kod >= 0xDC00 && kod <= 0xDFFF) {
    --p_;
    return sozdizimi("invalid unicode code point");
  }
  if (kod >= 0xD800 && kod <= 0xDBFF) {
    // A character beyond the BMP comes as a UTF-16 pair of escapes.
    if (p_ == son_ || (p_ + 1 == son_ && *p_ == '\\')) return eof_hatasi("EOF while parsing a string");
    if (*p_ != '\\' || p_[1] != 'u') return sozdizimi("lone leading surrogate in hex escape");
    p_ += 2;
    std::uint32_t alt;
    if (!dort_hane(alt)) return false;
    if (alt < 0xDC00 || alt > 0xDFFF) {
      --p_;
      return sozdizimi("lone leading surrogate in hex escape");
    }
    kod = 0x10000 + ((kod - 0xD800) << 10) + (alt - 0xDC00);
  }
  if (hedef) utf8_ekle(*hedef, kod);
  return true;
}

// One well-formed UTF-8 sequence at p (whose lead byte is at or above 0x80) ending before son:
// its length, or 0 for anything else, which the byte-wise path then reports.
inline int utf8_dizisi(const unsigned char* p, const unsigned char* son) {
  const unsigned char b = p[0];
  const auto devam = [](unsigned char d) { return (d & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF) return son - p >= 2 && devam(p[1]) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (son - p < 3 || !devam(p[1]) || !devam(p[2])) return 0;
    if (b == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (b == 0xED && p[1] > 0x9F) return 0;  // a surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (son - p < 4 || !devam(p[1]) || !devam(p[2]) || !devam(p[3])) return 0;
    if (b == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (b == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

bool JsonOkuyucu::dize_ic(std::string* hedef) {
  const char* parca = p_;
  for (;;) {
    // Eight bytes at a time while there is no quote, backslash or control byte among them; a
    // block with non-ASCII bytes has its sequences checked here, each whole (one may reach past
    // the block: its continuation bytes are never special). The first irregular sequence is
    // left to the byte-wise path below, which reports it.
    while (son_ - p_ >= 8) {
      const std::uint64_t v = sekiz_bayt(p_);
      if (sekizli_ozel(v)) break;
      if ((v & YUKSEK) == 0) {
        p_ += 8;
        continue;
      }
      const auto* u = reinterpret_cast<const unsigned char*>(p_);
      const auto* blok_sonu = u + 8;
      const auto* son = reinterpret_cast<const unsigned char*>(son_);
      while (u < blok_sonu) {
        if (*u < 0x80) {
          ++u;
          continue;
        }
        const int n = utf8_dizisi(u, son);
        if (n == 0) break;
        u += n;
      }
      p_ = reinterpret_cast<const char*>(u);
      if (u < blok_sonu) break;
    }
    while (p_ != son_ && !DIZE_DURAK[static_cast<unsigned char>(*p_)]) ++p_;
    if (p_ == son_) return eof_hatasi("EOF while parsing a string");
    const auto b = static_cast<unsigned char>(*p_);
    if (b == '"') {
      if (hedef) hedef->append(parca, p_);
      ++p_;
      return true;
    }
    if (b == '\\') {
      if (hedef) hedef->append(parca, p_);
      ++p_;
      if (!kacis(hedef)) return false;
      parca = p_;
      continue;
    }
    // Reported before the byte: counting a raw line feed would move the report to the next line.
    if (b < 0x20) return hata_ver("control character (\\u0000-\\u001F) found while parsing a string");
    // A UTF-8 sequence: lead byte, then the continuation bytes with the ranges that exclude
    // overlong forms, surrogates and code points above U+10FFFF.
    int devam;
    unsigned char alt = 0x80, ust = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      devam = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      devam = 2;
      if (b == 0xE0) alt = 0xA0;
      if (b == 0xED) ust = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      devam = 3;
      if (b == 0xF0) alt = 0x90;
      if (b == 0xF4) ust = 0x8F;
    } else {
      return sozdizimi("invalid unicode code point");
    }
    ++p_;
    for (int i = 0; i < devam; ++i, ++p_) {
      if (p_ == son_) return eof_hatasi("EOF while parsing a string");
      const auto d = static_cast<unsigned char>(*p_);
      if (d < alt || d > ust) return sozdizimi("invalid unicode code point");
      alt = 0x80;
      ust = 0xBF;
    }
  }
}

bool JsonOkuyucu::dize_ad(std::string_view& ad) {
  const char* bas = p_;
  while (p_ != son_ && !DIZE_DURAK[static_cast<unsigned char>(*p_)]) ++p_;
  if (p_ != son_ && *p_ == '"') {
    ad = std::string_view(bas, static_cast<std::size_t>(p_ - bas));
    ++p_;
    return true;
  }
  p_ = bas;
  ad_tamponu_.clear();
  if (!dize_ic(&ad_tamponu_)) return false;
  ad = ad_tamponu_;
  return true;
}

bool JsonOkuyucu::sayi_oku(JsonSayi& s) { return sayi_tara(&s); }

bool JsonOkuyucu::sayi_tara(JsonSayi* s) {
  const char* bas = p_;
  bool eksi = false;
  if (p_ != son_ && *p_ == '-') {
    eksi = true;
    ++p_;
  }
  if (p_ == son_) return eof_hatasi("EOF while parsing a value");
  std::uint64_t u = 0;
  bool tasti = false, kayan = false;
  if (*p_ == '0') {
    ++p_;
    if (p_ != son_ && rakam(*p_)) return sozdizimi("invalid number");
  } else if (rakam(*p_)) {
    for (; p_ != son_ && rakam(*p_); ++p_) {
      const unsigned d = static_cast<unsigned>(*p_ - '0');
      if (u > (UINT64_MAX - d) / 10)
        tasti = true;
      else if (!tasti)
        u = u * 10 + d;
    }
  } else {
    return sozdizimi("invalid number");
  }
  if (p_ != son_ && *p_ == '.') {
    ++p_;
    if (p_ == son_) return eof_hatasi("EOF while parsing a value");
    if (!rakam(*p_)) return sozdizimi("invalid number");
    while (p_ != son_ && rakam(*p_)) ++p_;
    kayan = true;
  }
  if (p_ != son_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    if (p_ != son_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ == son_) return eof_hatasi("EOF while parsing a value");
    if (!rakam(*p_)) return sozdizimi("invalid number");
    while (p_ != son_ && rakam(*p_)) ++p_;
    kayan = true;
  }
  if (!s) return true;
  if (!kayan && !tasti) {
    // Zero written with a minus sign is still not negative: it is held as the unsigned 0.
    if (!eksi || u == 0) {
      s->tur = JsonSayi::Tur::isaretsiz;
      s->u = u;
      return true;
    }
    if (u <= 0x8000000000000000ull) {
      s->tur = JsonSayi::Tur::isaretli;
      s->i = u == 0x8000000000000000ull ? INT64_MIN : -static_cast<std::int64_t>(u);
      return true;
    }
  }
  double f = 0.0;
  const auto r = std::from_chars(bas, p_, f);
  if (r.ec == std::errc::result_out_of_range) {
    if (cok_buyuk(bas, p_)) return hata_ver("number out of range");
    f = eksi ? -0.0 : 0.0;
  }
  s->tur = JsonSayi::Tur::kayan;
  s->f = f;
  return true;
}

bool JsonOkuyucu::deger_oku(Json& d) {
  const int c = bak();
  switch (c) {
    case SON: return eof_hatasi("EOF while parsing a value");
    case '"': {
      ++p_;
      std::string s;
      if (!dize_ic(&s)) return false;
      d = std::move(s);
      return true;
    }
    case '{': {
      if (!nesne_ac()) return false;
      // Members wait on the reader's stack in the order of the text, then move into a vector of
      // their exact size, sorted once: one allocation per object. The value model keeps one
      // member per name, the later one.
      const std::size_t taban = uye_yigini_.size();
      bool ilk = true;
      std::string_view ad;
      for (;;) {
        const Adim a = nesne_uyesi(ilk, ad);
        if (a == Adim::BITTI) break;
        if (a == Adim::HATA) return false;
        // The name is copied before the value is read: it may live in the reader's buffer.
        const std::size_t yer = uye_yigini_.size();
        uye_yigini_.emplace_back(std::piecewise_construct, std::forward_as_tuple(ad), std::forward_as_tuple());
        Json deger;
        if (!deger_oku(deger)) return false;
        uye_yigini_[yer].second = std::move(deger);
      }
      Json::object_t::Kap uyeler;
      uyeler.reserve(uye_yigini_.size() - taban);
      const auto bas = uye_yigini_.begin() + static_cast<std::ptrdiff_t>(taban);
      std::move(bas, uye_yigini_.end(), std::back_inserter(uyeler));
      uye_yigini_.erase(bas, uye_yigini_.end());
      d = Json::object();
      d.get_ref<Json::object_t&>() = Json::object_t::sonuncusu_kalir(std::move(uyeler));
      return true;
    }
    case '[': {
      if (!dizi_ac()) return false;
      const std::size_t taban = oge_yigini_.size();
      bool ilk = true;
      for (;;) {
        const Adim a = dizi_ogesi(ilk);
        if (a == Adim::BITTI) break;
        if (a == Adim::HATA) return false;
        Json oge;
        if (!deger_oku(oge)) return false;
        oge_yigini_.push_back(std::move(oge));
      }
      Json::array_t ogeler;
      ogeler.reserve(oge_yigini_.size() - taban);
      const auto bas = oge_yigini_.begin() + static_cast<std::ptrdiff_t>(taban);
      std::move(bas, oge_yigini_.end(), std::back_inserter(ogeler));
      oge_yigini_.erase(bas, oge_yigini_.end());
      d = Json::array();
      d.get_ref<Json::array_t&>() = std::move(ogeler);
      return true;
    }
    case 't':
      if (!literal("true", 4)) return false;
      d = true;
      return true;
    case 'f':
      if (!literal("false", 5)) return false;
      d = false;
      return true;
    case 'n':
      if (!literal("null", 4)) return false;
      d = nullptr;
      return true;
    default: break;
  }
  if (c != '-' && !rakam(static_cast<char>(c))) return sozdizimi("expected value");
  JsonSayi s;
  if (!sayi_oku(s)) return false;
  switch (s.tur) {
    case JsonSayi::Tur::isaretsiz: d = s.u; break;
    case JsonSayi::Tur::isaretli: d = s.i; break;
    case JsonSayi::Tur::kayan: d = s.f; break;
  }
  return true;
}

bool JsonOkuyucu::deger_atla() {
  const int c = bak();
  switch (c) {
    case SON: return eof_hatasi("EOF while parsing a value");
    case '"': ++p_; return dize_ic(nullptr);
    case '{': {
      if (!nesne_ac()) return false;
      bool ilk = true;
      std::string_view ad;
      for (;;) {
        const Adim a = nesne_uyesi(ilk, ad);
        if (a == Adim::BITTI) return true;
        if (a == Adim::HATA || !deger_atla()) return false;
      }
    }
    case '[': {
      if (!dizi_ac()) return false;
      bool ilk = true;
      for (;;) {
        const Adim a = dizi_ogesi(ilk);
        if (a == Adim::BITTI) return true;
        if (a == Adim::HATA || !deger_atla()) return false;
      }
    }
    case 't': return literal("true", 4);
    case 'f': return literal("false", 5);
    case 'n': return literal("null", 4);
    default: break;
  }
  if (c != '-' && !rakam(static_cast<char>(c))) return sozdizimi("expected value");
  // A skipped number must be well-formed; its value is never held, so its range is not asked.
  return sayi_tara(nullptr);
}

bool JsonOkuyucu::bulunan(std::string& m) {
  const int c = bak();
  switch (c) {
    case SON: return eof_hatasi("EOF while parsing a value");
    case '"': {
      ++p_;
      std::string s;
      if (!dize_ic(&s)) return false;
      m = json_bulunan_dize(s);
      return true;
    }
    case '[': ++p_; m = "sequence"; return true;
    case '{': ++p_; m = "map"; return true;
    case 't':
      if (!literal("true", 4)) return false;
      m = "boolean `true`";
      return true;
    case 'f':
      if (!literal("false", 5)) return false;
      m = "boolean `false`";
      return true;
    case 'n':
      if (!literal("null", 4)) return false;
      m = "null";
      return true;
    default: break;
  }
  if (c != '-' && !rakam(static_cast<char>(c))) return sozdizimi("expected value");
  JsonSayi s;
  if (!sayi_oku(s)) return false;
  switch (s.tur) {
    case JsonSayi::Tur::isaretsiz: m = "integer `" + std::to_string(s.u) + "`"; break;
    case JsonSayi::Tur::isaretli: m = "integer `" + std::to_string(s.i) + "`"; break;
    case JsonSayi::Tur::kayan: m = json_bulunan_kayan(s.f); break;
  }
  return true;
}

bool JsonOkuyucu::tur_hatasi(std::string_view beklenen) {
  std::string b;
  if (!bulunan(b)) return false;
  return hata_ver(json_gecersiz_tur(b, beklenen));
}

bool JsonOkuyucu::dize_oku(std::string& hedef, std::string_view beklenen) {
  if (bak() != '"') return tur_hatasi(beklenen);
  ++p_;
  hedef.clear();
  return dize_ic(&hedef);
}

bool JsonOkuyucu::mantiksal_oku(bool& hedef, std::string_view beklenen) {
  const int c = bak();
  if (c == 't') {
    if (!literal("true", 4)) return false;
    hedef = true;
    return true;
  }
  if (c == 'f') {
    if (!literal("false", 5)) return false;
    hedef = false;
    return true;
  }
  return tur_hatasi(beklenen);
}

bool JsonOkuyucu::kayan_oku(double& hedef, std::string_view beklenen) {
  const int c = bak();
  if (c != '-' && !rakam(static_cast<char>(c))) return tur_hatasi(beklenen);
  JsonSayi s;
  if (!sayi_oku(s)) return false;
  switch (s.tur) {
    case JsonSayi::Tur::isaretsiz: hedef = static_cast<double>(s.u); break;
    case JsonSayi::Tur::isaretli: hedef = static_cast<double>(s.i); break;
    case JsonSayi::Tur::kayan: hedef = s.f; break;
  }
  return true;
}

bool JsonOkuyucu::null_mu(bool& evet) {
  const int c = bak();
  if (c == SON) return eof_hatasi("EOF while parsing a value");
  evet = c == 'n';
  if (evet) return literal("null", 4);
  return true;
}

Sonuc<Json> json_deger_oku(std::string_view metin) {
  JsonOkuyucu o(metin);
  Json d;
  if (!o.deger_oku(d) || !o.bitir()) return hata(o.konumlu_hata());
  return d;
}

const Json& json_uye(const Json& o, std::string_view ad) {
  static const Json YOK;
  if (!o.is_object()) return YOK;
  const auto& nesne = o.get_ref<const Json::object_t&>();
  const auto it = nesne.find(ad);
  return it == nesne.end() ? YOK : it->second;
}

}  // namespace tessaravondel_lib
