#include "git/proje_deposu.hpp"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "cekirdek/dosya_yaz.hpp"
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

std::string git_projeleri_metni(const std::vector<GitProje>& liste) { return json_guzel_metni(liste); }

Sonuc<std::vector<GitProje>> git_projeleri_metinden(std::string_view metin) {
  auto r = json_metinden_oku<std::vector<GitProje>>(metin);
  if (!r) return hata(std::string(DOSYA_BOZUK) + r.error());
  return std::move(*r);
}

Sonuc<std::vector<GitProje>> git_projeleri_oku(const VeriDizini& dizin) {
  auto yol = git_projeler_yolu(dizin);
  if (!yol) return hata(yol.error());
  struct stat st {};
  if (::stat(yol->c_str(), &st) != 0) return std::vector<GitProje>{};
  if (static_cast<std::uintmax_t>(st.st_size) > EN_BUYUK_DOSYA)
    return hata(std::error_code(EFBIG, std::generic_category()).message());
  std::ifstream f(*yol, std::ios::binary);
  if (!f) return hata(std::error_code(errno, std::generic_category()).message());
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return hata(std::error_code(EIO, std::generic_category()).message());
  std::string metin = std::move(ss).str();
  if (!utf8_gecerli(metin)) return hata("stream did not contain valid UTF-8");
  return git_projeleri_metinden(metin);
}

Sonuc<void> git_projeleri_yaz(const VeriDizini& dizin, const std::vector<GitProje>& liste) {
  const std::string metin = git_projeleri_metni(liste);
  auto yol = git_projeler_yolu(dizin);
  if (!yol) return hata(yol.error());
  return dosya_yaz_atomik(*yol, metin);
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
