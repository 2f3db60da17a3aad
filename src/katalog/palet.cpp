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
  std::size_t i = 0;
  for (char c : ad)
    if (i < kelime.size() && c == kelime[i]) ++i;
  return i == kelime.size();
}

Sonuc<std::shared_ptr<PaletGirdisi>> kopya_kur(const cerceve::Uygulama& app, Indeks& ix, const std::string& anahtar) {
  auto k = indeks_baglantisi(app, ix, anahtar);
  if (!k) return hata(std::move(k.error()));
  auto kilit = ix.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = ix.baglantilar.find(*k);
  if (it == ix.baglantilar.end()) return hata(std::string(INDEKS_YOK));
  const auto bas = std::chrono::steady_clock::now();
  auto d = it->second->db.hazirla(PALET_SQL);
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
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(app, "palet_onbellek", ms, fmt::format("kayit={} baglanti={}", girdi->objeler.size(), anahtar));
  return girdi;
}

struct Aday {
  std::int32_t sinif;
  std::size_t sira;  // place in the stored list: ties keep it
  const PaletObjesi* obje;
};

}  // namespace

std::optional<std::int32_t> palet_sinifi(std::string_view ad, std::span<const std::string> kelimeler) {
  if (kelimeler.size() == 1) {
    const std::string_view w = kelimeler.front();
    if (ad.starts_with(w)) return 0;
    if (parca_basi(ad, w)) return 1;
    if (sirali_icerir(ad, w)) return 3;
    return std::nullopt;
  }
  for (const auto& w : kelimeler)
    if (!parca_basi(ad, w)) return std::nullopt;
  return 2;
}

Sonuc<std::vector<PaletSonucu>> palet_ara(const cerceve::Uygulama& app, Indeks& ix, Palet& pc,
                                          std::optional<std::string_view> baglanti, std::string_view aranan,
                                          std::optional<std::string_view> tip) {
  const std::string anahtar = baglanti ? ad_kirp(*baglanti) : std::string();
  auto kilit = pc.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = pc.girdiler.find(anahtar);
  if (it == pc.girdiler.end()) {
    auto girdi = kopya_kur(app, ix, anahtar);
    if (!girdi) return hata(std::move(girdi.error()));
    it = pc.girdiler.emplace(anahtar, std::move(*girdi)).first;
  }
  const PaletGirdisi& girdi = *it->second;

  const std::string sorgu = buyuk_harf(metin_kirp(aranan));
  if (sorgu.empty()) return std::vector<PaletSonucu>{};
  std::vector<std::string> kelime_listesi;
  for (auto k : kelimeler(sorgu)) kelime_listesi.emplace_back(k);

  std::vector<Aday> adaylar;
  for (std::size_t i = 0; i < girdi.objeler.size(); ++i) {
    const auto& o = girdi.objeler[i];
    if (tip && o.type != *tip) continue;
    if (auto s = palet_sinifi(o.name, kelime_listesi)) adaylar.push_back({*s, i, &o});
  }
  // The stored place as the last key makes the order total, so a partial sort gives what a
  // stable sort of every match would.
  const auto once = [](const Aday& a, const Aday& b) {
    if (a.sinif != b.sinif) return a.sinif < b.sinif;
    if (a.obje->name.size() != b.obje->name.size()) return a.obje->name.size() < b.obje->name.size();
    if (const int c = a.obje->name.compare(b.obje->name); c != 0) return c < 0;
    return a.sira < b.sira;
  };
  const auto n = std::min(adaylar.size(), PALET_SINIRI);
  std::partial_sort(adaylar.begin(), adaylar.begin() + static_cast<std::ptrdiff_t>(n), adaylar.end(), once);
  std::vector<PaletSonucu> sonuc;
  sonuc.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& o = *adaylar[i].obje;
    sonuc.push_back({o.id, o.owner, o.type, o.name, o.status, adaylar[i].sinif});
  }
  return sonuc;
}

}  // namespace tessaravondel_lib::katalog
