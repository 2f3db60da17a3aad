#include "eklentiler/indirme.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "eklentiler/klasor.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;
namespace http = cerceve::http;

namespace {

// The two process-wide registries; the lock order is the running set before the flags.
std::mutex suren_kilidi;
std::set<fs::path> suren_indirmeler;
std::mutex bayrak_kilidi;
std::map<fs::path, std::shared_ptr<std::atomic<bool>>> duraklatma_bayraklari;

std::string errno_metni(int e) { return os_hatasi(std::error_code(e, std::system_category())); }

// What the state file beside a target remembers of its download.
struct IndirmeDurumu {
  std::string adres;
  std::optional<std::string> dogrulayici;  // a strong ETag or a Last-Modified
  std::optional<std::uint64_t> toplam;
  bool tamam = false;
};

constexpr std::uintmax_t DURUM_EN_COK = 64 * 1024;

std::optional<IndirmeDurumu> durum_oku(const fs::path& hedef) {
  const fs::path yol = indirme_durum_yolu(hedef);
  std::error_code e;
  const auto boyut = fs::file_size(yol, e);
  if (e || boyut > DURUM_EN_COK) return std::nullopt;
  auto metin_ = [&]() -> std::optional<std::string> {
    const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string s(static_cast<std::size_t>(boyut), '\0');
    const ssize_t n = ::read(fd, s.data(), s.size());
    ::close(fd);
    if (n < 0) return std::nullopt;
    s.resize(static_cast<std::size_t>(n));
    return s;
  }();
  if (!metin_) return std::nullopt;
  const Json j = Json::parse(*metin_, nullptr, false);
  if (!j.is_object()) {
    // An unreadable state file still says "this download is ours and not finished".
    return IndirmeDurumu{};
  }
  IndirmeDurumu d;
  if (auto a = j.find("adres"); a != j.end() && a->is_string()) d.adres = a->get<std::string>();
  if (auto v = j.find("dogrulayici"); v != j.end() && v->is_string()) d.dogrulayici = v->get<std::string>();
  if (auto t = j.find("toplam"); t != j.end() && t->is_number_unsigned()) d.toplam = t->get<std::uint64_t>();
  if (auto t = j.find("tamam"); t != j.end() && t->is_boolean()) d.tamam = t->get<bool>();
  return d;
}

Sonuc<void> durum_yaz(const fs::path& hedef, const IndirmeDurumu& d) {
  Json j = {{"adres", d.adres},
            {"dogrulayici", d.dogrulayici ? Json(*d.dogrulayici) : Json(nullptr)},
            {"toplam", d.toplam ? Json(*d.toplam) : Json(nullptr)},
            {"tamam", d.tamam}};
  return dosya_yaz_atomik(indirme_durum_yolu(hedef), j.dump());
}

void durum_sil(const fs::path& hedef) {
  std::error_code e;
  fs::remove(indirme_durum_yolu(hedef), e);
}

std::optional<std::uint64_t> u64_oku(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  const auto [son, hata_] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (hata_ != std::errc{} || son != s.data() + s.size()) return std::nullopt;
  return n;
}

bool gorunur_ascii_mi(std::string_view s) {
  for (unsigned char c : s)
    if (!(c == '\t' || (c >= 32 && c <= 126))) return false;
  return true;
}

// The start of "bytes 1000-4999/5000", or none.
std::optional<std::uint64_t> content_range_basi(std::string_view deger) {
  if (!gorunur_ascii_mi(deger) || !deger.starts_with("bytes ")) return std::nullopt;
  deger.remove_prefix(6);
  const auto tire = deger.find('-');
  if (tire == std::string_view::npos) return std::nullopt;
  return u64_oku(deger.substr(0, tire));
}

// The validator If-Range may carry: a strong ETag, else Last-Modified.
std::optional<std::string> dogrulayici(const http::YanitBasi& b) {
  if (auto e = b.baslik("etag"); e && !e->empty() && !e->starts_with("W/")) return std::string(*e);
  if (auto l = b.baslik("last-modified"); l && !l->empty()) return std::string(*l);
  return std::nullopt;
}

class Dosya {
 public:
  Dosya() = default;
  Dosya(const Dosya&) = delete;
  Dosya& operator=(const Dosya&) = delete;
  ~Dosya() { kapat(); }
  int fd = -1;
  void kapat() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The reply's head decides what happens to the file; the body then streams into it.
class Alici final : public http::Alici {
 public:
  enum class Karar : std::uint8_t { Yok, Yaz, Tamam416, BastanBasla, Hata, Duraklat, Buyuk };

