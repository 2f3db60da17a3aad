#include "kabuk/kalici.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "kabuk/veri_dizini.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::kalici {

namespace {

// A name from a page is quoted in a refusal only this far.
constexpr std::size_t ALINTI_SINIRI = 64;

std::string_view kisa(std::string_view s) { return s.substr(0, ALINTI_SINIRI); }

// The whole file, read through one descriptor: its size is checked on that descriptor, and no
// more than the bound is read even when the file grows meanwhile.
Sonuc<std::optional<std::string>> dosya_oku(const fs::path& yol) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return hata(ceviri_bicimle("kalici.okunamadi", {yol.string(), std::strerror(errno)}));
  }
  struct Kapat {
    int fd;
    ~Kapat() { ::close(fd); }
  } kapat{fd};
  struct stat bilgi {};
  if (::fstat(fd, &bilgi) != 0) return hata(ceviri_bicimle("kalici.okunamadi", {yol.string(), std::strerror(errno)}));
  if (!S_ISREG(bilgi.st_mode)) return hata(ceviri_bicimle("kalici.okunamadi", {yol.string(), std::strerror(EISDIR)}));
  const auto boyut = static_cast<std::uint64_t>(bilgi.st_size);
  if (boyut > SINIR)
    return hata(ceviri_bicimle("kalici.cok-buyuk", {yol.filename().string(), std::to_string(boyut), std::to_string(SINIR)}));
  std::string icerik(static_cast<std::size_t>(boyut), '\0');
  std::size_t okunan = 0;
  while (okunan < icerik.size()) {
    const ssize_t n = ::read(fd, icerik.data() + okunan, icerik.size() - okunan);
    if (n < 0) {
      if (errno == EINTR) continue;
      return hata(ceviri_bicimle("kalici.okunamadi", {yol.string(), std::strerror(errno)}));
    }
    if (n == 0) break;
    okunan += static_cast<std::size_t>(n);
  }
  icerik.resize(okunan);
  return std::optional<std::string>(std::move(icerik));
}

}  // namespace

Sonuc<fs::path> dosya_yolu(const VeriDizini& dizin, std::string_view ad) {
  bool bilinen = false;
  for (const auto a : ADLAR) bilinen = bilinen || a == ad;
  if (!bilinen) return hata(ceviri_bicimle("kalici.ad-yok", {kisa(ad)}));
  auto veri = veri_dizini(dizin);
  if (!veri) return hata(std::move(veri.error()));
  return *veri / (std::string(ad) + ".json");
}

Sonuc<std::string> kalici_metni(std::string_view ad, const Json& deger) {
  // The tab list is an array, the drafts an object keyed by draft; the page never sends other.
  const bool dizi = ad == ADLAR[0];
  if (dizi ? !deger.is_array() : !deger.is_object())
    return hata(ceviri_bicimle(dizi ? "kalici.dizi-degil" : "kalici.nesne-degil", {kisa(ad)}));
  std::string metin;
  json_deger_yaz(metin, deger);
  if (metin.size() > SINIR)
    return hata(ceviri_bicimle("kalici.cok-buyuk", {kisa(ad), std::to_string(metin.size()), std::to_string(SINIR)}));
  return metin;
}

void KaliciDurum::yaz(const fs::path& yol, std::string icerik, Bitti bitti, const Calistirici& calistir) {
  auto deger = std::make_shared<const std::string>(std::move(icerik));
  {
    std::lock_guard k(kilit_);
    Dosya& d = dosyalar_[yol];
    if (!d.sirada) d.sirada.emplace();
    d.sirada->icerik = std::move(deger);
    d.sirada->bitenler.push_back(std::move(bitti));
    if (d.calisiyor) return;
    d.calisiyor = true;
  }
  try {
    calistir([this, yol] { dongu(yol); });
  } catch (...) {
    // No thread to be had: the value is written here rather than left unwritten.
    dongu(yol);
  }
}

void KaliciDurum::dongu(const fs::path& yol) {
  for (;;) {
    Yazim y;
    {
      std::lock_guard k(kilit_);
      Dosya& d = dosyalar_[yol];
      d.yaziliyor.reset();
      if (!d.sirada) {
        d.calisiyor = false;
        bitti_.notify_all();
        return;
      }
      y = std::move(*d.sirada);
      d.sirada.reset();
      d.yaziliyor = y.icerik;
    }
    std::error_code ec;
    fs::create_directories(yol.parent_path(), ec);
    const Sonuc<void> r = dosya_yaz_atomik(yol, *y.icerik);
    for (auto& b : y.bitenler) {
      try {
        if (b) b(r);
      } catch (...) {
        // An answer that cannot be sent does not stop the writes behind it.
      }
    }
  }
}

Sonuc<std::optional<std::string>> KaliciDurum::oku(const fs::path& yol) {
  {
    std::lock_guard k(kilit_);
    if (auto it = dosyalar_.find(yol); it != dosyalar_.end()) {
      if (it->second.sirada) return std::optional<std::string>(*it->second.sirada->icerik);
      if (it->second.yaziliyor) return std::optional<std::string>(*it->second.yaziliyor);
    }
  }
  return dosya_oku(yol);
}

bool KaliciDurum::bosalt(std::chrono::milliseconds sure) {
  std::unique_lock k(kilit_);
  return bitti_.wait_for(k, sure, [&] {
    for (const auto& [yol, d] : dosyalar_)
      if (d.calisiyor) return false;
    return true;
  });
}

void kalici_bosalt(KaliciDurum& durum) { (void)durum.bosalt(std::chrono::seconds(5)); }

}  // namespace tessaravondel_lib::kalici
