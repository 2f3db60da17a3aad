#include "hata_raporu/rapor_parcalari.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <unicode/uchar.h>

#include <array>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "cekirdek/maskeleme.hpp"
#include "cekirdek/taban64.hpp"
#include "cerceve/guncelleyici.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_lib {

namespace fs = std::filesystem;

namespace {

std::string guzel_json(const Json& deger) {
  std::string c;
  JsonGuzelYazici y(c);
  json_guzel_deger_yaz(y, deger);
  return c;
}


std::string_view kirp(std::string_view s) {
  constexpr std::string_view B = " \t\n\r\f\v";
  const auto bas = s.find_first_not_of(B);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(B) - bas + 1);
}

// The scalar value of a well-formed sequence of `n` bytes at s[i].
char32_t kod_noktasi(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  switch (n) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    default: return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
  }
}

bool harf_ya_da_sayi(char32_t c) {
  const auto k = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(k, UCHAR_ALPHABETIC)) return true;
  const auto t = u_charType(k);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

// Nothing but white space in the Unicode sense (a no-break space counts, as in any trim).
bool bosluk_mu(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto d = utf8_dizisi(s, i);
    if (!d.gecerli || !u_isUWhiteSpace(static_cast<UChar32>(kod_noktasi(s, i, d.uzunluk)))) return false;
    i += d.uzunluk;
  }
  return true;
}

}  // namespace

Parca rapor_metin_parcasi(std::string kimlik, std::string ad, std::string_view ham) {
  std::string maskeli = rapor_maskele(ham);
  const auto boyut = static_cast<std::uint64_t>(maskeli.size());
  return Parca{std::move(kimlik), std::move(ad), "metin", std::move(maskeli), boyut};
}

std::string alfanumerik_filtre(std::string_view metin, std::size_t en_cok) {
  std::string s;
  bool yalniz_alt_cizgi = true;
  std::size_t i = 0;
  for (std::size_t n = 0; n < en_cok && i < metin.size(); ++n) {
    const auto d = utf8_dizisi(metin, i);
    if (d.gecerli) {
      const char32_t c = kod_noktasi(metin, i, d.uzunluk);
      if (c == U'-' || harf_ya_da_sayi(c)) {
        s.append(metin.substr(i, d.uzunluk));
        yalniz_alt_cizgi = false;
        i += d.uzunluk;
        continue;
      }
    }
    s += '_';
    i += d.uzunluk;
  }
  if (yalniz_alt_cizgi) return "worksheet";
  return s;
}

std::optional<std::string> log_kuyrugu_oku(const fs::path& yol, std::uint64_t sinir) {
  // Not blocking: a named pipe in the place of a log must not hold the report up; only a regular
  // file is read.
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Kapat {
    int fd;
    ~Kapat() { ::close(fd); }
  } kapat{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto boy = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t bas = boy > sinir ? boy - sinir : 0;
  if (::lseek(fd, static_cast<off_t>(bas), SEEK_SET) < 0) return std::nullopt;
  // Read to the end as it is now, but never more than the bound: a writer appending meanwhile
  // only makes the last line come out cut.
  std::string bayt;
  bayt.resize(static_cast<std::size_t>(boy - bas));
  std::size_t okunan = 0;
  while (okunan < bayt.size()) {
    const auto n = ::read(fd, bayt.data() + okunan, bayt.size() - okunan);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    okunan += static_cast<std::size_t>(n);
  }
  bayt.resize(okunan);
  std::string metin = dosya::utf8_onar(bayt);
  if (boy > sinir) {
    if (const auto lf = metin.find('\n'); lf != std::string::npos) metin.erase(0, lf + 1);
  }
  return metin;
}

std::optional<std::string> ekran_png_coz(std::string_view ekran, std::string* b64) {
  if (const auto k = ekran.find("base64,"); k != std::string_view::npos) ekran.remove_prefix(k + 7);
  const auto metin = kirp(ekran);
  auto bayt = taban64_coz_kati(metin);
  if (!bayt || bayt->size() < 4 || bayt->compare(0, 4, "\x89PNG") != 0) return std::nullopt;
  if (b64) *b64 = std::string(metin);
  return bayt;
}

std::string rfc3339_yerel(std::chrono::system_clock::time_point an) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(an.time_since_epoch()).count();
  auto sn = static_cast<std::time_t>(ns / 1'000'000'000);
  auto kesir = ns % 1'000'000'000;
  if (kesir < 0) {
    kesir += 1'000'000'000;
    --sn;
  }
  std::tm t{};
  localtime_r(&sn, &t);
  std::string s = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                              t.tm_hour, t.tm_min, t.tm_sec);
  if (kesir != 0) {
    if (kesir % 1'000'000 == 0)
      s += fmt::format(".{:03}", kesir / 1'000'000);
    else if (kesir % 1000 == 0)
      s += fmt::format(".{:06}", kesir / 1000);
    else
      s += fmt::format(".{:09}", kesir);
  }
  const long ofset = t.tm_gmtoff;
  const long mutlak = ofset < 0 ? -ofset : ofset;
  s += fmt::format("{}{:02}:{:02}", ofset < 0 ? '-' : '+', mutlak / 3600, (mutlak % 3600) / 60);
  return s;
}

