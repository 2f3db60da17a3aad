// The scope of an export over a fixture catalogue of the catalogue's own schema: the type
// mapping with the COMMENT and GRANT rule, system prefixes, LIKE and "re:" filters, the samples'
// cap, picked objects counted once, the owners' counts, and no catalogue made where none was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kapsam.hpp"
#include "katalog/indeks.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;

AdDeseni desen(std::string_view p) {
  auto d = ad_deseni_derle(p);
  EXPECT_TRUE(d) << d.error();
  return d ? *d : AdDeseni{};
}

struct Eslesme {
  const char* desen;
  const char* ad;
  bool eslesir;
};

TEST(AdDeseni, DesenTablosu) {
  const Eslesme tablo[] = {
      {"emp%", "EMPLOYEES", true},   {"emp%", "EMP", true},       {"emp%", "employees", true},
      {"_MP", "EMP", true},          {"_MP", "EMPS", false},      {"a_c", "ABC", true},
      {"a_c", "AC", false},          {"a_c", "ABBC", false},      {"%%", "HER_SEY", true},
      {"%%", "", true},              {"  x ", "X", true},         {"re:^HR_", "hr_employees", true},
      {"re:^dep", "DEPARTMENTS", true}, {"re:^dept", "DEPARTMENTS", false}, {"re:ID", "ORDER_IDX", true}, {"RE:HR", "RE:HR", true},
      {"RE:HR", "HR", false},        {"%_TMP", "A_TMP", true},    {"%_TMP", "_TMP", true}, {"%_TMP", "TMP", false},
      {"straße", "STRASSE", true},   {"%ß", "GROSS", true},       {"%A%B%C", "XAXBXC", true},
      {"%A%B%C", "XAXBX", false},    {"re:_[0-9]+$", "T_12", true}, {"re:_[0-9]+$", "T_12X", false},
  };
  for (const auto& t : tablo) EXPECT_EQ(ad_deseni_eslesir(desen(t.desen), t.ad), t.eslesir) << t.desen << " ~ " << t.ad;
}

TEST(AdDeseni, HatalarVeListe) {
  const auto h = ad_deseni_derle("re:(");
  ASSERT_FALSE(h);
  EXPECT_TRUE(h.error().starts_with("re: ")) << h.error();
  // The first bad piece fails the list; blanks and commas around one piece are that piece.
  EXPECT_FALSE(ad_desenleri_derle("A%, re:[, B%"));
  const auto l = ad_desenleri_derle(" , emp% ,, ");
  ASSERT_TRUE(l);
  ASSERT_EQ(l->size(), 1u);
  EXPECT_TRUE(ad_desenleri_derle("")->empty());
  // A look-around, which the page's expressions accept, is refused by the engine with its text.
  const auto b = ad_deseni_derle("re:(?=A)");
  ASSERT_FALSE(b);
  EXPECT_TRUE(b.error().starts_with("re: ")) << b.error();
}

TEST(AdDeseni, UzunAdlardaDogrusalKalir) {
  // A pattern that would be exponential for a naive backtracker.
  const std::string ad(20000, 'A');
  EXPECT_FALSE(ad_deseni_eslesir(desen("%A%A%A%A%A%A%A%A%B"), ad));
  EXPECT_FALSE(ad_deseni_eslesir(desen("re:(A+)+B"), ad));
}

TEST(KapsamTipAdi, Eslemeler) {
  EXPECT_EQ(kapsam_tip_adi("SCHEDULE"), "JOB");
  EXPECT_EQ(kapsam_tip_adi("PROGRAM"), "JOB");
  EXPECT_EQ(kapsam_tip_adi("DATABASE LINK"), "DB LINK");
  EXPECT_EQ(kapsam_tip_adi("MATERIALIZED VIEW"), "MATERIALIZED VIEW");
  EXPECT_EQ(kapsam_tip_adi("PACKAGE BODY"), "");
  EXPECT_EQ(kapsam_tip_adi("table"), "");
}

class KapsamSayimi : public ::testing::Test {
 protected:
  GeciciEv ev;
  BasliksizUygulama app{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};

