#include "git/proje_deposu.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <system_error>

#include <fmt/format.h>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "git/depo.hpp"
#include "git/git.hpp"
#include "git/metinler.hpp"
#include "git/obje_dosyasi.hpp"
#include "katalog/indeks.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {

// Far beyond any real project list (20,000 tracked objects are some 7 MB); a file larger than
// this is not read into memory.
constexpr std::uintmax_t EN_BUYUK_DOSYA = 512ull << 20;

// What the writer gathers before it hands a piece to the disk.
constexpr std::size_t PARCA = 1u << 20;

constexpr std::string_view GOC_TIPLERI[] = {"PROCEDURE", "FUNCTION", "PACKAGE", "PACKAGE BODY", "TRIGGER", "TYPE"};

Sonuc<std::vector<GitTrackedObject>> katalogdan_izlenenler(sqlite::Baglanti& db, const GitProje& p) {
  std::vector<GitTrackedObject> liste;
  if (p.owner_listesi.empty()) return liste;
  std::string sql = "SELECT owner, type, name FROM objects WHERE owner IN (";
  const std::size_t n = p.owner_listesi.size();
  for (std::size_t i = 0; i < n; ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
  sql += ") AND type IN (";
  for (std::size_t i = 0; i < std::size(GOC_TIPLERI); ++i) sql += (i ? ",?" : "?") + std::to_string(n + i + 1);
  sql += ") ORDER BY owner, type, name";
  auto d = db.hazirla(sql);
  if (!d) return hata(d.error());
  int sira = 1;
  for (const auto& o : p.owner_listesi)
    if (auto r = d->bagla_metin(sira++, o); !r) return hata(r.error());
  for (auto t : GOC_TIPLERI)
    if (auto r = d->bagla_metin(sira++, t); !r) return hata(r.error());
  for (;;) {
    auto a = d->adim();
    if (!a) return hata(a.error());
    if (!*a) break;
    GitTrackedObject o;
    o.owner = d->metin(0);
    o.tip = d->metin(1);
    o.ad = d->metin(2);
    auto yol = obje_dosya_yolu(p.klasor_yolu, o.owner, o.tip, o.ad);
    // A catalogue name that cannot be a path keeps the plain join as its text; its file is
    // refused where it would be written.
    o.repo_yolu = yol ? yol->string() : (fs::path(p.klasor_yolu) / o.owner / o.tip / (o.ad + ".sql")).string();
    o.repo_yolu = utf8_gecerli(o.repo_yolu) ? o.repo_yolu : utf8_onarimli(o.repo_yolu);
    liste.push_back(std::move(o));
  }
  return liste;
}

}  // namespace

std::mutex& git_projeler_kilidi() {
  static std::mutex m;
  return m;
}

Sonuc<fs::path> git_projeler_yolu(const VeriDizini& dizin) {
  auto v = veri_dizini(dizin);
  if (!v) return hata(v.error());
  std::error_code ec;
  fs::create_directories(*v, ec);
  if (ec) return hata(ec.message());
  return *v / PROJE_DOSYASI;
}

