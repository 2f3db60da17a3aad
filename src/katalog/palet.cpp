#include "katalog/palet.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>
#include <sqlite3.h>

#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/sutun_oku.hpp"

namespace tessaravondel_lib::katalog {

namespace {

// Whether some "_"-separated part of the name starts with the word (parts may be empty).
bool parca_basi(std::string_view ad, std::string_view kelime) {
  std::size_t bas = 0;
  while (true) {
    const auto son = ad.find('_', bas);
    const auto parca = ad.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    if (parca.starts_with(kelime)) return true;
    if (son == std::string_view::npos) return false;
    bas = son + 1;
  }
}

// The word's bytes in the name in the same order, matched greedily from the left.
bool sirali_icerir(std::string_view ad, std::string_view kelime) {
  if (ad.empty()) return false;
  std::size_t yer = 0;
  for (char c : kelime) {
    yer = ad.find(c, yer);
    if (yer == std::string_view::npos) return false;
    ++yer;
  }
  return true;
}

Sonuc<std::shared_ptr<PaletGirdisi>> kopya_kur(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix,
                                               const std::string& anahtar) {
  auto ki = indeks_kilitle(dizin, ix, anahtar);
  if (!ki) return hata(std::move(ki.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto d = ki->db().hazirla(PALET_SQL);
  if (!d) return hata(std::move(d.error()));
  if (sqlite3_bind_parameter_count(d->tutamac()) != 0) return hata(std::string("palet sorgusu parametre almaz"));
  auto girdi = std::make_shared<PaletGirdisi>();
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    PaletObjesi o;
    auto id = tamsayi_sutunu(*d, 0);
    if (!id) return hata(std::move(id.error()));
    o.id = *id;
    std::string* metinler[] = {&o.owner, &o.name, &o.type, &o.status};
    for (int i = 0; i < 4; ++i) {
      auto m = metin_sutunu(*d, i + 1);
      if (!m) return hata(std::move(m.error()));
      *metinler[i] = std::move(*m);
    }
    girdi->objeler.push_back(std::move(o));
  }
  girdi->adlari_diz();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(gunluk, "palet_onbellek", ms, fmt::format("kayit={} baglanti={}", girdi->objeler.size(), anahtar));
  return girdi;
}

struct Aday {
  std::int32_t sinif;
  std::size_t sira;  // place in the stored list: ties keep it
  std::string_view ad;
  const PaletObjesi* obje;
};

}  // namespace

namespace {

// The class, when it is not worse than sinir: a full top list never needs the costlier tests
// for classes that could not enter it.
std::optional<std::int32_t> sinif_en_fazla(std::string_view ad, std::span<const std::string> kelimeler,
                                           std::int32_t sinir) {
  if (kelimeler.size() == 1) {
    const std::string_view w = kelimeler.front();
    if (ad.starts_with(w)) return 0;
    if (sinir >= 1 && parca_basi(ad, w)) return 1;
    if (sinir >= 3 && sirali_icerir(ad, w)) return 3;
    return std::nullopt;
  }
  if (sinir < 2) return std::nullopt;
  for (const auto& w : kelimeler)
    if (!parca_basi(ad, w)) return std::nullopt;
  return 2;
}

}  // namespace

}  // namespace tessaravondel_lib::katalog

namespace tessaravondel_lib {

void PaletGirdisi::adlari_diz() {
  std::size_t toplam = 0;
  for (const auto& o : objeler) toplam += o.name.size();
  adlar.clear();
  adlar.reserve(toplam);
  ad_yerleri.clear();
  ad_yerleri.reserve(objeler.size());
  for (const auto& o : objeler) {
    ad_yerleri.emplace_back(static_cast<std::uint32_t>(adlar.size()), static_cast<std::uint32_t>(o.name.size()));
    adlar += o.name;
  }
}

}  // namespace tessaravondel_lib

namespace tessaravondel_lib::katalog {

std::optional<std::int32_t> palet_sinifi(std::string_view ad, std::span<const std::string> kelimeler) {
  return sinif_en_fazla(ad, kelimeler, 3);
}

Sonuc<std::vector<PaletSonucu>> palet_ara(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, Palet& pc,
                                          std::optional<std::string_view> baglanti, std::string_view aranan,
                                          std::optional<std::string_view> tip) {
  const std::string anahtar = baglanti ? ad_kirp(*baglanti) : std::string();
  auto kilit = pc.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = pc.girdiler.find(anahtar);
  if (it == pc.girdiler.end()) {
    auto girdi = kopya_kur(dizin, gunluk, ix, anahtar);
    if (!girdi) return hata(std::move(girdi.error()));
    it = pc.girdiler.emplace(anahtar, std::move(*girdi)).first;
  }
  const PaletGirdisi& girdi = *it->second;

  const std::string sorgu = buyuk_harf(metin_kirp(aranan));
  if (sorgu.empty()) return std::vector<PaletSonucu>{};
  std::vector<std::string> kelime_listesi;
  for (auto k : kelimeler(sorgu)) kelime_listesi.emplace_back(k);

  // The stored place as the last key makes the order total, so keeping only the best 50 in a
  // heap gives what a stable sort of every match would.
  const auto once = [](const Aday& a, const Aday& b) {
    if (a.sinif != b.sinif) return a.sinif < b.sinif;
    if (a.ad.size() != b.ad.size()) return a.ad.size() < b.ad.size();
    if (const int c = a.ad.compare(b.ad); c != 0) return c < 0;
    return a.sira < b.sira;
  };
  std::vector<Aday> en_iyi;  // a heap whose front is the worst of the best
  en_iyi.reserve(PALET_SINIRI + 1);
  for (std::size_t i = 0; i < girdi.objeler.size(); ++i) {
    const auto& o = girdi.objeler[i];
    if (tip && o.type != *tip) continue;
    const bool dolu = en_iyi.size() == PALET_SINIRI;
    const auto ad = girdi.ad(i);
    const auto s = sinif_en_fazla(ad, kelime_listesi, dolu ? en_iyi.front().sinif : 3);
    if (!s) continue;
    const Aday a{*s, i, ad, &o};
    if (!dolu) {
      en_iyi.push_back(a);
      std::ranges::push_heap(en_iyi, once);
    } else if (once(a, en_iyi.front())) {
      std::ranges::pop_heap(en_iyi, once);
      en_iyi.back() = a;
      std::ranges::push_heap(en_iyi, once);
    }
  }
  std::ranges::sort_heap(en_iyi, once);
  std::vector<PaletSonucu> sonuc;
  sonuc.reserve(en_iyi.size());
  for (const auto& a : en_iyi) sonuc.push_back({a.obje->id, a.obje->owner, a.obje->type, a.obje->name, a.obje->status, a.sinif});
  return sonuc;
}

}  // namespace tessaravondel_lib::katalog
