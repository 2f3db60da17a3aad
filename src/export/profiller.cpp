#include "export/profiller.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "cekirdek/dosya_yaz.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_lib::export_ {

namespace {

enum class Okuma { yok, bozuk, iyi };

Okuma dosyayi_oku(const std::filesystem::path& yol, std::vector<Profil>& liste) {
  std::error_code ec;
  const bool var = std::filesystem::exists(yol, ec);
  if (ec) return Okuma::bozuk;
  if (!var) return Okuma::yok;
  const auto boyut = std::filesystem::file_size(yol, ec);
  if (ec || boyut > PROFIL_DOSYASI_SINIRI) return Okuma::bozuk;
  std::ifstream f(yol, std::ios::binary);
  if (!f) return Okuma::bozuk;
  std::ostringstream s;
  s << f.rdbuf();
  if (!f && !f.eof()) return Okuma::bozuk;
  auto r = json_metinden_oku<std::vector<Profil>>(s.str());
  if (!r) return Okuma::bozuk;
  liste = std::move(*r);
  return Okuma::iyi;
}

std::string sistem_hatasi(int e) { return std::strerror(e); }

Sonuc<void> tam_yaz(int fd, std::string_view icerik) {
  while (!icerik.empty()) {
    const auto n = ::write(fd, icerik.data(), icerik.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return hata(sistem_hatasi(errno));
    }
    icerik.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

std::string yerel_zaman(const char* bicim) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[64];
  const auto n = std::strftime(b, sizeof b, bicim, &tm);
  return std::string(b, n);
}

Sonuc<std::filesystem::path> profil_dosyasi_yolu(const VeriDizini& dizin) {
  auto yol = veri_dizini(dizin);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  if (!std::filesystem::exists(*yol, ec)) {
    std::filesystem::create_directories(*yol, ec);
    if (ec) return hata(ec.message());
  }
  return *yol / PROFIL_DOSYASI;
}

std::vector<Profil> profilleri_oku(const std::filesystem::path& yol) {
  std::vector<Profil> l;
  if (dosyayi_oku(yol, l) != Okuma::iyi) l.clear();
  return l;
}

std::string profiller_yaz(const std::vector<Profil>& liste) { return json_guzel_metni(liste); }

Sonuc<void> profilleri_yaz(const std::filesystem::path& yol, const std::vector<Profil>& liste) {
  std::vector<Profil> eski;
  if (dosyayi_oku(yol, eski) == Okuma::bozuk) {
    auto kenar = yol;
    kenar += ".bozuk-" + yerel_zaman("%Y%m%d-%H%M%S");
    std::error_code ec;
    std::filesystem::rename(yol, kenar, ec);
    if (ec) return hata(ec.message());
  }
  auto gecici = yol;
  gecici += ".part";
  const auto metin = profiller_yaz(liste);
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return hata(sistem_hatasi(errno));
  auto y = tam_yaz(fd, metin);
  if (y && ::fsync(fd) != 0) y = hata(sistem_hatasi(errno));
  if (::close(fd) != 0 && y) y = hata(sistem_hatasi(errno));
  if (!y) {
    std::error_code ec;
    std::filesystem::remove(gecici, ec);
    return y;
  }
  std::error_code ec;
  std::filesystem::rename(gecici, yol, ec);
  if (ec) return hata(ec.message());
  (void)dizini_esle(yol.parent_path());
  return {};
}

Sonuc<std::vector<Profil>> export_profiller(const VeriDizini& dizin) {
  auto yol = profil_dosyasi_yolu(dizin);
  if (!yol) return hata(std::move(yol.error()));
  return profilleri_oku(*yol);
}

Sonuc<std::vector<Profil>> export_profil_kaydet(const VeriDizini& dizin, Profil profil, std::string_view simdi) {
  auto yol = profil_dosyasi_yolu(dizin);
  if (!yol) return hata(std::move(yol.error()));
  profil.ad = katalog::ad_kirp(profil.ad);
  if (profil.ad.empty()) return hata(std::string(PROFIL_ADI_BOS));
  if (profil.sonKullanim.empty()) profil.sonKullanim = std::string(simdi);
  auto liste = profilleri_oku(*yol);
  std::erase_if(liste, [&](const Profil& p) { return p.ad == profil.ad; });
  liste.push_back(std::move(profil));
  std::ranges::stable_sort(liste, {}, &Profil::ad);
  if (auto y = profilleri_yaz(*yol, liste); !y) return hata(std::move(y.error()));
  return liste;
}

Sonuc<std::vector<Profil>> export_profil_sil(const VeriDizini& dizin, std::string_view ad) {
  auto yol = profil_dosyasi_yolu(dizin);
  if (!yol) return hata(std::move(yol.error()));
  if (ad.starts_with("__son")) return hata(std::string(OTOMATIK_PROFIL_SILINEMEZ));
  auto liste = profilleri_oku(*yol);
  std::erase_if(liste, [&](const Profil& p) { return p.ad == ad; });
  if (auto y = profilleri_yaz(*yol, liste); !y) return hata(std::move(y.error()));
  return liste;
}

}  // namespace tessaravondel_lib::export_