  Alici(const fs::path& hedef, const std::string& adres, std::uint64_t ofset, const std::optional<IndirmeDurumu>& durum,
        IlerlemeBaglami& baglam, const std::atomic<bool>& duraklat, std::optional<std::uint64_t> en_cok)
      : hedef_(hedef), adres_(adres), ofset_(ofset), durum_(durum), baglam_(baglam), duraklat_(duraklat), en_cok_(en_cok) {}

  Karar karar = Karar::Yok;
  std::string hata_metni;
  std::uint64_t alinan = 0;
  std::optional<std::uint64_t> beklenen;
  IndirmeDurumu yeni_durum;
  Dosya dosya;

  bool bas(const http::YanitBasi& b) override {
    const long d = b.durum;
    const auto cr = b.baslik("content-range");
    if (d == 206 && ofset_ > 0) {
      const auto toplam = cr ? content_range_toplami(*cr) : std::nullopt;
      if (durum_) {
        const auto bas_ = cr ? content_range_basi(*cr) : std::nullopt;
        if (bas_ != ofset_ || (durum_->toplam && toplam != durum_->toplam)) return dur(Karar::BastanBasla);
      }
      dosya.fd = ::open(hedef_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (dosya.fd < 0) return hata(errno_metni(errno));
      alinan = ofset_;
      beklenen = toplam;
      yeni_durum = {adres_, dogrulayici(b), toplam, false};
      if (durum_ && !yeni_durum.dogrulayici) yeni_durum.dogrulayici = durum_->dogrulayici;
    } else if (d >= 200 && d <= 299) {
      std::error_code e;
      if (hedef_.has_parent_path()) fs::create_directories(hedef_.parent_path(), e);
      if (e) return hata(os_hatasi(e));
      dosya.fd = ::open(hedef_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (dosya.fd < 0) return hata(errno_metni(errno));
      alinan = 0;
      beklenen = b.uzunluk;
      yeni_durum = {adres_, dogrulayici(b), beklenen, false};
    } else if (d == 416 && ofset_ > 0) {
      const auto toplam = cr ? content_range_toplami(*cr) : std::nullopt;
      const bool kayitla_uyar = !durum_ || !durum_->toplam || durum_->toplam == toplam;
      return dur(toplam == ofset_ && kayitla_uyar ? Karar::Tamam416 : Karar::BastanBasla);
    } else {
      return hata(ceviri_bicimle("indirme.http", {TamMetin{std::to_string(d)}}));
    }
    // A file said to be larger than it may be is not begun: nothing of it is written.
    if (en_cok_ && beklenen && *beklenen > *en_cok_) {
      dosya.kapat();
      return dur(Karar::Buyuk);
    }
    // The state file goes down with the first reply, before the first byte, so a cut download
    // is never taken for a finished one.
    if (auto r = durum_yaz(hedef_, yeni_durum); !r)
      return hata(ceviri_bicimle("indirme.diske-yazilamadi", {TamMetin{r.error()}}));
    karar = Karar::Yaz;
    return true;
  }

  bool parca(std::span<const char> veri) override {
    if (duraklat_.load()) return dur(Karar::Duraklat);
    // Whatever the head said, the body is not let grow past the bound.
    if (en_cok_ && veri.size() > *en_cok_ - std::min(alinan, *en_cok_)) return dur(Karar::Buyuk);
    for (std::size_t yazilan = 0; yazilan < veri.size();) {
      const ssize_t n = ::write(dosya.fd, veri.data() + yazilan, veri.size() - yazilan);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string neden = n < 0 ? errno_metni(errno) : "nothing was written";
        return hata(ceviri_bicimle("indirme.diske-yazilamadi", {TamMetin{neden}}));
      }
      yazilan += static_cast<std::size_t>(n);
    }
    alinan += veri.size();
    indirme_ilerleme_bildir(baglam_, alinan, beklenen);
    return true;
  }

 private:
  bool dur(Karar k) {
    karar = k;
    return false;
  }
  bool hata(std::string m) {
    hata_metni = std::move(m);
    return dur(Karar::Hata);
  }

  const fs::path& hedef_;
  const std::string& adres_;
  std::uint64_t ofset_;
  const std::optional<IndirmeDurumu>& durum_;
  IlerlemeBaglami& baglam_;
  const std::atomic<bool>& duraklat_;
  std::optional<std::uint64_t> en_cok_;
};

std::uint64_t disk_boyutu(const fs::path& hedef) {
  std::error_code e;
  const auto n = fs::file_size(hedef, e);
  return e ? 0 : n;
}

}  // namespace

std::optional<std::uint64_t> content_range_toplami(std::string_view deger) {
  if (!gorunur_ascii_mi(deger)) return std::nullopt;
  const auto egik = deger.rfind('/');
  return u64_oku(egik == std::string_view::npos ? deger : deger.substr(egik + 1));
}

fs::path duraklatma_isaret_yolu(const fs::path& hedef) {
  fs::path p = hedef;
  p += ".duraklatildi";
  return p;
}

fs::path indirme_durum_yolu(const fs::path& hedef) {
  fs::path p = hedef;
  p += ".indirme";
  return p;
}

bool indirme_duraklatilmis_mi(const fs::path& hedef) {
  std::error_code e;
  return fs::exists(duraklatma_isaret_yolu(hedef), e);
}

bool indirme_eksik_mi(const fs::path& hedef) {
  auto d = durum_oku(hedef);
  return d && !d->tamam;
}

bool indirme_tamam_mi(const fs::path& hedef) {
  auto d = durum_oku(hedef);
  return d && d->tamam;
}

bool indirme_surdurulebilir_mi(const fs::path& hedef) {
  auto d = durum_oku(hedef);
  return d && !d->tamam && d->toplam && disk_boyutu(hedef) < *d->toplam;
}

bool indirme_suruyor_mu(const fs::path& hedef) {
  std::lock_guard k(suren_kilidi);
  return suren_indirmeler.contains(hedef);
}

bool indirme_duraklat(const fs::path& hedef) {
  std::lock_guard k(bayrak_kilidi);
  auto it = duraklatma_bayraklari.find(hedef);
  if (it == duraklatma_bayraklari.end()) return false;
  it->second->store(true);
  return true;
}

void indirme_ilerleme_bildir(IlerlemeBaglami& baglam, std::uint64_t alinan, std::optional<std::uint64_t> toplam) {
  std::lock_guard k(baglam.kilit);
  const auto simdi = baglam.saat();
  // Strictly more than 200 ms apart: five gaps then span more than a second, so no second (its
  // ends included) holds more than five events. Exactly 200 ms would let a second hold six.
  if (simdi - baglam.son_olay <= std::chrono::milliseconds(200)) return;
  baglam.son_olay = simdi;
  if (!baglam.yay) return;
  try {
    baglam.yay(
        baglam.olay_adi,
        Json{{"ev", "indirme-ilerleme"}, {"alinan", alinan}, {"toplam", toplam ? Json(*toplam) : Json(nullptr)}});
  } catch (...) {
    // a failure to emit changes nothing about the download
  }
}

Sonuc<IndirmeSonucu> dosya_indir(const fs::path& hedef, const std::string& adres, const http::Basliklar& basliklar,
                                 IlerlemeBaglami& baglam, const std::atomic<bool>& duraklat,
                                 const IndirmeAyarlari& ayarlar) {
  // A restart always begins at zero, where neither rule that leads to a restart applies again;
  // the bound only guards against a file that some other writer keeps growing.
  for (int deneme = 0; deneme < 4; ++deneme) {
    std::uint64_t ofset = disk_boyutu(hedef);
    std::optional<IndirmeDurumu> durum = durum_oku(hedef);
    if (ofset > 0 && durum && durum->adres != adres) {
      // Bytes of another address are no start for this one.
      std::error_code e;
      fs::remove(hedef, e);
      if (e) return hata(os_hatasi(e));
      durum_sil(hedef);
      ofset = 0;
      durum.reset();
    }
    if (ofset == 0) durum.reset();

    http::Istek istek;
    istek.adres = adres;
    istek.basliklar = basliklar;
    if (ofset > 0) {
      istek.basliklar.emplace_back("Range", fmt::format("bytes={}-", ofset));
      if (durum && durum->dogrulayici) istek.basliklar.emplace_back("If-Range", *durum->dogrulayici);
    }
    http::Ayarlar ha = ayarlar.http;
    ha.durdur = &duraklat;

    Alici alici(hedef, adres, ofset, durum, baglam, duraklat, ayarlar.en_cok_bayt);
    auto r = http::gonder(istek, alici, ha);
    alici.dosya.kapat();

    switch (alici.karar) {
      case Alici::Karar::Hata: return hata(alici.hata_metni);
      case Alici::Karar::Duraklat: return IndirmeSonucu::Duraklatildi;
      case Alici::Karar::Buyuk: {
        // Bytes past the bound are no part of the file, and what came before them is of a file
        // that cannot be the one wanted.
        std::error_code e;
        fs::remove(hedef, e);
        durum_sil(hedef);
        return hata(ceviri_bicimle("indirme.cok-buyuk", {TamMetin{std::to_string(*ayarlar.en_cok_bayt)}}));
      }
      case Alici::Karar::Tamam416: {
        indirme_ilerleme_bildir(baglam, ofset, ofset);
        IndirmeDurumu d = durum.value_or(IndirmeDurumu{adres, std::nullopt, ofset, true});
        d.toplam = ofset;
        d.tamam = true;
        (void)durum_yaz(hedef, d);
        return IndirmeSonucu::Tamamlandi;
      }
      case Alici::Karar::BastanBasla: {
        std::error_code e;
        fs::remove(hedef, e);
        if (e) return hata(os_hatasi(e));
        durum_sil(hedef);
        continue;
      }
      case Alici::Karar::Yok:
        if (!r) return hata(ceviri_bicimle("indirme.istek-basarisiz", {TamMetin{r.error().metin}}));
        return hata(ceviri_bicimle("indirme.yanit-yok", {}));
      case Alici::Karar::Yaz: break;
    }
    if (!r && !r.error().erken_bitti) {
      if (r.error().asama == http::Asama::Istek)
        return hata(ceviri_bicimle("indirme.istek-basarisiz", {TamMetin{r.error().metin}}));
      return hata(ceviri_bicimle("indirme.akis-koptu", {TamMetin{r.error().metin}}));
    }
    if (r && *r == http::Bitis::Durduruldu) return IndirmeSonucu::Duraklatildi;  // the flag, mid-wait
    // The body ended.
    if (!alici.beklenen) return hata(ceviri_bicimle("indirme.boyut-yok", {}));
    if (*alici.beklenen != alici.alinan)
      return hata(ceviri_bicimle("indirme.eksik", {TamMetin{std::to_string(alici.alinan)}, TamMetin{std::to_string(*alici.beklenen)}}));
    alici.yeni_durum.tamam = true;
    (void)durum_yaz(hedef, alici.yeni_durum);
    return IndirmeSonucu::Tamamlandi;
  }
  return hata(ceviri_bicimle("indirme.dosya-degisti", {}));
}

Sonuc<IndirmeSonucu> indirme_baslat(const fs::path& hedef, const std::string& adres, const http::Basliklar& basliklar,
                                    IlerlemeBaglami& baglam, const IndirmeAyarlari& ayarlar) {
  auto bayrak = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard k(suren_kilidi);
    if (suren_indirmeler.contains(hedef))
      return hata(ceviri_bicimle("indirme.zaten-indiriliyor", {TamMetin{hedef.string()}}));
    {
      std::lock_guard b(bayrak_kilidi);
      duraklatma_bayraklari.insert_or_assign(hedef, bayrak);
    }
    suren_indirmeler.insert(hedef);
  }
  auto sonuc = dosya_indir(hedef, adres, basliklar, baglam, *bayrak, ayarlar);
  {
    std::lock_guard k(suren_kilidi);
    suren_indirmeler.erase(hedef);
  }
  {
    std::lock_guard b(bayrak_kilidi);
    duraklatma_bayraklari.erase(hedef);
  }
  if (sonuc && *sonuc == IndirmeSonucu::Duraklatildi) {
    const int fd = ::open(duraklatma_isaret_yolu(hedef).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  } else if (sonuc) {
    std::error_code e;
    fs::remove(duraklatma_isaret_yolu(hedef), e);
  }
  return sonuc;
}

}  // namespace tessaravondel_lib::eklentiler
