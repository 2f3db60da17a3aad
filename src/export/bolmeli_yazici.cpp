#include "export/bolmeli_yazici.hpp"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <cstring>

#include "cekirdek/metin.hpp"
#include "export/bagsiz_dosya.hpp"

namespace tessaravondel_lib::export_ {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t TAMPON = 64 * 1024;

std::string sistem_hatasi() { return std::strerror(errno); }

// The stem and the extension of a file name: the extension follows the last "." unless that is
// the first character.
std::pair<std::string, std::string> kok_uzanti(std::string_view ad) {
  const auto n = ad.rfind('.');
  if (n == std::string_view::npos || n == 0) return {std::string(ad), ""};
  return {std::string(ad.substr(0, n)), std::string(ad.substr(n + 1))};
}

fs::path gecici(const fs::path& yol) {
  fs::path g = yol;
  g += ".part";
  return g;
}

Sonuc<void> parcayi_kapat(BolmeliYazici& y) {
  if (!y.acik_parca) return {};
  fs::path son = std::move(*y.acik_parca);
  y.acik_parca.reset();
  std::FILE* f = y.dosya.release();
  const bool akti = std::fflush(f) == 0;
  const std::string h = akti ? std::string{} : sistem_hatasi();
  const bool kapandi = std::fclose(f) == 0;
  const std::string kh = kapandi ? std::string{} : sistem_hatasi();
  // A part that could not be completed (a full disk shows at the flush) is not left behind.
  std::error_code ec;
  if (!akti || !kapandi) {
    fs::remove(gecici(son), ec);
    return hata(!akti ? h : kh);
  }
  fs::rename(gecici(son), son, ec);
  if (ec) {
    const std::string m = ec.message();
    fs::remove(gecici(son), ec);
    return hata(m);
  }
  y.parcalar.push_back(std::move(son));
  return {};
}

Sonuc<void> sonraki_parcayi_ac(BolmeliYazici& y) {
  if (auto r = parcayi_kapat(y); !r) return r;
  const auto n = y.parca_no + 1;
  fs::path son = y.parca_siniri > 0 ? parca_yolu(y.temel_yol, n) : y.temel_yol;
  const fs::path g = gecici(son);
  std::FILE* f = yazmaya_ac(g);
  if (!f) return hata(g.string() + ": " + sistem_hatasi());
  y.dosya.reset(f);
  y.acik_parca = std::move(son);
  if (!y.tampon) y.tampon = std::make_unique<char[]>(TAMPON);
  std::setvbuf(f, y.tampon.get(), _IOFBF, TAMPON);
  y.parca_no = n;
  y.parca_bayt = 0;
  y.son_cr = false;
  if (y.kodlama == "UTF-8-BOM" && std::fwrite("\xEF\xBB\xBF", 1, 3, f) != 3) return hata(sistem_hatasi());
  return {};
}

Sonuc<void> bayt_yaz(BolmeliYazici& y, std::string_view b) {
  y.parca_bayt += b.size();
  y.toplam_bayt += b.size();
  if (!b.empty() && std::fwrite(b.data(), 1, b.size(), y.dosya.get()) != b.size()) return hata(sistem_hatasi());
  return {};
}

// The end of the first line of `metin` from `bas` on that ends a statement, after its line feed;
// npos when there is none yet. `taranan` moves past the finished lines that end nothing.
std::size_t deyim_sonu(std::string_view metin, std::size_t& taranan) {
  std::size_t bas = taranan;
  while (true) {
    const auto lf = metin.find('\n', bas);
    if (lf == std::string_view::npos) return std::string_view::npos;
    const std::string_view satir = metin.substr(bas, lf - bas);
    const std::string_view kirpik = metin_kirp(satir);
    if (!kirpik.empty()) {
      const std::string_view sagdan = satir.substr(0, static_cast<std::size_t>(kirpik.data() - satir.data()) + kirpik.size());
      if (sagdan.back() == ';' || sagdan == "/") return lf + 1;
    }
    bas = lf + 1;
    taranan = bas;
  }
}

}  // namespace

