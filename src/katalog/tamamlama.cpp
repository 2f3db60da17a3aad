#include "katalog/tamamlama.hpp"

#include "katalog/arama_metni.hpp"
#include "katalog/sutun_oku.hpp"

namespace tessaravondel_lib::katalog {

std::optional<std::string> onek_ust_siniri(std::string_view onek) {
  std::string s(onek);
  while (!s.empty()) {
    auto& c = reinterpret_cast<unsigned char&>(s.back());
    if (c != 0xFF) {
      ++c;
      return s;
    }
    s.pop_back();
  }
  return std::nullopt;
}

Sonuc<std::vector<PaletSonucu>> tamamlama_ara(const cerceve::Uygulama& app, Indeks& ix,
                                              std::optional<std::string_view> baglanti, std::string_view onek,
                                              std::optional<std::string_view> owner) {
  const std::string aranan = buyuk_harf(onek);
  std::vector<PaletSonucu> sonuc;
  if (aranan.empty() || aranan.find_first_not_of(" \t\r\n") == std::string::npos) return sonuc;
  auto ki = indeks_kilitle(app, ix, baglanti);
  if (!ki) return hata(std::move(ki.error()));
  auto d = ki->db().hazirla(TAMAMLAMA_SQL);
  if (!d) return hata(std::move(d.error()));
  // UTF-8 never holds a 0xFF byte, so an upper-cased text always has a bound above it.
  const auto ust = onek_ust_siniri(aranan);
  if (!ust) return sonuc;
  Sonuc<void> b = d->bagla_metin(1, aranan);
  if (b) b = d->bagla_metin(2, *ust);
  if (b) b = owner ? d->bagla_metin(3, *owner) : d->bagla_null(3);
  if (b) b = d->bagla_tamsayi(4, TAMAMLAMA_SINIRI);
  if (!b) return hata(std::move(b.error()));
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    PaletSonucu s;
    auto id = tamsayi_sutunu(*d, 0);
    if (!id) return hata(std::move(id.error()));
    s.id = *id;
    std::string* metinler[] = {&s.owner, &s.ad, &s.tip, &s.durum};
    for (int i = 0; i < 4; ++i) {
      auto m = metin_sutunu(*d, i + 1);
      if (!m) return hata(std::move(m.error()));
      *metinler[i] = std::move(*m);
    }
    sonuc.push_back(std::move(s));
  }
  return sonuc;
}

}  // namespace tessaravondel_lib::katalog
