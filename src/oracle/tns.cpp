#include "oracle/tns.hpp"

#include "cekirdek/utf8.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"

namespace tessaravondel_lib::tns {

namespace {

namespace fs = std::filesystem;

// Length of the Unicode White_Space character at i (UTF-8), or 0.
std::size_t bosluk_boyu(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = b(i);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && (b(i + 1) == 0x85 || b(i + 1) == 0xA0)) return 2;
  if (c == 0xE1 && b(i + 1) == 0x9A && b(i + 2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && b(i + 1) == 0x80 && ((b(i + 2) >= 0x80 && b(i + 2) <= 0x8A) || b(i + 2) == 0xA8 || b(i + 2) == 0xA9 || b(i + 2) == 0xAF))
    return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
  if (c == 0xE2 && b(i + 1) == 0x81 && b(i + 2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) return 3;  // U+3000
  return 0;
}

std::string boslugu_at(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (const auto n = bosluk_boyu(s, i)) {
      i += n;
      continue;
    }
    o += s[i++];
  }
  return o;
}

std::string_view kirp(std::string_view s) { return metin_kirp(s); }

std::string buyuk(std::string_view s) {
  std::string o(s);
  std::transform(o.begin(), o.end(), o.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return o;
}

std::optional<std::string> ev_dizini() {
  for (const char* d : {"HOME", "USERPROFILE"})
    if (const char* v = std::getenv(d); v && *v) return std::string(v);
  return std::nullopt;
}

bool dosya_mi(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

Sonuc<std::string> oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return hata(p.string() + " okunamadı: " + std::error_code(errno, std::generic_category()).message());
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) return hata(p.string() + " okunamadı: " + std::error_code(errno, std::generic_category()).message());
  // Names and descriptors are ASCII in practice; bytes that are not UTF-8 would otherwise reach the
  // list as replacement characters and an alias that cannot be typed.
  if (!utf8_gecerli(s.view())) return hata(p.string() + " okunamadı: stream did not contain valid UTF-8");
  return s.str();
}

std::string metin(std::string_view anahtar) {
  return std::string(ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed)));
}

}  // namespace

Sonuc<fs::path> tns_dosyasi_bul(std::optional<std::string_view> yol) {
  if (yol && !kirp(*yol).empty()) {
    std::string t(kirp(*yol));
    if (t.starts_with("~/"))
      if (auto ev = ev_dizini()) t = (fs::path(*ev) / t.substr(2)).string();
    fs::path p(t);
    std::error_code ec;
    if (fs::is_directory(p, ec)) p /= "tnsnames.ora";
    if (dosya_mi(p)) return p;
    return hata(ceviri_bicimle("tns.bulunamadi", {std::string_view(p.string())}));
  }
  std::vector<fs::path> adaylar;
  if (const char* v = std::getenv("TNS_ADMIN"); v && *v) adaylar.push_back(fs::path(v) / "tnsnames.ora");
  if (const char* v = std::getenv("ORACLE_HOME"); v && *v) adaylar.push_back(fs::path(v) / "network/admin/tnsnames.ora");
  if (auto ev = ev_dizini()) {
    adaylar.push_back(fs::path(*ev) / "tnsnames.ora");
    adaylar.push_back(fs::path(*ev) / ".tnsnames.ora");
  }
  for (const auto& a : adaylar)
    if (dosya_mi(a)) return a;
  return hata(metin("tns.aranan-yerlerde-yok"));
}

