#include "export/kosu_gecmisi.hpp"

#include <algorithm>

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

std::uint64_t klasor_boyutu(const fs::path& klasor) {
  std::uint64_t toplam = 0;
  std::error_code ec;
  for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
    std::error_code e2;
    const auto d = it->symlink_status(e2);
    if (e2) continue;
    // A link is counted as what it is, not as what it points to: a loop must not hang the list.
    if (fs::is_directory(d)) {
      toplam += klasor_boyutu(it->path());
      continue;
    }
    if (!fs::is_regular_file(d)) continue;
    const auto n = it->file_size(e2);
    if (!e2) toplam += n;
  }
  return toplam;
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
  for (const auto& a : adaylar)
    if (auto g = kosu_gunlugu_oku(a)) r.push_back(kayit_olustur(a, *g));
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
