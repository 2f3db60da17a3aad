#include "export/kosu_gecmisi.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "export/kosu_sonu.hpp"
#include "export/kosu_surucusu.hpp"

namespace tessaravondel_lib::export_ {

namespace fs = std::filesystem;

namespace {

std::string gecerli_metin(std::string s) {
  while (auto i = utf8_hata_konumu(s)) s.replace(*i, 1, "\xEF\xBF\xBD");
  return s;
}

KosuKaydi kayit_olustur(const fs::path& dizin, const KosuGunlugu& g) {
  KosuKaydi k;
  k.dizin = gecerli_metin(dizin.string());
  fs::path son = dizin.filename();
  if (son.empty()) son = dizin.parent_path().filename();
  k.ad = gecerli_metin(son.string());
  k.baglanti = g.baglanti;
  k.baslangic = g.baslangic;
  k.bitis = g.bitis;
  k.toplam = g.toplam;
  k.biten = g.biten.size();
  k.hatali = g.hatalar.size();
  k.ayarVar = g.ayarlar.is_object();
  k.hatalar.assign(g.hatalar.begin(), g.hatalar.begin() + static_cast<std::ptrdiff_t>(std::min(g.hatalar.size(), KAYIT_HATA_SINIRI)));
  std::error_code ec;
  k.boyutBayt = fs::is_directory(dizin, ec) ? klasor_boyutu(dizin) : 0;
  return k;
}

}  // namespace

bool ayni_klasor_mu(const fs::path& a, const fs::path& b) {
  auto parcalar = [](const fs::path& p) {
    std::vector<fs::path> v;
    for (const auto& c : p.lexically_normal())
      if (!c.empty()) v.push_back(c);
    return v;
  };
  return parcalar(a) == parcalar(b);
}

std::vector<fs::path> alt_klasor_yollari(const fs::path& klasor) {
  std::vector<fs::path> r;
  std::error_code ec;
  for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) r.push_back(it->path());
  }
  return r;
}

namespace {

// The bytes of the regular files below an open folder (taken over and closed). One fstatat a
// file, none for the folders the listing types: a run folder holds thousands of files.
std::uint64_t acik_klasor_boyutu(int fd) {
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return 0;
  }
  std::uint64_t toplam = 0;
  while (const dirent* g = ::readdir(d)) {
    const std::string_view ad = g->d_name;
    if (ad == "." || ad == "..") continue;
    unsigned char tur = g->d_type;
    struct stat st {};
    if (tur == DT_UNKNOWN || tur == DT_REG) {
      // A link is counted as what it is, not as what it points to: a loop must not hang the list.
      if (::fstatat(::dirfd(d), g->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      tur = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }
    if (tur == DT_REG) {
      toplam += static_cast<std::uint64_t>(st.st_size);
    } else if (tur == DT_DIR) {
      const int alt = ::openat(::dirfd(d), g->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (alt >= 0) toplam += acik_klasor_boyutu(alt);
    }
  }
  ::closedir(d);
  return toplam;
}

}  // namespace

std::uint64_t klasor_boyutu(const fs::path& klasor) {
  const int fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? 0 : acik_klasor_boyutu(fd);
}

std::optional<std::pair<fs::path, KosuGunlugu>> devam_kosusu_bul(const fs::path& klasor, std::string_view ozet,
                                                                 std::string_view baglanti) {
  std::optional<std::pair<fs::path, KosuGunlugu>> secilen;
  for (const auto& d : alt_klasor_yollari(klasor)) {
    auto g = kosu_gunlugu_oku(d);
    if (!g || g->ayarOzeti != ozet || g->baglanti != baglanti || g->bitis || g->biten.empty()) continue;
    // The latest start among them; equal starts keep the first found.
    if (!secilen || g->baslangic > secilen->second.baslangic) secilen.emplace(d, std::move(*g));
  }
  return secilen;
}

Sonuc<std::vector<KosuKaydi>> export_kosular(std::string_view dizin) {
  const fs::path kok = ev_dizini_ac(dizin);
  std::vector<KosuKaydi> r;
  std::error_code ec;
  if (kok.empty() || !fs::exists(kok, ec)) return r;
  fs::directory_iterator it(kok, ec);
  if (ec) return hata(kok.string() + ": " + ec.message());
  std::vector<fs::path> adaylar;
  for (fs::directory_iterator son; it != son; it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    if (it->is_directory(e2)) adaylar.push_back(it->path());
  }
  adaylar.push_back(kok);
  // Each run's log read and folder measured on a few threads: the sizes take one stat a file,
  // and an output folder keeps many runs of thousands of files.
  std::vector<std::optional<KosuKaydi>> kayitlar(adaylar.size());
  std::atomic<std::size_t> sira{0};
  auto calis = [&] {
    for (std::size_t i; (i = sira.fetch_add(1)) < adaylar.size();)
      if (auto g = kosu_gunlugu_oku(adaylar[i])) kayitlar[i] = kayit_olustur(adaylar[i], *g);
  };
  {
    std::vector<std::jthread> iplikler;
    const std::size_t n = std::min<std::size_t>({8, std::max(1U, std::thread::hardware_concurrency()), adaylar.size()});
    for (std::size_t i = 1; i < n; ++i) {
      try {
        iplikler.emplace_back(calis);
      } catch (const std::system_error&) {
        break;  // the ones started and this one finish the work
      }
    }
    calis();
  }
  for (auto& k : kayitlar)
    if (k) r.push_back(std::move(*k));
  std::stable_sort(r.begin(), r.end(), [](const KosuKaydi& x, const KosuKaydi& y) { return x.baslangic > y.baslangic; });
  return r;
}

Sonuc<void> export_kosu_sil(ExportDurum& durum, std::string_view dizin) {
  const fs::path d = ev_dizini_ac(dizin);
  // Only a folder whose log reads is a run: its log names what the run wrote.
  auto g = kosu_gunlugu_oku(d);
  if (!g) return hata("kosu-degil");
  {
    std::lock_guard k(durum.kilit);
    if (durum.baslatiliyor) return hata("kosu-suruyor");
    if (durum.kosu && !kosu_ozeti_al(*durum.kosu->kosu).bitti && ayni_klasor_mu(durum.kosu->dizin, d))
      return hata("kosu-suruyor");
  }
  return kosu_dosyalarini_sil(d, *g);
}

std::optional<DevamBilgisi> export_devam_bilgisi(std::string_view baglanti, const ExportAyarlari& a) {
  if (!a.cikti.devamEt || bos_metin_mi(a.cikti.dizin)) return std::nullopt;
  const fs::path kok = ev_dizini_ac(a.cikti.dizin);
  auto k = devam_kosusu_bul(kok, ayar_ozeti_hesapla(a), baglanti);
  if (!k) return std::nullopt;
  const auto& g = k->second;
  return DevamBilgisi{gecerli_metin(k->first.string()), g.biten.size(), g.toplam, g.baslangic, g.hatalar.size()};
}

}  // namespace tessaravondel_lib::export_