std::vector<TnsGirdisi> tns_girdileri(std::string_view girdi) {
  // Comments: everything after the first '#' of a line.
  std::string s;
  s.reserve(girdi.size());
  for (std::size_t bas = 0; bas <= girdi.size();) {
    const auto nl = girdi.find('\n', bas);
    std::string_view satir = girdi.substr(bas, nl == std::string_view::npos ? std::string_view::npos : nl - bas);
    if (const auto d = satir.find('#'); d != std::string_view::npos) satir = satir.substr(0, d);
    s.append(satir);
    if (nl == std::string_view::npos) break;
    s += '\n';
    bas = nl + 1;
  }

  std::vector<TnsGirdisi> sonuc;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto k = s.find_first_of("(=", i);
    if (k == std::string::npos) break;
    if (s[k] == '(') {
      i = k + 1;
      continue;
    }
    const std::string_view adlar_kismi(s.data() + i, k - i);
    std::size_t j = k + 1;
    while (j < s.size())
      if (const auto n = bosluk_boyu(s, j)) j += n;
      else break;
    if (j >= s.size()) break;
    if (s[j] != '(') {
      const auto nl = s.find('\n', j);
      i = nl == std::string::npos ? s.size() : nl;
      continue;
    }
    const std::size_t deger_bas = j;
    std::size_t son = s.size();
    for (;;) {
      int derinlik = 0;
      std::size_t m = j;
      for (; m < s.size(); ++m) {
        if (s[m] == '(') ++derinlik;
        else if (s[m] == ')' && --derinlik == 0) break;
      }
      if (m >= s.size()) {  // unbalanced: the rest of the text
        son = s.size();
        break;
      }
      son = m + 1;
      std::size_t sonraki = son;
      while (sonraki < s.size())
        if (const auto n = bosluk_boyu(s, sonraki)) sonraki += n;
        else break;
      if (sonraki < s.size() && s[sonraki] == '(') {
        j = sonraki;  // another group of the same value
        continue;
      }
      break;
    }
    TnsGirdisi g;
    g.tanim = boslugu_at(std::string_view(s).substr(deger_bas, son - deger_bas));
    for (std::size_t b = 0; b <= adlar_kismi.size();) {
      const auto v = adlar_kismi.find(',', b);
      const auto ad = buyuk(kirp(adlar_kismi.substr(b, v == std::string_view::npos ? std::string_view::npos : v - b)));
      if (!ad.empty() && ad != "IFILE") g.adlar.push_back(ad);
      if (v == std::string_view::npos) break;
      b = v + 1;
    }
    if (!g.adlar.empty() && !g.tanim.empty()) sonuc.push_back(std::move(g));
    i = son;
  }
  return sonuc;
}

Sonuc<std::string> tns_takma_ad_coz(std::optional<std::string_view> yol, std::string_view takma_ad) {
  auto dosya = tns_dosyasi_bul(yol);
  if (!dosya) return hata(dosya.error());
  auto icerik = oku(*dosya);
  if (!icerik) return hata(icerik.error());
  const std::string aranan = buyuk(kirp(takma_ad));
  for (auto& g : tns_girdileri(*icerik))
    if (std::find(g.adlar.begin(), g.adlar.end(), aranan) != g.adlar.end()) return std::move(g.tanim);
  return hata(ceviri_bicimle("tns.takma-ad-yok", {takma_ad, std::string_view(dosya->string())}));
}

std::string tns_alanlari(std::string_view tanim) {
  const std::string ust = buyuk(tanim);
  const auto alan = [&](std::string_view anahtar) -> std::optional<std::string> {
    const std::string desen = "(" + std::string(anahtar) + "=";
    const auto p = ust.find(desen);
    if (p == std::string::npos) return std::nullopt;
    const auto bas = p + desen.size();
    const auto son = tanim.find(')', bas);
    return std::string(tanim.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas));
  };
  const auto host = alan("HOST");
  if (!host || host->empty()) return {};
  auto servis = alan("SERVICE_NAME");
  if (!servis) servis = alan("SID");
  return *host + ":" + alan("PORT").value_or("") + "/" + servis.value_or("");
}

Sonuc<Json> tns_takma_adlar(std::optional<std::string_view> yol) {
  auto dosya = tns_dosyasi_bul(yol);
  if (!dosya) return hata(dosya.error());
  auto icerik = oku(*dosya);
  if (!icerik) return hata(icerik.error());
  std::vector<std::pair<std::string, std::string>> satirlar;
  for (const auto& g : tns_girdileri(*icerik)) {
    const std::string ozet = tns_alanlari(g.tanim);
    for (const auto& ad : g.adlar) satirlar.emplace_back(ad, ozet);
  }
  std::stable_sort(satirlar.begin(), satirlar.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json girdiler = Json::array();
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    if (i > 0 && satirlar[i].first == satirlar[i - 1].first) continue;
    girdiler.push_back({{"ad", satirlar[i].first}, {"ozet", satirlar[i].second}});
  }
  return Json{{"dosya", dosya->string()}, {"girdiler", std::move(girdiler)}};
}

}  // namespace tessaravondel_lib::tns
