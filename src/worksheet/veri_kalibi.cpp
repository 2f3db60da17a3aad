#include "worksheet/veri_kalibi.hpp"

#include <cstddef>
#include <string>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib::veri {

namespace {

// A small reader over the statement: the form is fixed, so it is checked token by token rather
// than by looking at its first words.
class Okuyucu {
 public:
  explicit Okuyucu(std::string_view s) : s_(s) {}

  void bosluk() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool karakter(char c) {
    bosluk();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // A keyword in any ASCII case, not followed by another word character.
  bool anahtar(std::string_view k) {
    bosluk();
    if (s_.size() - i_ < k.size()) return false;
    for (std::size_t j = 0; j < k.size(); ++j) {
      char c = s_[i_ + j];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
      if (c != k[j]) return false;
    }
    const std::size_t son = i_ + k.size();
    if (son < s_.size() && sozcuk_karakteri(s_[son])) return false;
    i_ = son;
    return true;
  }
  // "..." with "" standing for one quote; an empty name is not a name.
  bool tirnakli_ad() {
    bosluk();
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    std::size_t j = i_ + 1;
    std::size_t uzunluk = 0;
    for (;;) {
      if (j >= s_.size()) return false;
      if (s_[j] == '"') {
        if (j + 1 < s_.size() && s_[j + 1] == '"') {
          j += 2;
          ++uzunluk;
          continue;
        }
        break;
      }
      ++j;
      ++uzunluk;
    }
    if (uzunluk == 0) return false;
    i_ = j + 1;
    return true;
  }
  // ":n" with exactly the number n written plainly.
  bool bind(std::size_t n) {
    bosluk();
    if (i_ >= s_.size() || s_[i_] != ':') return false;
    const std::string beklenen = std::to_string(n);
    if (s_.substr(i_ + 1, beklenen.size()) != beklenen) return false;
    const std::size_t son = i_ + 1 + beklenen.size();
    if (son < s_.size() && sozcuk_karakteri(s_[son])) return false;
    i_ = son;
    return true;
  }
  bool sonda() {
    bosluk();
    return i_ == s_.size();
  }

 private:
  static bool sozcuk_karakteri(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || static_cast<unsigned char>(c) >= 0x80;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

bool ice_aktarma_kalibi_mi(std::string_view sql) {
  // A ';' is refused by the token reader wherever it stands outside a quoted name; inside one it
  // is part of the name (a table "T;X" imports like any other).
  const auto k = metin_kirp(sql);
  // the generator writes one blank between the keywords
  if (k.size() < 12) return false;
  Okuyucu bas(k.substr(0, 12));
  if (!bas.anahtar("INSERT") || k[6] != ' ' || !bas.anahtar("INTO") || k[11] != ' ') return false;

  Okuyucu o(k.substr(12));
  if (!o.tirnakli_ad() || !o.karakter('.') || !o.tirnakli_ad()) return false;
  if (!o.karakter('(')) return false;
  std::size_t kolon = 0;
  do {
    if (!o.tirnakli_ad()) return false;
    ++kolon;
  } while (o.karakter(','));
  if (!o.karakter(')') || !o.anahtar("VALUES") || !o.karakter('(')) return false;
  for (std::size_t n = 1; n <= kolon; ++n) {
    if (n > 1 && !o.karakter(',')) return false;
    if (!o.bind(n)) return false;
  }
  return o.karakter(')') && o.sonda();
}

}  // namespace tessaravondel_lib::veri
