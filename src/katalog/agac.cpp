#include "katalog/agac.hpp"

#include <memory>
#include <utility>

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "katalog/sutun_oku.hpp"

namespace tessaravondel_lib::katalog {

namespace {

// The common frame of every command: look the catalogue up, hold the lock while the one
// statement is prepared, bound and stepped to its end, and collect its rows.
template <class Satir, class Bagla, class Oku>
Sonuc<std::vector<Satir>> sorgula(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti, std::string_view sql,
                                  Bagla&& bagla, Oku&& oku) {
  auto ki = indeks_kilitle(dizin, ix, baglanti);
  if (!ki) return hata(std::move(ki.error()));
  auto d = ki->db().hazirla(sql);
  if (!d) return hata(std::move(d.error()));
  if (auto b = bagla(*d); !b) return hata(std::move(b.error()));
  std::vector<Satir> satirlar;
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    auto s = oku(*d);
    if (!s) return hata(std::move(s.error()));
    satirlar.push_back(std::move(*s));
  }
  return satirlar;
}

Sonuc<void> bagsiz(sqlite::Deyim&) { return {}; }

}  // namespace

std::string agac_objeler_sql(std::size_t favori_sayisi) {
  if (favori_sayisi == 0) return std::string(AGAC_OBJELER_SQL);
  std::string s =
      "SELECT id, name, status FROM objects WHERE owner = ? AND type = ?\n"
      "             ORDER BY CASE WHEN name IN (";
  for (std::size_t i = 0; i < favori_sayisi; ++i) s += i ? ",?" : "?";
  s += ") THEN 1 ELSE 0 END, name, id LIMIT ? OFFSET ?";
  return s;
}

std::string arama_deseni(std::string_view aranan) {
  std::string ust;
  icu::UnicodeString::fromUTF8(icu::StringPiece(aranan.data(), static_cast<int32_t>(aranan.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(ust);
  return "%" + ust + "%";
}

Sonuc<std::vector<OwnerSayisi>> agac_ownerlar(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti) {
  return sorgula<OwnerSayisi>(dizin, ix, baglanti, AGAC_OWNERLAR_SQL, bagsiz, [](const sqlite::Deyim& d) -> Sonuc<OwnerSayisi> {
    auto owner = metin_sutunu(d, 0);
    if (!owner) return hata(std::move(owner.error()));
    auto sayi = tamsayi_sutunu(d, 1);
    if (!sayi) return hata(std::move(sayi.error()));
    return OwnerSayisi{std::move(*owner), *sayi};
  });
}

Sonuc<std::vector<TipSayisi>> agac_tipler(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                          std::string_view owner) {
  return sorgula<TipSayisi>(
      dizin, ix, baglanti, AGAC_TIPLER_SQL, [&](sqlite::Deyim& d) { return d.bagla_metin(1, owner); },
      [](const sqlite::Deyim& d) -> Sonuc<TipSayisi> {
        auto tip = metin_sutunu(d, 0);
        if (!tip) return hata(std::move(tip.error()));
        auto sayi = tamsayi_sutunu(d, 1);
        if (!sayi) return hata(std::move(sayi.error()));
        return TipSayisi{std::move(*tip), *sayi};
      });
}

Sonuc<std::vector<AgacObjesi>> agac_objeler(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                            const SayfaIstegi& istek) {
  const auto sql = agac_objeler_sql(istek.favoriler.size());
  return sorgula<AgacObjesi>(
      dizin, ix, baglanti, sql,
      [&](sqlite::Deyim& d) -> Sonuc<void> {
        int i = 1;
        if (auto r = d.bagla_metin(i++, istek.owner); !r) return r;
        if (auto r = d.bagla_metin(i++, istek.tip); !r) return r;
        if (istek.favoriler.empty()) {
          if (auto r = d.bagla_tamsayi(i++, istek.limit); !r) return r;
          return d.bagla_tamsayi(i, istek.offset);
        }
        for (const auto& f : istek.favoriler)
          if (auto r = d.bagla_metin(i++, f); !r) return r;
        if (auto r = d.bagla_tamsayi(i++, istek.limit); !r) return r;
        return d.bagla_tamsayi(i, istek.offset);
      },
      [](const sqlite::Deyim& d) -> Sonuc<AgacObjesi> {
        auto id = tamsayi_sutunu(d, 0);
        if (!id) return hata(std::move(id.error()));
        auto ad = metin_sutunu(d, 1);
        if (!ad) return hata(std::move(ad.error()));
        auto durum = metin_sutunu(d, 2);
        if (!durum) return hata(std::move(durum.error()));
        return AgacObjesi{*id, std::move(*ad), std::move(*durum)};
      });
}

Sonuc<std::vector<AramaSonucu>> agac_ara(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                         std::string_view aranan) {
  const auto desen = arama_deseni(aranan);
  return sorgula<AramaSonucu>(
      dizin, ix, baglanti, AGAC_ARA_SQL, [&](sqlite::Deyim& d) { return d.bagla_metin(1, desen); },
      [](const sqlite::Deyim& d) -> Sonuc<AramaSonucu> {
        AramaSonucu s;
        auto id = tamsayi_sutunu(d, 0);
        if (!id) return hata(std::move(id.error()));
        s.id = *id;
        std::string* metinler[] = {&s.owner, &s.tip, &s.ad, &s.durum};
        for (int i = 0; i < 4; ++i) {
          auto m = metin_sutunu(d, i + 1);
          if (!m) return hata(std::move(m.error()));
          *metinler[i] = std::move(*m);
        }
        return s;
      });
}

Sonuc<std::int64_t> agac_ara_toplam(const VeriDizini& dizin, Indeks& ix, BaglantiAdi baglanti,
                                    std::string_view aranan) {
  const auto desen = arama_deseni(aranan);
  auto r = sorgula<std::int64_t>(
      dizin, ix, baglanti, AGAC_ARA_TOPLAM_SQL, [&](sqlite::Deyim& d) { return d.bagla_metin(1, desen); },
      [](const sqlite::Deyim& d) { return tamsayi_sutunu(d, 0); });
  if (!r) return hata(std::move(r.error()));
  return r->empty() ? 0 : r->front();
}

}  // namespace tessaravondel_lib::katalog
