#include "worksheet/veri.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "worksheet/worksheet.hpp"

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
  const auto k = metin_kirp(sql);
  if (k.find(';') != std::string_view::npos) return false;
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

Sonuc<Json> veri_ice_aktar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& yan, std::string_view baglanti,
                           std::string_view sql, const Json& satirlar) {
  if (!ice_aktarma_kalibi_mi(sql)) return hata(std::string(ceviri("veri.kapi-red", DIL_TURKCE.load())));
  const auto bas = std::chrono::steady_clock::now();
  const std::string oturum_adi = std::string(baglanti) + "::import";
  if (auto a = worksheet::ws_oturum_ac(acici, yan, baglanti, oturum_adi, true); !a) return hata(std::move(a.error()));

  auto y = sidecar::toplu_ekle(yan, {.ad = oturum_adi, .sql = std::string(sql), .satirlar = satirlar});
  if (!y) return hata(y.error().ui_metni());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  const std::size_t adet = satirlar.is_array() ? satirlar.size() : 0;
  olcum_yaz(acici.gunluk(), "veri_ice_aktar", ms, oturum_adi + " satir=" + std::to_string(adet));
  return std::move(y->sonuc);
}

}  // namespace tessaravondel_lib::veri
