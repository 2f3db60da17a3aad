// The synthetic universe: deterministic in its seed, and every row of the shapes it promises.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "katalog/indeks.hpp"
#include "katalog/sentetik.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;
using json = tessaravondel_lib::Json;

class Sentetik : public BenzetimTesti {
 protected:
  sqlite::Baglanti ac(std::string_view ad) {
    auto y = indeks_yolu(app(), ad);
    EXPECT_TRUE(y);
    auto db = indeks_ac(*y);
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  // Every column of both tables in row order, as one text.
  static std::string dokum(sqlite::Baglanti& db) {
    std::string s;
    for (const char* sql : {"SELECT id, owner, name, type, status, last_ddl_time FROM objects ORDER BY id",
                            "SELECT obj_id, icerik FROM kaynaklar ORDER BY obj_id"}) {
      auto d = db.hazirla(sql);
      while (*d->adim()) {
        for (int i = 0; i < d->sutun_sayisi(); ++i) (s += d->metin(i)) += '\x1f';
        s += '\n';
      }
    }
    return s;
  }
};

TEST_F(Sentetik, AyniTohumAyniTablolar) {
  auto a = ac("A"), b = ac("B"), c = ac("C"), d = ac("D");
  ASSERT_TRUE(sentetik_evren_uret(a, 7, 2000, 8));
  ASSERT_TRUE(sentetik_evren_uret(b, 7, 2000, 8));
  ASSERT_TRUE(sentetik_evren_uret(c, 0, 500, 6));
  ASSERT_TRUE(sentetik_evren_uret(d, Rastgele::SIFIR_YERINE, 500, 6));
  const auto da = dokum(a);
  EXPECT_GT(da.size(), 5u * 50000u);
  EXPECT_EQ(da, dokum(b));
  EXPECT_EQ(dokum(c), dokum(d));
  EXPECT_NE(da, dokum(c));
}

TEST_F(Sentetik, XorshiftAdimlari) {
  // x ^= x>>12; x ^= x<<25; x ^= x>>27 from 1, then the multiplier.
  Rastgele r(1);
  std::uint64_t x = 1;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  EXPECT_EQ(r.cek(), x * 0x2545F4914F6CDD1DULL);
  EXPECT_EQ(x, 33554433u);
}

TEST_F(Sentetik, SifirObjeHicbirSeyYazmaz) {
  auto db = ac("S");
  auto r = sentetik_evren_uret(db, 1, 0, 10);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->kaynakli_paket, 0u);
  EXPECT_EQ(r->dev_paket, 0u);
  EXPECT_EQ(*indeks_obje_sayisi(db), 0);
  EXPECT_FALSE(db.islemde());
}

TEST_F(Sentetik, IkiYuzBinObjeninHepsiKaliba) {
  auto db = ac("B");
  auto r = sentetik_evren_uret(db, 2026, 200000, 12);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->kaynakli_paket, 12u);
  EXPECT_EQ(r->dev_paket, 5u);
  EXPECT_EQ(*indeks_obje_sayisi(db), 200000);

  std::set<std::string> parcalar(AD_PARCALARI.begin(), AD_PARCALARI.end());
  std::set<std::string> ownerlar(DIGER_OWNERLAR.begin(), DIGER_OWNERLAR.end());
  ownerlar.emplace(ANA_OWNER);
  ownerlar.emplace(ESLIK_OWNER);
  ASSERT_EQ(ownerlar.size(), 30u);
  const std::map<std::string, std::string> ekler = {{"PACKAGE", "_API"}, {"TABLE", "_TAB"}, {"VIEW", "_UIV"},
                                                    {"SYNONYM", ""},     {"INDEX", "_IX"},   {"SEQUENCE", "_SEQ"},
                                                    {"FUNCTION", ""},    {"TRIGGER", "_TRG"}};
  const std::regex tarih(R"(202[0-6]-(0[1-9]|1[0-2])-(0[1-9]|1[0-9]|2[0-8]) ([01][0-9]|2[0-3]):[0-5][0-9]:00)");
  std::set<std::string> gorulen_owner;
  auto d = db.hazirla("SELECT owner, name, type, status, last_ddl_time FROM objects");
  std::size_t n = 0;
  while (*d->adim()) {
    ++n;
    const std::string owner(d->metin(0)), ad(d->metin(1)), tip(d->metin(2)), durum(d->metin(3)), ldt(d->metin(4));
    ASSERT_TRUE(ownerlar.contains(owner)) << owner;
    gorulen_owner.insert(owner);
    ASSERT_TRUE(ekler.contains(tip)) << tip;
    const auto& ek = ekler.at(tip);
    ASSERT_TRUE(ad.size() > ek.size() && ad.ends_with(ek)) << ad;
    std::string govde = ad.substr(0, ad.size() - ek.size());
    std::size_t kelime = 0;
    for (std::size_t bas = 0;; ++kelime) {
      const auto son = govde.find('_', bas);
      ASSERT_TRUE(parcalar.contains(govde.substr(bas, son - bas))) << ad;
      if (son == std::string::npos) break;
      bas = son + 1;
    }
    ASSERT_LE(kelime, 2u) << ad;
    ASSERT_TRUE(durum == "VALID" || durum == "INVALID");
    ASSERT_TRUE(std::regex_match(ldt, tarih)) << ldt;
  }
  EXPECT_EQ(n, 200000u);
  EXPECT_EQ(gorulen_owner.size(), 30u);

  auto k = db.hazirla("SELECT k.icerik, o.name, o.type FROM kaynaklar k JOIN objects o ON o.id = k.obj_id ORDER BY k.obj_id");
  std::size_t p = 0;
  while (*k->adim()) {
    const std::string metin(k->metin(0)), ad(k->metin(1));
    EXPECT_EQ(k->metin(2), "PACKAGE");
    const auto satir = static_cast<std::size_t>(std::count(metin.begin(), metin.end(), '\n')) + 1;
    EXPECT_EQ((satir - 3) % 13, 0u) << ad;
    if (p < 5)
      EXPECT_EQ(satir, 50001u) << ad;
    else
      EXPECT_TRUE(satir >= 68 && satir <= 549) << satir;
    EXPECT_TRUE(metin.starts_with("CREATE OR REPLACE PACKAGE BODY " + ad + " IS\n-- " + ad + ": sentetik gövde"));
    EXPECT_TRUE(metin.ends_with("\nEND " + ad + ";"));
    ++p;
  }
  EXPECT_EQ(p, 12u);
}