  sqlite::Baglanti katalog(std::string_view ad) {
    auto y = katalog::indeks_yolu(app.uygulama(), ad);
    EXPECT_TRUE(y);
    auto db = katalog::indeks_ac(*y);
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  static void obje(sqlite::Baglanti& db, std::string_view owner, std::string_view ad, std::string_view tip,
                   std::string_view durum = "VALID") {
    auto d = db.hazirla("INSERT INTO objects(owner, name, type, status) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->hepsini_bagla(owner, ad, tip, durum));
    ASSERT_TRUE(d->calistir());
  }
  // HR with tables, views, code, jobs, a link and system-named objects; SCOTT with one table.
  sqlite::Baglanti hazir() {
    auto db = katalog("DEV");
    for (auto t : {"EMPLOYEES", "EMP", "EMPS", "DEPARTMENTS", "ORDER_IDX", "SYSTEM_LOG", "DR_LOG", "SYS_C0012345",
                   "BIN$X1==$0", "ISEQ$$_7", "MLOG$_T1", "RUPD$_T1", "DR$IX1$I", "AQ$_Q1", "STRASSE"})
      obje(db, "HR", t, "TABLE");
    obje(db, "HR", "EMP_V", "VIEW");
    obje(db, "HR", "MV1", "MATERIALIZED VIEW");
    obje(db, "HR", "PKG", "PACKAGE", "INVALID");
    obje(db, "HR", "PKG", "PACKAGE BODY", "INVALID");
    obje(db, "HR", "J1", "JOB");
    obje(db, "HR", "S1", "SCHEDULE");
    obje(db, "HR", "P1", "PROGRAM");
    obje(db, "HR", "UZAK", "DATABASE LINK");
    obje(db, "HR", "SEQ1", "SEQUENCE");
    obje(db, "SCOTT", "DEPT", "TABLE");
    return db;
  }
};

struct KapsamDurumu {
  const char* ad;
  const char* kapsam;
  std::uint64_t toplam;
  std::uint64_t invalid;
  const char* gruplar;  // owner/type=count(invalid) joined by " "
  const char* ilk_ornek;
};

std::string gruplar_metni(const SayimSonucu& s) {
  std::string c;
  for (const auto& g : s.gruplar) {
    if (!c.empty()) c += ' ';
    c += g.owner + "/" + g.tip + "=" + std::to_string(g.adet) + "(" + std::to_string(g.invalid) + ")";
  }
  return c;
}

TEST_F(KapsamSayimi, DurumTablosu) {
  auto db = hazir();
  const KapsamDurumu tablo[] = {
      {"yorum_tablo_gorunum", R"({"semalar":["HR"],"tipler":["COMMENT"]})", 17, 0,
       "HR/MATERIALIZED VIEW=1(0) HR/TABLE=15(0) HR/VIEW=1(0)", "HR.MV1.MATERIALIZED VIEW"},
      {"grant_kod_dahil", R"({"semalar":["HR"],"tipler":["GRANT","COMMENT"]})", 19, 1,
       "HR/MATERIALIZED VIEW=1(0) HR/PACKAGE=1(1) HR/SEQUENCE=1(0) HR/TABLE=15(0) HR/VIEW=1(0)", nullptr},
      {"yorum_secili_tek", R"({"semalar":["HR"],"tipler":["COMMENT"],"seciliObjeler":[{"owner":"HR","ad":"EMP","tip":"TABLE"}]})",
       1, 0, "HR/TABLE=1(0)", "HR.EMP.TABLE"},
      {"job_uc_tip", R"({"semalar":["HR"],"tipler":["JOB"]})", 3, 0, "HR/JOB=3(0)", "HR.J1.JOB"},
      {"db_link", R"({"semalar":["HR"],"tipler":["DB LINK"]})", 1, 0, "HR/DB LINK=1(0)", "HR.UZAK.DB LINK"},
      {"kucuk_tip", R"({"semalar":["HR"],"tipler":["table"]})", 0, 0, "", nullptr},
      {"kucuk_sema", R"({"semalar":["hr"],"tipler":["TABLE"]})", 0, 0, "", nullptr},
      {"sistem_haric", R"({"semalar":["HR"],"tipler":["TABLE"],"sistemHaric":true})", 8, 0, "HR/TABLE=8(0)", nullptr},
      {"emp_like", R"({"semalar":["HR"],"tipler":["TABLE","VIEW"],"dahil":"emp%"})", 4, 0, "HR/TABLE=3(0) HR/VIEW=1(0)",
       "HR.EMP.TABLE"},
      {"tek_karakter", R"({"semalar":["HR"],"tipler":["TABLE"],"dahil":" , _MP ,"})", 1, 0, "HR/TABLE=1(0)",
       "HR.EMP.TABLE"},
      {"re_dept", R"({"semalar":["HR","SCOTT"],"tipler":["TABLE"],"dahil":"re:^dep"})", 2, 0,
       "HR/TABLE=1(0) SCOTT/TABLE=1(0)", "HR.DEPARTMENTS.TABLE"},
      {"re_capasiz", R"({"semalar":["HR"],"tipler":["TABLE"],"dahil":"re:ID"})", 1, 0, "HR/TABLE=1(0)",
       "HR.ORDER_IDX.TABLE"},
      {"dahil_haric", R"({"semalar":["HR"],"tipler":["TABLE"],"dahil":"EMP%","haric":"%S"})", 1, 0, "HR/TABLE=1(0)",
       "HR.EMP.TABLE"},
      {"valid_acik", R"({"semalar":["HR"],"tipler":["PACKAGE"],"yalnizValid":true})", 0, 0, "", nullptr},
      {"valid_kapali", R"({"semalar":["HR"],"tipler":["PACKAGE"]})", 1, 1, "HR/PACKAGE=1(1)", "HR.PKG.PACKAGE"},
      {"eszet", R"({"semalar":["HR"],"tipler":["TABLE"],"dahil":"straß%"})", 1, 0, "HR/TABLE=1(0)",
       "HR.STRASSE.TABLE"},
      {"govde_secili",
       R"({"semalar":[],"tipler":[],"seciliObjeler":[{"owner":"HR","ad":"PKG","tip":"PACKAGE BODY"},{"owner":"HR","ad":"PKG","tip":"PACKAGE BODY"}]})",
       1, 0, "HR/=1(0)", "HR.PKG.PACKAGE BODY"},
      {"bos", R"({})", 0, 0, "", nullptr},
  };
  for (const auto& t : tablo) {
    auto k = json_degerden_oku<Kapsam>(Json::parse(t.kapsam));
    ASSERT_TRUE(k) << t.ad << ": " << k.error();
    auto s = kapsam_objeleri(db, *k, ORNEK_SINIRI);
    ASSERT_TRUE(s) << t.ad << ": " << s.error();
    EXPECT_EQ(s->toplam, t.toplam) << t.ad;
    EXPECT_EQ(s->invalid, t.invalid) << t.ad;
    EXPECT_EQ(gruplar_metni(*s), t.gruplar) << t.ad;
    if (t.ilk_ornek) {
      ASSERT_FALSE(s->ornekler.empty()) << t.ad;
      const auto& o = s->ornekler.front();
      EXPECT_EQ(o.owner + "." + o.ad + "." + o.tip, t.ilk_ornek) << t.ad;
    } else if (t.toplam == 0) {
      EXPECT_TRUE(s->ornekler.empty()) << t.ad;
    }
  }
  // A bad expression ends the count with the engine's text; the include error comes first.
  auto k = json_degerden_oku<Kapsam>(Json::parse(R"({"semalar":["HR"],"tipler":["TABLE"],"dahil":"re:(","haric":"re:["})"));
  ASSERT_TRUE(k);
  const auto h = kapsam_objeleri(db, *k, ORNEK_SINIRI);
  ASSERT_FALSE(h);
  EXPECT_TRUE(h.error().starts_with("re: ")) << h.error();
  EXPECT_NE(h.error().find("missing )"), std::string::npos) << h.error();
}

// 301 matches: all counted, 300 kept, in owner, type, name order; a picked object whose row lies
// beyond the samples is counted once, not twice.
TEST_F(KapsamSayimi, OrnekSiniriVeSecilenBirKez) {
  auto db = katalog("DEV");
  ASSERT_TRUE(db.calistir("BEGIN"));
  for (int i = 0; i < 301; ++i) {
    char ad[16];
    std::snprintf(ad, sizeof ad, "T%03d", i);
    obje(db, "HR", ad, "TABLE");
  }
  ASSERT_TRUE(db.calistir("COMMIT"));
  Kapsam k;
  k.semalar = {"HR"};
  k.tipler = {"TABLE"};
  auto s = kapsam_objeleri(db, k, ORNEK_SINIRI);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->toplam, 301u);
  ASSERT_EQ(s->ornekler.size(), 300u);
  EXPECT_EQ(s->ornekler.back().ad, "T299");
  ASSERT_EQ(s->gruplar.size(), 1u);
  EXPECT_EQ(s->gruplar[0].adet, 301u);

  k.seciliObjeler = {{"HR", "T300", "TABLE"}, {"HR", "T000", "TABLE"}, {"HR", "YOK", "TABLE"}};
  s = kapsam_objeleri(db, k, ORNEK_SINIRI);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->toplam, 302u);  // only the one the catalogue does not hold is added
  EXPECT_EQ(s->gruplar[0].adet, 302u);

  // Without a limit every object is kept: the run's plan.
  s = kapsam_objeleri(db, k, std::nullopt);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ornekler.size(), 302u);
  EXPECT_EQ(s->ornekler.back().ad, "YOK");
}

TEST_F(KapsamSayimi, SemaSayilariVeYazim) {
  auto db = hazir();
  obje(db, "ADAM", "A", "TABLE");
  auto l = sema_sayilari(db);
  ASSERT_TRUE(l);
  ASSERT_EQ(l->size(), 3u);
  EXPECT_EQ((*l)[0], (SemaSayisi{"HR", 24}));
  EXPECT_EQ((*l)[1], (SemaSayisi{"ADAM", 1}));  // equal counts by owner
  EXPECT_EQ((*l)[2], (SemaSayisi{"SCOTT", 1}));
  EXPECT_EQ(json_metni(*l), R"([{"owner":"HR","adet":24},{"owner":"ADAM","adet":1},{"owner":"SCOTT","adet":1}])");

  auto bos = katalog("BOS");
  EXPECT_TRUE(sema_sayilari(bos)->empty());

  SayimSonucu s;
  s.toplam = 2;
  s.gruplar = {{"HR", "TABLE", 2, 0}};
  s.ornekler = {{"HR", "A", "TABLE"}, {"HR", "B", "TABLE"}};
  s.sureMs = 3;
  EXPECT_EQ(sayim_sonucu_yaz(s),
            R"({"toplam":2,"invalid":0,"gruplar":[{"owner":"HR","tip":"TABLE","adet":2,"invalid":0}],)"
            R"("ornekler":[{"owner":"HR","ad":"A","tip":"TABLE"},{"owner":"HR","ad":"B","tip":"TABLE"}],"sureMs":3.0})");
}

TEST_F(KapsamSayimi, KatalogYoksaIndeksYokVeDosyaYapilmaz) {
  const auto y = katalog::indeks_yolu(app.uygulama(), "YOK");
  ASSERT_TRUE(y);
  const auto s = export_sayim(app.uygulama(), app.uygulama(), "YOK", Kapsam{});
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "indeks-yok");
  const auto m = export_semalar(app.uygulama(), "YOK");
  ASSERT_FALSE(m);
  EXPECT_EQ(m.error(), "indeks-yok");
  EXPECT_FALSE(std::filesystem::exists(*y));

  (void)hazir();
  Kapsam k;
  k.semalar = {"HR"};
  k.tipler = {"VIEW"};
  const auto v = export_sayim(app.uygulama(), app.uygulama(), "DEV", k);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->toplam, 1u);
}

}  // namespace
}  // namespace tessaravondel_test