Sonuc<std::vector<GitProje>> git_projeleri_oku(const VeriDizini& dizin) {
  auto yol = git_projeler_yolu(dizin);
  if (!yol) return hata(yol.error());
  struct stat st {};
  if (::stat(yol->c_str(), &st) != 0) return std::vector<GitProje>{};
  const auto sistem = [](int e) { return hata(std::error_code(e, std::generic_category()).message()); };
  if (static_cast<std::uintmax_t>(st.st_size) > EN_BUYUK_DOSYA) return sistem(EFBIG);
  // Read straight into a text of the file's size: through a string stream the megabytes would be
  // copied as often as its buffer grows, and that was most of a read's time.
  const int fd = ::open(yol->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return sistem(errno);
  std::string metin(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t n = 0;
  for (;;) {
    if (n == metin.size()) {
      // The file grew since the stat: read on, within the same bound.
      if (metin.size() >= EN_BUYUK_DOSYA) {
        ::close(fd);
        return sistem(EFBIG);
      }
      metin.resize(std::min<std::size_t>(EN_BUYUK_DOSYA, metin.size() + (64u << 10)));
    }
    const ssize_t r = ::read(fd, metin.data() + n, metin.size() - n);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const int e = errno;
      ::close(fd);
      return sistem(e);
    }
    if (r == 0) break;
    n += static_cast<std::size_t>(r);
  }
  ::close(fd);
  metin.resize(n);
  if (!utf8_gecerli(metin)) return hata("stream did not contain valid UTF-8");
  return git_projeleri_metinden(metin);
}

Sonuc<void> git_projeleri_yaz(const VeriDizini& dizin, const std::vector<GitProje>& liste) {
  auto yol = git_projeler_yolu(dizin);
  if (!yol) return hata(yol.error());
  // The text goes to the disk while it is made, a project at a time, and the disk is asked to
  // start on each piece at once: when the last piece is written most of the file is on its way,
  // and the sync before the rename waits for the rest only (every poll save rewrites megabytes).
  // The file is as durable as through dosya_yaz_atomik: yerine_koy syncs it before the rename and
  // the folder after it, and until then the old file stands whole.
  const fs::path gecici = gecici_yol(*yol);
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return hata(fmt::format("{}: {}", yol->string(), std::strerror(errno)));
  std::string c;
  c.reserve(PARCA + (PARCA >> 2));
  JsonGuzelYazici y(c);
  off_t yazilan = 0;
  int hata_kodu = 0;
  const auto bosalt = [&] {
    for (std::size_t i = 0; !hata_kodu && i < c.size();) {
      const ssize_t n = ::write(fd, c.data() + i, c.size() - i);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) hata_kodu = errno;
      else i += static_cast<std::size_t>(n);
    }
    if (!hata_kodu && !c.empty()) {
      // Only a start of the writeback: the sync below is what makes the file durable.
      (void)::sync_file_range(fd, yazilan, static_cast<off_t>(c.size()), SYNC_FILE_RANGE_WRITE);
      yazilan += static_cast<off_t>(c.size());
    }
    c.clear();
  };
  y.dizi_ac();
  bool ilk = true;
  for (const auto& p : liste) {
    y.oge_baslat(ilk);
    ilk = false;
    json_guzel_yaz(y, p);
    if (c.size() >= PARCA) bosalt();
  }
  y.dizi_kapat(!ilk);
  bosalt();
  const bool kapandi = ::close(fd) == 0;
  if (!kapandi && !hata_kodu) hata_kodu = errno;
  if (hata_kodu) {
    ::unlink(gecici.c_str());
    return hata(fmt::format("yazılamadı {}: {}", yol->string(), std::strerror(hata_kodu)));
  }
  return yerine_koy(gecici, *yol);
}

Sonuc<GitProje> git_proje_bul(const VeriDizini& dizin, std::string_view ad) {
  auto liste = git_projeleri_oku(dizin);
  if (!liste) return hata(liste.error());
  for (auto& p : *liste)
    if (p.ad == ad) return std::move(p);
  return hata(std::string(PROJE_BULUNAMADI) + std::string(ad));
}

void git_proje_durumu_aktar(GitProje& yeni, const GitProje& eski) {
  yeni.tracked_objects = eski.tracked_objects;
  if (yeni.klasor_yolu == eski.klasor_yolu) {
    yeni.son_bilinen_head_oid = eski.son_bilinen_head_oid;
    return;
  }
  for (auto& o : yeni.tracked_objects) {
    o.son_bilinen_git_hash.reset();
    o.head_hash_farkli.reset();
  }
  yeni.son_bilinen_head_oid.reset();
}