BolmeliYazici::BolmeliYazici(BolmeliYazici&& o) noexcept : BolmeliYaziciDurumu(std::move(o)) {
  o.acik_parca.reset();
  o.parcalar.clear();
}

BolmeliYazici& BolmeliYazici::operator=(BolmeliYazici&& o) noexcept {
  if (this != &o) {
    yazdiklarini_sil();
    BolmeliYaziciDurumu::operator=(std::move(o));
    o.acik_parca.reset();
    o.parcalar.clear();
  }
  return *this;
}

BolmeliYazici::~BolmeliYazici() { yazdiklarini_sil(); }

void BolmeliYazici::yazdiklarini_sil() noexcept {
  std::error_code ec;
  if (acik_parca) {
    dosya.reset();
    fs::remove(gecici(*acik_parca), ec);
    acik_parca.reset();
  }
  for (const auto& p : parcalar) fs::remove(p, ec);
  parcalar.clear();
}

void BolmeliYaziciDurumu::DosyaKapat::operator()(std::FILE* f) const noexcept {
  if (f) std::fclose(f);
}
void BolmeliYaziciDurumu::DonusturucuKapat::operator()(UConverter* c) const noexcept {
  if (c) ucnv_close(c);
}

fs::path parca_yolu(const fs::path& yol, std::uint32_t n) {
  auto [kok, uzanti] = kok_uzanti(yol.filename().string());
  std::string no = std::to_string(n);
  if (no.size() < 3) no.insert(0, 3 - no.size(), '0');
  std::string ad = kok + "_" + no;
  if (!uzanti.empty()) ad += "." + uzanti;
  return yol.parent_path() / ad;
}

bool numarali_ad_mi(std::string_view ad, std::string_view verilen) {
  std::string_view kok = verilen, uzanti;
  if (const auto n = verilen.rfind('.'); n != std::string_view::npos) {
    kok = verilen.substr(0, n);
    uzanti = verilen.substr(n + 1);
  }
  if (!ad.starts_with(kok) || ad.size() < kok.size() + 1 || ad[kok.size()] != '_') return false;
  std::string_view kalan = ad.substr(kok.size() + 1);
  // The extension follows a "." even when the given name has none: "data" → "data_001.".
  const std::string son = "." + std::string(uzanti);
  if (!kalan.ends_with(son)) return false;
  kalan.remove_suffix(son.size());
  if (kalan.size() < 3) return false;
  for (char c : kalan)
    if (c < '0' || c > '9') return false;
  return kalan.size() == 3 || kalan[0] != '0';
}

std::string metni_kodla(BolmeliYazici& y, std::string_view metin) {
  std::string satir_sonlu;
  std::string_view m = metin;
  if (y.crlf) {
    satir_sonlu.reserve(metin.size() + metin.size() / 16);
    bool cr = y.son_cr;
    for (char c : metin) {
      if (c == '\n' && !cr) satir_sonlu += '\r';
      satir_sonlu += c;
      cr = c == '\r';
    }
    m = satir_sonlu;
  }
  if (!m.empty()) y.son_cr = m.back() == '\r';
  if (!y.donusturucu) return std::string(m);
  // UTF-8 → UTF-16 → the code page; a character it lacks becomes the substitution "?".
  UErrorCode e = U_ZERO_ERROR;
  int32_t u16 = 0;
  u_strFromUTF8WithSub(nullptr, 0, &u16, m.data(), static_cast<int32_t>(m.size()), 0xFFFD, nullptr, &e);
  e = U_ZERO_ERROR;
  std::u16string ara(static_cast<std::size_t>(u16), u'\0');
  u_strFromUTF8WithSub(ara.data(), u16, &u16, m.data(), static_cast<int32_t>(m.size()), 0xFFFD, nullptr, &e);
  if (U_FAILURE(e)) return std::string(m.size(), '?');
  std::string sonuc(static_cast<std::size_t>(u16) + 1, '\0');
  e = U_ZERO_ERROR;
  const auto n = ucnv_fromUChars(y.donusturucu.get(), sonuc.data(), static_cast<int32_t>(sonuc.size()), ara.data(), u16, &e);
  if (U_FAILURE(e) && e != U_STRING_NOT_TERMINATED_WARNING) return std::string(static_cast<std::size_t>(u16), '?');
  sonuc.resize(static_cast<std::size_t>(n));
  return sonuc;
}