namespace {

// PRETTY_NAME of os-release: one line, the value possibly quoted with shell quoting.
std::string dagitim_adi(const fs::path& os_release) {
  std::ifstream f(os_release);
  std::string satir;
  for (int n = 0; n < 200 && std::getline(f, satir); ++n) {
    if (!satir.starts_with("PRETTY_NAME=")) continue;
    std::string_view d = std::string_view(satir).substr(12);
    if (d.size() >= 2 && (d.front() == '"' || d.front() == '\'') && d.back() == d.front()) {
      d = d.substr(1, d.size() - 2);
      std::string c;
      for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '\\' && i + 1 < d.size()) ++i;
        c += d[i];
      }
      return c.substr(0, 200);
    }
    return std::string(d.substr(0, 200));
  }
  return {};
}

}  // namespace

Json sistem_bilgisi(std::chrono::system_clock::time_point an, const fs::path& os_release) {
  std::string os = dagitim_adi(os_release);
  utsname u{};
  if (::uname(&u) == 0) {
    std::string cekirdek = std::string("Linux ") + u.release;
    os = os.empty() ? cekirdek : os + " (" + cekirdek + ")";
  }
  Json j = Json::object();
  j["mimari"] = std::string(cerceve::mimari_adi());
  j["os_surum"] = std::string(kirp(dosya::utf8_onar(os)));
  j["platform"] = "linux";
  j["surum"] = std::string(SURUM);
  j["zaman"] = rfc3339_yerel(an);
  return j;
}

std::vector<Parca> rapor_parcalarini_topla(const std::optional<fs::path>& log_klasoru, const Json& sistem,
                                           ToplaGirdi girdi) {
  std::vector<Parca> p;
  p.reserve(9 + girdi.worksheetler.size());
  p.push_back(rapor_metin_parcasi("sistem", "sistem.json", guzel_json(sistem)));
  if (girdi.baglanti) p.push_back(rapor_metin_parcasi("baglanti", "baglanti.json", guzel_json(*girdi.baglanti)));
  if (girdi.baglam && !bosluk_mu(*girdi.baglam)) p.push_back(rapor_metin_parcasi("baglam", "hata-baglami.txt", *girdi.baglam));
  std::size_t n = 0;
  for (auto& ws : girdi.worksheetler) {
    ++n;
    const std::string ad = fmt::format("worksheetler/{:02}-{}.sql", n, alfanumerik_filtre(ws.baslik, RAPOR_BASLIK_KOKU));
    std::string ham = "-- " + ws.baslik + " \u00b7 " + ws.baglanti.value_or("-") + "\n";
    ham += ws.icerik;
    ws.icerik.clear();
    p.push_back(rapor_metin_parcasi(fmt::format("ws-{}", n), ad, ham));
  }
  if (!girdi.mesajlar.empty()) {
    const auto& m = girdi.mesajlar;
    const std::size_t bas = m.size() > RAPOR_MESAJ_SINIRI ? m.size() - RAPOR_MESAJ_SINIRI : 0;
    std::string ham;
    for (std::size_t i = bas; i < m.size(); ++i) {
      if (i > bas) ham += '\n';
      ham += m[i];
    }
    p.push_back(rapor_metin_parcasi("mesajlar", "mesajlar.txt", ham));
  }
  if (!girdi.js_hatalari.empty()) {
    std::string ham;
    for (std::size_t i = 0; i < girdi.js_hatalari.size(); ++i) {
      if (i > 0) ham += "\n\n";
      ham += girdi.js_hatalari[i];
    }
    p.push_back(rapor_metin_parcasi("js-hatalari", "js-hatalari.txt", ham));
  }
  if (girdi.arayuz) p.push_back(rapor_metin_parcasi("arayuz", "arayuz.json", guzel_json(*girdi.arayuz)));
  if (log_klasoru) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 2> LOGLAR{
        {{"olcum-log", "olcum.log"}, {"sidecar-log", "sidecar.log"}}};
    for (const auto& [kimlik, dosya] : LOGLAR) {
      auto kuyruk = log_kuyrugu_oku(*log_klasoru / dosya);
      if (!kuyruk || kuyruk->empty()) continue;
      p.push_back(rapor_metin_parcasi(std::string(kimlik), "loglar/" + std::string(dosya), *kuyruk));
    }
  }
  if (girdi.ekran) {
    std::string b64;
    if (auto bayt = ekran_png_coz(*girdi.ekran, &b64)) {
      const auto boyut = static_cast<std::uint64_t>(bayt->size());
      p.push_back(Parca{"ekran", "ekran.png", "png", std::move(b64), boyut});
    }
  }
  return p;
}

}  // namespace tessaravondel_lib
