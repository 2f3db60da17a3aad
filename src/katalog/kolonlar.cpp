#include "katalog/kolonlar.hpp"

#include "katalog/sutun_oku.hpp"
#include "katalog/tanim.hpp"
#include "oracle/baglamli_sorgu.hpp"

namespace tessaravondel_lib::katalog {

namespace {

// The catalogue connection of the name, looked up with the lock held; "indeks yok" without one.
Sonuc<std::shared_ptr<IndeksBaglantisi>> acik_indeks(Indeks& ix, std::string_view baglanti) {
  auto it = ix.baglantilar.find(ad_kirp(baglanti));
  if (it == ix.baglantilar.end()) return hata(std::string(INDEKS_YOK_METNI));
  return it->second;
}

Json sonuc_nesnesi(const TabloKonumu& k, Json kolonlar) {
  return Json{{"owner", k.owner}, {"tablo", k.ad}, {"kolonlar", std::move(kolonlar)}};
}

}  // namespace

std::optional<TabloKonumu> tablo_indekste_ara(sqlite::Baglanti& db, std::optional<std::string_view> owner,
                                              std::string_view ad) {
  auto d = db.hazirla(owner ? TABLO_ARA_SAHIPLI_SQL : TABLO_ARA_SQL);
  if (!d || !d->bagla_metin(1, ad)) return std::nullopt;
  if (owner && !d->bagla_metin(2, *owner)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a) return std::nullopt;
  auto o = metin_sutunu(*d, 0);
  auto n = metin_sutunu(*d, 1);
  auto z = metin_sutunu(*d, 2);
  if (!o || !n || !z) return std::nullopt;
  return TabloKonumu{std::move(*o), std::move(*n), std::move(*z)};
}

std::optional<TabloKonumu> tablo_konumu_bul(sqlite::Baglanti& db, std::optional<std::string_view> owner,
                                            std::string_view ad) {
  if (auto k = tablo_indekste_ara(db, owner, ad)) return k;
  if (owner) return TabloKonumu{std::string(*owner), std::string(ad), {}};
  auto d = db.hazirla(TABLO_SINONIMI_SQL);
  if (!d || !d->bagla_metin(1, ad)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a) return std::nullopt;
  auto o = metin_sutunu(*d, 0);
  auto n = metin_sutunu(*d, 1);
  if (!o || !n) return std::nullopt;
  return tablo_indekste_ara(db, std::string_view(*o), *n);
}

std::optional<std::string> kolon_onbellegi_oku(sqlite::Baglanti& db, const TabloKonumu& k) {
  auto d = db.hazirla(KOLON_OKU_SQL);
  if (!d || !d->hepsini_bagla(k.owner, k.ad, k.ddl_zamani)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a) return std::nullopt;
  auto v = metin_sutunu(*d, 0);
  if (!v) return std::nullopt;
  return std::move(*v);
}

Sonuc<void> kolon_onbellegine_yaz(sqlite::Baglanti& db, const TabloKonumu& k, std::string_view veri) {
  auto d = db.hazirla(KOLON_YAZ_SQL);
  if (!d) return hata(std::move(d.error()));
  if (auto b = d->hepsini_bagla(k.owner, k.ad, k.ddl_zamani, veri); !b) return b;
  return d->calistir();
}

Sonuc<Json> kolonlar_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, Indeks& ix,
                            std::string_view baglanti, std::optional<std::string_view> owner, std::string_view tablo) {
  TabloKonumu konum;
  {
    auto kilit = ix.kilit.al();
    if (!kilit) return hata(std::move(kilit.error()));
    auto ib = acik_indeks(ix, baglanti);
    if (!ib) return hata(std::move(ib.error()));
    auto k = tablo_konumu_bul((*ib)->db, owner, tablo);
    if (!k) return Json(nullptr);
    konum = std::move(*k);
  }
  {
    auto kilit = ix.kilit.al();
    if (!kilit) return hata(std::move(kilit.error()));
    auto it = ix.baglantilar.find(ad_kirp(baglanti));
    if (it != ix.baglantilar.end()) {
      if (auto veri = kolon_onbellegi_oku(it->second->db, konum)) {
        Json kolonlar = Json::parse(*veri, nullptr, false);
        if (kolonlar.is_discarded()) kolonlar = Json::array();
        return sonuc_nesnesi(konum, std::move(kolonlar));
      }
    }
  }
  auto satirlar = baglamli_sorgu(acici, durum, baglanti, KOLONLAR_SQL, konum.owner, konum.ad);
  if (!satirlar) return hata(std::move(satirlar.error()));
  {
    auto kilit = ix.kilit.al();
    if (!kilit) return hata(std::move(kilit.error()));
    auto it = ix.baglantilar.find(ad_kirp(baglanti));
    // A failed write costs only a later refetch.
    if (it != ix.baglantilar.end()) (void)kolon_onbellegine_yaz(it->second->db, konum, satirlar->dump());
  }
  return sonuc_nesnesi(konum, std::move(*satirlar));
}

}  // namespace tessaravondel_lib::katalog