Sonuc<BolmeliYazici> bolmeli_yazici_ac(const fs::path& yol, const CiktiAyar& cikti, bool bolunebilir) {
  std::error_code ec;
  if (yol.has_parent_path()) {
    fs::create_directories(yol.parent_path(), ec);
    if (ec) return hata(ec.message());
  }
  BolmeliYazici y;
  y.temel_yol = yol;
  y.kodlama = cikti.kodlama;
  y.crlf = cikti.satirSonu == "CRLF";
  y.parca_siniri = bolunebilir ? cikti.bolmeMb * 1048576ULL : 0;
  const char* sayfa = cikti.kodlama == "Windows-1254" ? "windows-1254"
                      : cikti.kodlama == "ISO-8859-9" ? "ISO-8859-9"
                                                      : nullptr;
  if (sayfa) {
    UErrorCode e = U_ZERO_ERROR;
    y.donusturucu.reset(ucnv_open(sayfa, &e));
    if (U_FAILURE(e) || !y.donusturucu) return hata(std::string(sayfa) + ": " + u_errorName(e));
    e = U_ZERO_ERROR;
    ucnv_setSubstChars(y.donusturucu.get(), "?", 1, &e);
  }
  return y;
}

Sonuc<void> bolmeli_yaz(BolmeliYazici& y, std::string_view metin) {
  if (!y.acik_parca)
    if (auto r = sonraki_parcayi_ac(y); !r) return r;
  if (y.parca_siniri == 0) return bayt_yaz(y, metni_kodla(y, metin));
  y.bekleyen.append(metin);
  std::size_t alinan = 0;
  Sonuc<void> sonuc;
  while (true) {
    std::string_view kalan = std::string_view(y.bekleyen).substr(alinan);
    std::size_t taranan = y.taranan - alinan;
    const auto son = deyim_sonu(kalan, taranan);
    y.taranan = alinan + taranan;
    if (son == std::string_view::npos) break;
    const std::string kodlu = metni_kodla(y, kalan.substr(0, son));
    alinan += son;
    y.taranan = alinan;
    if (y.parca_bayt > 0 && y.parca_bayt + kodlu.size() > y.parca_siniri)
      if (auto r = sonraki_parcayi_ac(y); !r) {
        sonuc = r;
        break;
      }
    if (auto r = bayt_yaz(y, kodlu); !r) {
      sonuc = r;
      break;
    }
  }
  y.bekleyen.erase(0, alinan);
  y.taranan -= std::min(y.taranan, alinan);
  return sonuc;
}

Sonuc<BolmeliSonuc> bolmeli_bitir(BolmeliYazici y) {
  if (y.parca_no == 0)
    if (auto r = sonraki_parcayi_ac(y); !r) return hata(std::move(r.error()));
  if (!y.bekleyen.empty()) {
    if (!y.acik_parca)
      if (auto r = sonraki_parcayi_ac(y); !r) return hata(std::move(r.error()));
    const std::string kodlu = metni_kodla(y, y.bekleyen);
    y.bekleyen.clear();
    if (auto r = bayt_yaz(y, kodlu); !r) return hata(std::move(r.error()));
  }
  if (auto r = parcayi_kapat(y); !r) return hata(std::move(r.error()));
  if (y.parcalar.size() == 1 && y.parcalar[0] != y.temel_yol) {
    std::error_code ec;
    fs::rename(y.parcalar[0], y.temel_yol, ec);
    if (ec) return hata(ec.message());
    y.parcalar[0] = y.temel_yol;
  }
  // Complete: the parts are the caller's now, and the writer leaves them when it goes.
  BolmeliSonuc r{std::move(y.parcalar), y.toplam_bayt};
  y.parcalar.clear();
  return r;
}

void bolmeli_birak(BolmeliYazici y) { y.yazdiklarini_sil(); }

}  // namespace tessaravondel_lib::export_