Sonuc<std::vector<GitProje>> git_proje_listesi_kilitli(const VeriDizini& dizin, Indeks& ix) {
  auto liste = git_projeleri_oku(dizin);
  if (!liste) return hata(liste.error());
  bool degisti = false;
  for (auto& p : *liste) {
    if (p.surum >= PROJE_SURUMU) continue;
    auto anahtar = katalog::indeks_baglantisi(dizin, ix, p.baglanti);
    if (!anahtar) return hata(anahtar.error());
    auto kilit = ix.kilit.al();
    if (!kilit) return hata(kilit.error());
    auto it = ix.baglantilar.find(*anahtar);
    if (it == ix.baglantilar.end() || !it->second) return hata(std::string(INDEKS_KAYIP));
    auto yeni = katalogdan_izlenenler(it->second->db, p);
    if (!yeni) return hata(yeni.error());
    p.tracked_objects = std::move(*yeni);
    p.surum = PROJE_SURUMU;
    degisti = true;
  }
  if (degisti)
    if (auto r = git_projeleri_yaz(dizin, *liste); !r) return hata(r.error());
  return liste;
}

Sonuc<std::vector<GitProje>> git_proje_listesi(const VeriDizini& dizin, Indeks& ix) {
  std::lock_guard k(git_projeler_kilidi());
  return git_proje_listesi_kilitli(dizin, ix);
}

Sonuc<GitProje> git_proje_getir(const VeriDizini& dizin, Indeks& ix, std::string_view ad) {
  auto liste = git_proje_listesi(dizin, ix);
  if (!liste) return hata(liste.error());
  for (auto& p : *liste)
    if (p.ad == ad) return std::move(p);
  return hata(std::string(PROJE_BULUNAMADI) + std::string(ad));
}

Sonuc<std::vector<GitProje>> git_proje_sil(const VeriDizini& dizin, GitArkaPlanDurum& arka, std::string_view ad) {
  std::lock_guard k(git_projeler_kilidi());
  auto liste = git_projeleri_oku(dizin);
  if (!liste) return hata(liste.error());
  std::erase_if(*liste, [&](const GitProje& p) { return p.ad == ad; });
  if (auto r = git_projeleri_yaz(dizin, *liste); !r) return hata(r.error());
  poll_durdur(arka, ad);
  return liste;
}

Sonuc<std::vector<GitProje>> git_proje_olustur(const VeriDizini& dizin, GitArkaPlanDurum& arka, GitProje proje,
                                               bool klasor_onay) {
  if (bos_metin_mi(proje.ad) || bos_metin_mi(proje.klasor_yolu)) return hata(std::string(AD_KLASOR_ZORUNLU));
  // A NUL ends the path for the system: the repository would be made in another folder than the
  // one saved.
  if (proje.klasor_yolu.find('\0') != std::string::npos)
    return hata(ceviri_bicimle("gitdosya.yol-gecersiz", {satir_ici_ad(proje.klasor_yolu)}));
  if (proje.remote_url && url_sifreli_mi(*proje.remote_url)) return hata(std::string(URL_SIFRELI));
  if (auto r = git_depo_hazirla(proje.klasor_yolu, klasor_onay); !r) return hata(r.error());
  proje.remote_url = origin_url_oku(proje.klasor_yolu, proje.remote_url);
  if (proje.remote_url && url_sifreli_mi(*proje.remote_url)) return hata(std::string(URL_SIFRELI));
  std::vector<GitProje> liste;
  {
    std::lock_guard k(git_projeler_kilidi());
    auto okunan = git_projeleri_oku(dizin);
    if (!okunan) return hata(okunan.error());
    liste = std::move(*okunan);
    auto it = std::ranges::find_if(liste, [&](const GitProje& p) { return p.ad == proje.ad; });
    if (it != liste.end()) {
      git_proje_durumu_aktar(proje, *it);
      *it = proje;
    } else {
      liste.push_back(proje);
    }
    if (auto r = git_projeleri_yaz(dizin, liste); !r) return hata(r.error());
  }
  // The saved record's poll starts anew with the background synchronisation; what ran with the
  // old settings stops now.
  poll_durdur(arka, proje.ad);
  return liste;
}

}  // namespace tessaravondel_lib::git