TEST_F(Sentetik, SayfadanYalnizAyarlaVeSinirlarIcinde) {
  // A catalogue the user already has under the synthetic name: only a build may replace it.
  {
    auto db = ac("");
    ASSERT_TRUE(db.calistir("INSERT INTO objects (owner, name, type) VALUES ('KENDI', 'TABLOM', 'TABLE')"));
  }
  const auto sayi = [&](const char* sql) {
    auto db = ac("");
    auto d = db.hazirla(sql);
    EXPECT_TRUE(d && *d->adim()) << sql;
    return d->tamsayi(0);
  };
  struct Durum {
    const char* ne;
    bool ayarli;
    std::uint64_t obje, kaynakli;
    std::optional<std::string> hata;  // none: built
  } durumlar[] = {
      {"no setting", false, 10, 1, ceviri_bicimle("katalog.sentetik-kapali", {"TSVDL_TEST_SENTETIK_KATALOG"})},
      {"10^12 objects", true, 1'000'000'000'000ULL, 1,
       ceviri_bicimle("katalog.sentetik-sinir", {"1000000", "20000"})},
      {"past the object bound by one", true, SENTETIK_EN_COK_OBJE + 1, 0,
       ceviri_bicimle("katalog.sentetik-sinir", {"1000000", "20000"})},
      {"past the package bound by one", true, 100'000, SENTETIK_EN_COK_KAYNAK + 1,
       ceviri_bicimle("katalog.sentetik-sinir", {"1000000", "20000"})},
      {"more packages than objects", true, 3, 4, ceviri_bicimle("katalog.sentetik-sinir", {"1000000", "20000"})},
      {"within the bounds", true, 50, 2, std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    if (d.ayarli)
      ::setenv(SENTETIK_AYARI, "1", 1);
    else
      ::unsetenv(SENTETIK_AYARI);
    const auto y = komut_yaniti(app(), "indeks_olustur", {{"seed", 3}, {"obje", d.obje}, {"kaynakliPaket", d.kaynakli}});
    ::unsetenv(SENTETIK_AYARI);
    if (d.hata) {
      EXPECT_FALSE(y.basarili);
      EXPECT_EQ(y.govde, json(*d.hata));
      EXPECT_EQ(sayi("SELECT count(*) FROM objects WHERE owner = 'KENDI'"), 1) << "nothing was replaced";
    } else {
      ASSERT_TRUE(y.basarili) << y.govde.dump();
      EXPECT_EQ(sayi("SELECT count(*) FROM objects"), 50);
      EXPECT_EQ(sayi("SELECT count(*) FROM kaynaklar"), 2);
    }
  }
  // Any other setting's value keeps it closed.
  ::setenv(SENTETIK_AYARI, "0", 1);
  EXPECT_FALSE(komut_yaniti(app(), "indeks_olustur", {{"seed", 3}, {"obje", 5}, {"kaynakliPaket", 0}}).basarili);
  ::unsetenv(SENTETIK_AYARI);
}

// indeks_hazirla without a connection builds the 200,000-object synthetic catalogue into an empty
// indeks.db: a page reaches that only with the same setting. A connection's own catalogue is
// prepared as before.
TEST_F(Sentetik, HazirlikSentetikKataloguYalnizAyarlaKurar) {
  ::unsetenv(SENTETIK_AYARI);
  const auto kapali = json(ceviri_bicimle("katalog.sentetik-kapali", {"TSVDL_TEST_SENTETIK_KATALOG"}));
  for (const json& arg : {json::object(), json{{"baglanti", nullptr}}, json{{"baglanti", " \u3000"}}}) {
    SCOPED_TRACE(arg.dump());
    const auto y = komut_yaniti(app(), "indeks_hazirla", arg);
    EXPECT_FALSE(y.basarili);
    EXPECT_EQ(y.govde, kapali);
  }
  auto db = ac("");
  auto d = db.hazirla("SELECT count(*) FROM objects");
  ASSERT_TRUE(d && *d->adim());
  EXPECT_EQ(d->tamsayi(0), 0) << "nothing was built";
  const auto adli = komut_yaniti(app(), "indeks_hazirla", {{"baglanti", "HAZIRLIK"}});
  ASSERT_TRUE(adli.basarili) << adli.govde.dump();
  EXPECT_EQ(adli.govde, json(R"({"obje":0})"));
}

}  // namespace
}  // namespace tessaravondel_test
