// What an export worker sends for object DDL, recorded at the call function: the eleven
// transform blocks for the defaults and their variants (a tablespace mapping adds none), the
// requests of each job kind and what their answers make of the text, a table's statistics as
// the DBMS_STATS call that sets them; whose metadata the session reads; the comments and grants
// dictionary in chunks per owner, from DBA_TAB_PRIVS for another schema, and the statements
// written from it. The answers are the documented ones of the dictionary views and packages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "export/metadata.hpp"
#include "export/sozluk.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;

// The requests sent, and the answers given by a table of the SQL's parts.
struct Kayit {
  std::vector<Json> istekler;  // {"metod", "params"}
  std::function<Sonuc<Json>(const Json& params)> yanit = [](const Json&) { return Sonuc<Json>(Json::object()); };

  IsciOturumu oturum() {
    return {"HR_DB::expOnizle", std::make_shared<const CagriIslevi>([this](std::string_view m, Json p) {
              istekler.push_back({{"metod", m}, {"params", p}});
              if (m != "sorgula") return Sonuc<Json>(Json::object());
              return yanit(p);
            })};
  }
  std::vector<std::string> sqller() const {
    std::vector<std::string> r;
    for (const auto& i : istekler) r.push_back(i["metod"] == "sorgula" ? i["params"]["sql"].get<std::string>() : i["metod"].get<std::string>());
    return r;
  }
};

Sonuc<Json> ddl_satiri(std::string ddl) { return Json{{"satirlar", Json::array({{{"DDL", std::move(ddl)}}})}}; }

std::string blok(const char* ad, bool deger) {
  return std::string("BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'") + ad + "'," +
         (deger ? "TRUE" : "FALSE") + "); END;";
}

TEST(MetaAyarlari, OnBirBlokVeTurleri) {
  struct D {
    const char* ne;
    void (*ayarla)(DdlAyar&);
    std::vector<bool> degerler;  // SQLTERMINATOR … OID
  };
  const D tablo[] = {
      {"defaults", [](DdlAyar&) {}, {true, true, false, true, true, false, false, false, true, true, false}},
      {"no tablespace, no storage", [](DdlAyar& a) { a.tablespace = "yok"; },
       {true, true, false, false, false, false, false, false, true, true, false}},
      {"no tablespace, storage on", [](DdlAyar& a) {
         a.tablespace = "yok";
         a.storage = true;
       },
       {true, true, true, true, false, false, false, false, true, true, false}},
      {"inline constraints, foreign keys inline, no terminator, no schema", [](DdlAyar& a) {
         a.constraintler = "icinde";
         a.fkSona = false;
         a.sonlandirici = "yok";
         a.semaAdi = "yok";
         a.pretty = false;
         a.bolumleme = false;
       },
       {false, false, false, true, true, true, false, true, false, false, false}},
      {"no constraints", [](DdlAyar& a) {
         a.constraintler = "yok";
         a.fkSona = false;
       },
       {true, true, false, true, true, false, false, false, true, true, false}},
  };
  const char* adlar[] = {"SQLTERMINATOR", "PRETTY", "STORAGE", "SEGMENT_ATTRIBUTES", "TABLESPACE", "CONSTRAINTS",
                         "CONSTRAINTS_AS_ALTER", "REF_CONSTRAINTS", "PARTITIONING", "EMIT_SCHEMA", "OID"};
  for (const auto& d : tablo) {
    DdlAyar a;
    d.ayarla(a);
    Kayit k;
    meta_ayarlari_uygula(k.oturum(), a);
    std::vector<std::string> beklenen;
    for (std::size_t i = 0; i < 11; ++i) beklenen.push_back(blok(adlar[i], d.degerler[i]));
    beklenen.push_back("nlsAyarla");
    EXPECT_EQ(k.sqller(), beklenen) << d.ne;
    ASSERT_EQ(k.istekler.size(), 12u);
    EXPECT_EQ(k.istekler[0]["params"]["degiskenler"], Json::object());
    EXPECT_EQ(k.istekler[0]["params"]["maxSatir"], 1);
    EXPECT_EQ(k.istekler[0]["params"]["tampon"], 200);
    EXPECT_EQ(k.istekler[11]["params"],
              (Json{{"ad", "HR_DB::expOnizle"}, {"tarih", "YYYY-MM-DD HH24:MI:SS"}, {"zaman", "YYYY-MM-DD HH24:MI:SS.FF6"}}));
  }
}

TEST(MetaAyarlari, TablespaceEslemesiOturumaGonderilmez) {
  // SET_REMAP_PARAM takes the handle of an ADD_TRANSFORM, never SESSION_TRANSFORM (Oracle answers
  // ORA-31623): the session gets the same eleven blocks, and the mapping is a text rewrite.
  DdlAyar a;
  a.tablespace = "esle";
  a.tablespaceEsleme = "USERS=DATA_TS, TEMP=T2";
  Kayit k;
  meta_ayarlari_uygula(k.oturum(), a);
  ASSERT_EQ(k.istekler.size(), 12u);
  for (const auto& sql : k.sqller()) EXPECT_EQ(sql.find("remap"), std::string::npos) << sql;
  EXPECT_EQ(k.sqller()[4], blok("TABLESPACE", true));
}

TEST(MetaAyarlari, ReddedilenAyarNotOlur) {
  // A database that refuses one parameter (an older release without PARTITIONING, say) and the
  // date formats: the other blocks still go, and each refusal is a note naming the setting.
  Kayit k;
  k.yanit = [](const Json& p) -> Sonuc<Json> {
    if (p["sql"].get<std::string>().find("'PARTITIONING'") != std::string::npos)
      return hata(std::string("ORA-31600: invalid input value PARTITIONING for parameter NAME in function SET_TRANSFORM_PARAM"));
    return Json::object();
  };
  const auto oturum = k.oturum();
  IsciOturumu nls_reddeden{oturum.ad, std::make_shared<const CagriIslevi>([&](std::string_view m, Json p) -> Sonuc<Json> {
                             if (m == "nlsAyarla") return hata(std::string("ORA-01821: date format not recognized"));
                             return (*oturum.cagir)(m, std::move(p));
                           })};
  const auto notlar = meta_ayarlari_uygula(nls_reddeden, DdlAyar{});
  EXPECT_EQ(k.istekler.size(), 11u) << "every transform block was sent";
  EXPECT_EQ(notlar, (std::vector<std::string>{
                        "DDL setting PARTITIONING not applied: ORA-31600: invalid input value PARTITIONING for parameter NAME in "
                        "function SET_TRANSFORM_PARAM",
                        "DDL setting NLS_DATE_FORMAT not applied: ORA-01821: date format not recognized"}));
  Kayit hepsi;
  EXPECT_TRUE(meta_ayarlari_uygula(hepsi.oturum(), DdlAyar{}).empty());
}

TEST(MetadataErisimi, RolVeKullanici) {
  // SESSION_ROLES lists the roles enabled in the session, those granted through another role
  // (SELECT_CATALOG_ROLE through DBA) too; DBMS_METADATA takes SYS and a holder of that role
  // for privileged.
  const struct {
    const char* ne;
    Sonuc<Json> yanit;
    Sonuc<MetadataErisimi> beklenen;
  } tablo[] = {
      {"the role held", Json{{"satirlar", Json::array({{{"KULLANICI", "SYSTEM"}, {"KATALOG", 1}}})}}, MetadataErisimi{"SYSTEM", true}},
      {"the count as its text", Json{{"satirlar", Json::array({{{"KULLANICI", "SYSTEM"}, {"KATALOG", "1"}}})}}, MetadataErisimi{"SYSTEM", true}},
      {"no role", Json{{"satirlar", Json::array({{{"KULLANICI", "SCOTT"}, {"KATALOG", 0}}})}}, MetadataErisimi{"SCOTT", false}},
      {"SYS without the role", Json{{"satirlar", Json::array({{{"KULLANICI", "SYS"}, {"KATALOG", "0"}}})}}, MetadataErisimi{"SYS", true}},
      {"no row", Json{{"satirlar", Json::array()}}, std::unexpected(std::string("ERISIM_SQL: no row"))},
      {"refused", hata("ORA-00942: table or view does not exist"), std::unexpected(std::string("ORA-00942: table or view does not exist"))},
  };
  for (const auto& d : tablo) {
    Kayit k;
    k.yanit = [&](const Json&) { return d.yanit; };
    EXPECT_EQ(metadata_erisimi_oku(k.oturum()), d.beklenen) << d.ne;
    ASSERT_EQ(k.sqller(), std::vector<std::string>{std::string(ERISIM_SQL)}) << d.ne;
  }

  const struct {
    MetadataErisimi e;
    const char* owner;
    const char* tip;
    bool okunur;
  } okunurluk[] = {
      {{"SCOTT", false}, "SCOTT", "TABLE", true},  {{"SCOTT", false}, "HR", "TABLE", false},
      {{"SCOTT", false}, "PUBLIC", "SYNONYM", true}, {{"SCOTT", false}, "PUBLIC", "TABLE", false},
      {{"SYSTEM", true}, "HR", "TABLE", true},     {{"", true}, "HR", "PROCEDURE", true},
      {{"", false}, "HR", "PROCEDURE", true},  // the probe failed: GET_DDL has the word
  };
  for (const auto& d : okunurluk) EXPECT_EQ(d.e.okunur(d.owner, d.tip), d.okunur) << d.e.kullanici << " " << d.owner << "." << d.tip;
}

// A table of answers by the first bind, the type asked.
struct Cevaplar {
  std::map<std::string, Sonuc<Json>> tipler;
  Sonuc<Json> operator()(const Json& p) const {
    const auto& b = p["degiskenler"];
    std::string anahtar = b.contains("t") && b["t"].is_string() ? b["t"].get<std::string>() : "";
    if (p["sql"].get<std::string>().find("all_indexes") != std::string::npos) anahtar = "liste";
    if (b.contains("n") && b["n"].is_string()) anahtar += ":" + b["n"].get<std::string>();
    if (auto it = tipler.find(anahtar); it != tipler.end()) return it->second;
    return hata("ORA-31603: not found " + anahtar);
  }
};

std::string istenen(const Json& i) {
  const auto& b = i["params"]["degiskenler"];
  if (i["params"]["sql"].get<std::string>().find("all_indexes") != std::string::npos)
    return "liste " + b["o"].get<std::string>() + "." + b["t"].get<std::string>() + " k=" + std::to_string(b["k"].get<int>());
  return (i["params"]["sql"].get<std::string>().find("dependent") != std::string::npos ? "bagimli " : "ddl ") +
         b["t"].get<std::string>() + " " + b["o"].get<std::string>() + "." + b["n"].get<std::string>();
}

struct IsDurumu {
  const char* ne;
  KosuIsi is;
  void (*ayarla)(ExportAyarlari&);
  std::map<std::string, Sonuc<Json>> cevap;
  std::vector<std::string> istekler;
  Sonuc<std::string> sonuc;
};

TEST(ObjeDdl, IsTurleri) {
  const Json liste = {{"satirlar", Json::array({{{"OWNER", "SYSTEM"}, {"INDEX_NAME", "EMP_AD_IX"}}, {{"INDEX_NAME", 5}}})}};
  const IsDurumu tablo[] = {
      {"data: nothing", {"HR", "EMP", "TABLE", 13, IsTuru::Veri}, [](ExportAyarlari&) {}, {}, {}, std::string{}},
      {"package: spec, then the body once", {"HR", "PKG", "PACKAGE", 9, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"PACKAGE_SPEC:PKG", ddl_satiri("SPEC")}, {"PACKAGE_BODY:PKG", ddl_satiri("BODY")}},
       {"ddl PACKAGE_SPEC HR.PKG", "ddl PACKAGE_BODY HR.PKG"}, std::string("SPEC\nBODY")},
      {"blank body adds nothing", {"HR", "PKG", "PACKAGE", 9, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"PACKAGE_SPEC:PKG", ddl_satiri("SPEC")}, {"PACKAGE_BODY:PKG", ddl_satiri(" \n")}},
       {"ddl PACKAGE_SPEC HR.PKG", "ddl PACKAGE_BODY HR.PKG"}, std::string("SPEC")},
      {"package body picked: one request", {"HR", "PKG", "PACKAGE BODY", 9, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"PACKAGE_BODY:PKG", ddl_satiri("BODY")}}, {"ddl PACKAGE_BODY HR.PKG"}, std::string("BODY")},
      {"type body failing is left out", {"HR", "T", "TYPE", 2, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"TYPE_SPEC:T", ddl_satiri("TS")}}, {"ddl TYPE_SPEC HR.T", "ddl TYPE_BODY HR.T"}, std::string("TS")},
      {"job and link types", {"HR", "J", "JOB", 11, IsTuru::Ddl}, [](ExportAyarlari&) {}, {{"PROCOBJ:J", ddl_satiri("J")}},
       {"ddl PROCOBJ HR.J"}, std::string("J")},
      {"table: no triggers (ORA-31608), indexes apart", {"HR", "Karisik", "TABLE", 3, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"TABLE:Karisik", ddl_satiri("T")}, {"TRIGGER:Karisik", hata("ORA-31608: specified object of type TRIGGER not found")}},
       {"ddl TABLE HR.Karisik", "bagimli TRIGGER HR.Karisik"}, std::string("T")},
      {"table with indexes inline, one of another owner", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl},
       [](ExportAyarlari& a) { a.ddl.indexler = "icinde"; },
       {{"TABLE:EMP", ddl_satiri("T")}, {"TRIGGER:EMP", ddl_satiri("+TRG")}, {"liste", liste}, {"INDEX:EMP_AD_IX", ddl_satiri("+IX")}},
       {"ddl TABLE HR.EMP", "bagimli TRIGGER HR.EMP", "liste HR.EMP k=1", "ddl INDEX SYSTEM.EMP_AD_IX"}, std::string("T+TRG+IX")},
      {"TRIGGER and INDEX in the scope: neither appended", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl},
       [](ExportAyarlari& a) {
         a.ddl.indexler = "icinde";
         a.kapsam.tipler = {"TABLE", "TRIGGER", "INDEX"};
       },
       {{"TABLE:EMP", ddl_satiri("T")}}, {"ddl TABLE HR.EMP"}, std::string("T")},
      {"a failing trigger request fails the job", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](ExportAyarlari&) {},
       {{"TABLE:EMP", ddl_satiri("T")}, {"TRIGGER:EMP", hata("ORA-00942: table or view does not exist")}},
       {"ddl TABLE HR.EMP", "bagimli TRIGGER HR.EMP"}, std::unexpected(std::string("ORA-00942: table or view does not exist"))},
      {"constraints: the USING INDEX index first", {"HR", "EMP", "TABLE", 4, IsTuru::Constraint}, [](ExportAyarlari&) {},
       {{"CONSTRAINT:EMP", ddl_satiri("A USING INDEX \"HR\".\"EMP_PK_IX\" B USING INDEX PCTFREE 10 C USING INDEX \"X\"")},
        {"INDEX:EMP_PK_IX", ddl_satiri("IX;")}},
       {"bagimli CONSTRAINT HR.EMP", "ddl INDEX HR.EMP_PK_IX"},
       std::string("IX;A USING INDEX \"HR\".\"EMP_PK_IX\" B USING INDEX PCTFREE 10 C USING INDEX \"X\"")},
      {"foreign keys none", {"HR", "EMP", "TABLE", 12, IsTuru::RefConstraint}, [](ExportAyarlari&) {},
       {{"REF_CONSTRAINT:EMP", hata("ORA-31608: specified object of type REF_CONSTRAINT not found")}},
       {"bagimli REF_CONSTRAINT HR.EMP"}, std::string{}},
      {"index job without constraints keeps key indexes", {"HR", "EMP", "TABLE", 5, IsTuru::Index},
       [](ExportAyarlari& a) { a.ddl.constraintler = "yok"; }, {{"liste", Json::object()}}, {"liste HR.EMP k=0"}, std::string{}},
      {"grants only for a view in a TABLE+GRANT scope: nothing sent", {"HR", "V", "VIEW", 6, IsTuru::Ddl},
       [](ExportAyarlari& a) { a.kapsam.tipler = {"TABLE", "GRANT"}; }, {}, {}, std::string("GRANT SELECT ON \"HR\".\"V\" TO \"PUBLIC\";\n")},
  };
  Sozluk s;
  s.yetkiler[Sozluk::anahtar("HR", "V")] = {{"PUBLIC", "SELECT", false}};
  for (const auto& d : tablo) {
    ExportAyarlari a;
    a.ddl.grantlar = false;
    a.ddl.yorumlar = false;
    d.ayarla(a);
    Kayit k;
    k.yanit = Cevaplar{d.cevap};
    std::vector<std::string> notlar;
    auto r = obje_ddl_al(k.oturum(), d.is, a, s, notlar);
    std::vector<std::string> giden;
    for (const auto& i : k.istekler) giden.push_back(istenen(i));
    EXPECT_EQ(giden, d.istekler) << d.ne;
    EXPECT_EQ(r, d.sonuc) << d.ne;
    EXPECT_TRUE(notlar.empty()) << d.ne;
  }
}

// ALL_INDEXES lists another schema's index on the user's table, but DBMS_METADATA shows that
// index only to a session with SELECT_CATALOG_ROLE: without it the index is never asked and the
// job says which one it left out; the table's own indexes are written.
TEST(ObjeDdl, OkunamayanSahibinIndexiNotuyla) {
  const Json liste = {{"satirlar", Json::array({{{"OWNER", "SYSTEM"}, {"INDEX_NAME", "EMP_AD_IX"}}, {{"OWNER", "HR"}, {"INDEX_NAME", "EMP_IX"}}})}};
  const std::map<std::string, Sonuc<Json>> cevap = {{"TABLE:EMP", ddl_satiri("T")}, {"liste", liste},
                                                    {"INDEX:EMP_AD_IX", ddl_satiri("+AD")}, {"INDEX:EMP_IX", ddl_satiri("+IX")}};
  const std::string not_ = "index SYSTEM.EMP_AD_IX not written: HR cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)";
  const struct {
    const char* ne;
    KosuIsi is;
    MetadataErisimi erisim;
    std::vector<std::string> istekler;
    std::string sonuc;
    std::vector<std::string> notlar;
  } tablo[] = {
      {"index job, no catalogue role", {"HR", "EMP", "TABLE", 5, IsTuru::Index}, {"HR", false},
       {"liste HR.EMP k=1", "ddl INDEX HR.EMP_IX"}, "+IX", {not_}},
      {"indexes inline, no catalogue role", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, {"HR", false},
       {"ddl TABLE HR.EMP", "liste HR.EMP k=1", "ddl INDEX HR.EMP_IX"}, "T+IX", {not_}},
      {"index job, the role held", {"HR", "EMP", "TABLE", 5, IsTuru::Index}, {"SYSTEM", true},
       {"liste HR.EMP k=1", "ddl INDEX SYSTEM.EMP_AD_IX", "ddl INDEX HR.EMP_IX"}, "+AD+IX", {}},
      {"index job, access unknown: every owner asked", {"HR", "EMP", "TABLE", 5, IsTuru::Index}, {},
       {"liste HR.EMP k=1", "ddl INDEX SYSTEM.EMP_AD_IX", "ddl INDEX HR.EMP_IX"}, "+AD+IX", {}},
  };
  for (const auto& d : tablo) {
    ExportAyarlari a;
    a.ddl.grantlar = false;
    a.ddl.yorumlar = false;
    a.ddl.triggerlar = false;
    a.ddl.indexler = "icinde";
    Kayit k;
    k.yanit = Cevaplar{cevap};
    auto o = k.oturum();
    o.erisim = d.erisim;
    std::vector<std::string> notlar;
    auto r = obje_ddl_al(o, d.is, a, Sozluk{}, notlar);
    std::vector<std::string> giden;
    for (const auto& i : k.istekler) giden.push_back(istenen(i));
    EXPECT_EQ(giden, d.istekler) << d.ne;
    EXPECT_EQ(r, Sonuc<std::string>(d.sonuc)) << d.ne;
    EXPECT_EQ(notlar, d.notlar) << d.ne;
  }
}

// ALL_TAB_STATISTICS (Database Reference): NUM_ROWS, BLOCKS and AVG_ROW_LEN of the table's own
// row (OBJECT_TYPE 'TABLE', no partition), all NULL until statistics were gathered.
Sonuc<Json> istatistik_satiri(Json num_rows, Json blocks, Json avg_row_len) {
  return Json{{"satirlar", Json::array({{{"NUM_ROWS", std::move(num_rows)}, {"BLOCKS", std::move(blocks)}, {"AVG_ROW_LEN", std::move(avg_row_len)}}})}};
}

TEST(ObjeDdl, IstatistiklerDbmsStatsCagrisiOlarak) {
  const std::string cagri = "BEGIN\n  DBMS_STATS.SET_TABLE_STATS(";
  const struct {
    const char* ne;
    KosuIsi is;
    void (*ayarla)(DdlAyar&);
    Sonuc<Json> yanit;
    std::string ek;     // appended after the table's DDL "T"
    std::string not_;   // the one note, or none
  } tablo[] = {
      {"gathered", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, istatistik_satiri(107, 5, 69),
       "\n" + cagri + "ownname => '\"HR\"', tabname => '\"EMP\"', numrows => 107, numblks => 5, avgrlen => 69);\nEND;\n/\n", ""},
      {"numbers as the driver's texts, a mixed-case name quoted", {"HR", "Karisik", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {},
       istatistik_satiri("0", "0", nullptr),
       "\n" + cagri + "ownname => '\"HR\"', tabname => '\"Karisik\"', numrows => 0, numblks => 0);\nEND;\n/\n", ""},
      {"no schema, no terminators", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar& a) {
         a.semaAdi = "yok";
         a.sonlandirici = "yok";
       },
       istatistik_satiri(1, 1, 1), "\n" + cagri + "tabname => '\"EMP\"', numrows => 1, numblks => 1, avgrlen => 1);\nEND;\n", ""},
      {"a new schema", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar& a) {
         a.semaAdi = "yeniden";
         a.hedefSema = " app ";
       },
       istatistik_satiri(2, 1, 9), "\n" + cagri + "ownname => '\"APP\"', tabname => '\"EMP\"', numrows => 2, numblks => 1, avgrlen => 9);\nEND;\n/\n", ""},
      {"a quote in the name doubled", {"HR", "NOT'LAR", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, istatistik_satiri(3, 1, 20),
       "\n" + cagri + "ownname => '\"HR\"', tabname => '\"NOT''LAR\"', numrows => 3, numblks => 1, avgrlen => 20);\nEND;\n/\n", ""},
      {"never gathered", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, istatistik_satiri(nullptr, nullptr, nullptr), "",
       "no statistics written: the table's statistics were never gathered"},
      {"no row", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, Json{{"satirlar", Json::array()}}, "",
       "no statistics written: the table's statistics were never gathered"},
      {"the view refused", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, hata("ORA-00942: table or view does not exist"), "",
       "statistics not written: ORA-00942: table or view does not exist"},
      {"not a whole number", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](DdlAyar&) {}, istatistik_satiri(5, "1.5", 2), "",
       "statistics not written: BLOCKS: \"1.5\""},
      {"a view has none", {"HR", "V", "VIEW", 6, IsTuru::Ddl}, [](DdlAyar&) {}, istatistik_satiri(1, 1, 1), "", ""},
  };
  for (const auto& d : tablo) {
    ExportAyarlari a;
    a.ddl.grantlar = false;
    a.ddl.yorumlar = false;
    a.ddl.triggerlar = false;
    a.ddl.istatistik = true;
    d.ayarla(a.ddl);
    Kayit k;
    std::vector<Json> istatistik_binds;
    k.yanit = [&](const Json& p) -> Sonuc<Json> {
      if (p["sql"] == std::string(ISTATISTIK_SQL)) {
        istatistik_binds.push_back(p["degiskenler"]);
        return d.yanit;
      }
      return ddl_satiri("T");
    };
    std::vector<std::string> notlar;
    auto r = obje_ddl_al(k.oturum(), d.is, a, Sozluk{}, notlar);
    ASSERT_TRUE(r) << d.ne;
    EXPECT_EQ(*r, "T" + d.ek) << d.ne;
    EXPECT_EQ(notlar, d.not_.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.not_}) << d.ne;
    if (d.is.tip == "TABLE")
      EXPECT_EQ(istatistik_binds, std::vector<Json>{(Json{{"o", d.is.sema}, {"t", d.is.obje}})}) << d.ne;
    else
      EXPECT_TRUE(istatistik_binds.empty()) << d.ne;
  }
  // Off: not asked.
  ExportAyarlari a;
  Kayit k;
  k.yanit = [](const Json&) { return ddl_satiri("T"); };
  std::vector<std::string> notlar;
  (void)obje_ddl_al(k.oturum(), {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, a, Sozluk{}, notlar);
  for (const auto& sql : k.sqller()) EXPECT_NE(sql, std::string(ISTATISTIK_SQL));
}

TEST(ObjeDdl, YorumlarVeGrantlarSirayla) {
  Sozluk s;
  s.tablo_yorumlari[Sozluk::anahtar("HR", "EMP")] = {std::string("it's"), {{"AD", "x"}}};
  s.yetkiler[Sozluk::anahtar("HR", "EMP")] = {{"SCOTT", "SELECT", false}};
  ExportAyarlari a;
  a.ddl.triggerlar = false;
  Kayit k;
  k.yanit = Cevaplar{{{"TABLE:EMP", ddl_satiri("T")}}};
  std::vector<std::string> notlar;
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, a, s, notlar),
            std::string("T\nCOMMENT ON TABLE \"HR\".\"EMP\" IS 'it''s';\nCOMMENT ON COLUMN \"HR\".\"EMP\".\"AD\" IS 'x';\n\n"
                        "GRANT SELECT ON \"HR\".\"EMP\" TO \"SCOTT\";\n"));
  // A synonym never gets grants; no prefix names the object alone.
  a.ddl.semaAdi = "yok";
  k.yanit = Cevaplar{{{"SYNONYM:EMP", ddl_satiri("S")}}};
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "SYNONYM", 8, IsTuru::Ddl}, a, s, notlar), std::string("S"));
  k.yanit = Cevaplar{{{"VIEW:EMP", ddl_satiri("V")}}};
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "VIEW", 6, IsTuru::Ddl}, a, s, notlar),
            std::string("V\nCOMMENT ON TABLE \"EMP\" IS 'it''s';\nCOMMENT ON COLUMN \"EMP\".\"AD\" IS 'x';\n\nGRANT SELECT ON \"EMP\" TO \"SCOTT\";\n"));
}

TEST(Sozluk, YuklemeParcalari) {
  std::vector<std::pair<std::string, std::string>> objeler;
  for (int i = 0; i < 2500; ++i) objeler.emplace_back("HR", "T" + std::to_string(i));
  objeler.emplace_back("APP", "O'NE");
  Kayit k;
  // APP's own objects and HR's seen without the catalogue role: ALL_TAB_PRIVS for both.
  const MetadataErisimi app{"APP", false};
  auto s = sozluk_yukle(k.oturum(), objeler, true, true, app);
  ASSERT_TRUE(s) << s.error();
  ASSERT_EQ(k.istekler.size(), 12u);  // APP once, HR in three chunks; three queries each
  const auto sql = [&](std::size_t i) { return k.istekler[i]["params"]["sql"].get<std::string>(); };
  EXPECT_EQ(k.istekler[0]["params"]["degiskenler"], (Json{{"o", "APP"}}));
  EXPECT_EQ(sql(0), "SELECT table_name, grantee, privilege, grantable FROM all_tab_privs WHERE table_schema = :o AND "
                    "table_name IN ('O''NE') ORDER BY table_name, grantee, privilege");
  EXPECT_EQ(sql(1), "SELECT table_name, comments FROM all_tab_comments WHERE owner = :o AND table_name IN ('O''NE') AND comments IS NOT NULL");
  EXPECT_EQ(sql(2), "SELECT table_name, column_name, comments FROM all_col_comments WHERE owner = :o AND table_name IN "
                    "('O''NE') AND comments IS NOT NULL ORDER BY table_name, column_name");
  EXPECT_EQ(k.istekler[0]["params"]["maxSatir"], 200000);
  EXPECT_EQ(k.istekler[1]["params"]["maxSatir"], 100000);
  const auto adet = [&](std::size_t i) {
    const auto s = sql(i);
    return std::count(s.begin(), s.end(), ',');
  };
  EXPECT_EQ(adet(3), 999 + 5);  // the select list's and the ORDER BY's commas too
  EXPECT_EQ(adet(6), 999 + 5);
  EXPECT_EQ(adet(9), 499 + 5);
  EXPECT_NE(sql(9).find("'T2499'"), std::string::npos);

  Kayit hic;
  EXPECT_TRUE(sozluk_yukle(hic.oturum(), objeler, false, false, app));
  EXPECT_TRUE(hic.istekler.empty());

  // A failing grants query ends the load before the comments are asked.
  Kayit bozuk;
  bozuk.yanit = [](const Json&) { return Sonuc<Json>(hata("ORA-00942: table or view does not exist")); };
  auto b = sozluk_yukle(bozuk.oturum(), {{"HR", "EMP"}}, true, true, MetadataErisimi{"HR", false});
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), "ORA-00942: table or view does not exist");
  EXPECT_EQ(bozuk.istekler.size(), 1u);
}

TEST(Sozluk, YazicilarGrantGruplari) {
  Kayit k;
  k.yanit = [](const Json& p) {
    const auto sql = p["sql"].get<std::string>();
    if (sql.find("all_tab_privs") != std::string::npos)
      return Sonuc<Json>(Json{{"satirlar", Json::array({
                                                {{"TABLE_NAME", "EMP"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "UPDATE"}, {"GRANTABLE", "YES"}},
                                                {{"TABLE_NAME", "EMP"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "NO"}},
                                                {{"TABLE_NAME", "EMP"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "INSERT"}, {"GRANTABLE", "YES"}},
                                                {{"TABLE_NAME", "EMP"}, {"GRANTEE", "PUBLIC"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "NO"}},
                                            })}});
    if (sql.find("all_tab_comments") != std::string::npos)
      return Sonuc<Json>(Json{{"satirlar", Json::array({{{"TABLE_NAME", "Karisik"}, {"COMMENTS", "tablo"}}})}});
    return Sonuc<Json>(Json{{"satirlar", Json::array({{{"TABLE_NAME", "DEPT"}, {"COLUMN_NAME", "AD"}, {"COMMENTS", "ad"}},
                                                      {{"TABLE_NAME", "DEPT"}, {"COLUMN_NAME", 7}}})}});
  };
  auto s = sozluk_yukle(k.oturum(), {{"HR", "EMP"}, {"HR", "Karisik"}, {"HR", "DEPT"}}, true, true, MetadataErisimi{"HR", false});
  ASSERT_TRUE(s);
  EXPECT_EQ(obje_grantlari_yaz(*s, "HR", "EMP", true),
            "GRANT SELECT ON \"HR\".\"EMP\" TO \"PUBLIC\";\nGRANT SELECT ON \"HR\".\"EMP\" TO \"SCOTT\";\n"
            "GRANT UPDATE, INSERT ON \"HR\".\"EMP\" TO \"SCOTT\" WITH GRANT OPTION;\n");
  EXPECT_EQ(obje_yorumlari_yaz(*s, "HR", "Karisik", true), "COMMENT ON TABLE \"HR\".\"Karisik\" IS 'tablo';\n");
  EXPECT_EQ(obje_yorumlari_yaz(*s, "HR", "KARISIK", true), "");
  EXPECT_EQ(obje_yorumlari_yaz(*s, "HR", "DEPT", false),
            "COMMENT ON COLUMN \"DEPT\".\"AD\" IS 'ad';\nCOMMENT ON COLUMN \"DEPT\".\"\" IS '';\n");
  EXPECT_EQ(obje_grantlari_yaz(*s, "HR", "DEPT", true), "");
  EXPECT_EQ(kolon_literalleri({"a", "it's", ""}), (std::vector<std::string>{"'a'", "'it''s'", "''"}));
}

// Another schema's grants: ALL_TAB_PRIVS shows only those the user takes part in ("as SYSTEM,
// one of HR's four"); DBA_TAB_PRIVS (Database Reference: OWNER, TABLE_NAME, GRANTEE, PRIVILEGE,
// GRANTABLE, all grants in the database) has them all, readable with SELECT_CATALOG_ROLE.
TEST(Sozluk, BaskaSemaninGrantlari) {
  const Json dort = {{"satirlar", Json::array({
                                      {{"TABLE_NAME", "Gorevler"}, {"GRANTEE", "PUBLIC"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "NO"}},
                                      {{"TABLE_NAME", "Gorevler"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "INSERT"}, {"GRANTABLE", "NO"}},
                                      {{"TABLE_NAME", "Gorevler"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "NO"}},
                                      {{"TABLE_NAME", "NOT'LAR"}, {"GRANTEE", "SCOTT"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "YES"}},
                                  })}};
  const Json bir = {{"satirlar", Json::array({{{"TABLE_NAME", "Gorevler"}, {"GRANTEE", "PUBLIC"}, {"PRIVILEGE", "SELECT"}, {"GRANTABLE", "NO"}}})}};
  const auto dba = [](const char* owner) {
    return std::string("dba_tab_privs WHERE owner = :o ") + owner;
  };
  const auto all = [](const char* owner) { return std::string("all_tab_privs WHERE table_schema = :o ") + owner; };
  const struct {
    const char* ne;
    MetadataErisimi erisim;
    std::vector<std::pair<std::string, std::string>> objeler;
    Sonuc<Json> dba_yaniti;
    std::vector<std::string> istenen;
    std::size_t gorevler_grantlari;
    std::vector<std::string> notlar;
    std::optional<std::string> hata;
  } tablo[] = {
      {"a DBA exporting HR: all four", {"SYSTEM", true}, {{"HR", "Gorevler"}, {"HR", "NOT'LAR"}}, dort, {dba("HR")}, 3, {}, std::nullopt},
      {"the probe failed: DBA_TAB_PRIVS tried", {"", true}, {{"HR", "Gorevler"}}, dort, {dba("HR")}, 3, {}, std::nullopt},
      {"the view refused: ALL_TAB_PRIVS, once asked, each owner named", {"SYSTEM", true},
       {{"HR", "Gorevler"}, {"APP", "T"}}, hata("ORA-00942: table or view does not exist"), {dba("APP"), all("APP"), all("HR")}, 1,
       {"grants of APP: DBA_TAB_PRIVS could not be read (ORA-00942: table or view does not exist); only the grants this user "
        "takes part in were written",
        "grants of HR: DBA_TAB_PRIVS could not be read (ORA-00942: table or view does not exist); only the grants this user "
        "takes part in were written"},
       std::nullopt},
      {"no privilege either", {"SYSTEM", true}, {{"HR", "Gorevler"}}, hata("ORA-01031: insufficient privileges"), {dba("HR"), all("HR")}, 1,
       {"grants of HR: DBA_TAB_PRIVS could not be read (ORA-01031: insufficient privileges); only the grants this user takes "
        "part in were written"},
       std::nullopt},
      {"another failure ends the load", {"SYSTEM", true}, {{"HR", "Gorevler"}}, hata("ORA-03113: end-of-file on communication channel"),
       {dba("HR")}, 0, {}, std::string("ORA-03113: end-of-file on communication channel")},
      {"the user's own schema", {"HR", true}, {{"HR", "Gorevler"}}, dort, {all("HR")}, 1, {}, std::nullopt},
      {"without the role: ALL_TAB_PRIVS, nothing to say", {"SCOTT", false}, {{"HR", "Gorevler"}}, dort, {all("HR")}, 1, {}, std::nullopt},
  };
  for (const auto& d : tablo) {
    Kayit k;
    std::vector<std::string> istenen;
    k.yanit = [&](const Json& p) -> Sonuc<Json> {
      const auto sql = p["sql"].get<std::string>();
      const auto owner = p["degiskenler"]["o"].get<std::string>();
      if (sql.find("FROM dba_tab_privs WHERE owner = :o AND table_name IN (") != std::string::npos) {
        istenen.push_back("dba_tab_privs WHERE owner = :o " + owner);
        return d.dba_yaniti;
      }
      if (sql.find("FROM all_tab_privs WHERE table_schema = :o AND table_name IN (") != std::string::npos) {
        istenen.push_back("all_tab_privs WHERE table_schema = :o " + owner);
        return bir;
      }
      return Json::object();
    };
    auto s = sozluk_yukle(k.oturum(), d.objeler, true, false, d.erisim);
    EXPECT_EQ(istenen, d.istenen) << d.ne;
    if (d.hata) {
      ASSERT_FALSE(s) << d.ne;
      EXPECT_EQ(s.error(), *d.hata) << d.ne;
      continue;
    }
    ASSERT_TRUE(s) << d.ne << ": " << s.error();
    const auto g = s->yetkiler.find(Sozluk::anahtar("HR", "Gorevler"));
    EXPECT_EQ(g == s->yetkiler.end() ? 0u : g->second.size(), d.gorevler_grantlari) << d.ne;
    EXPECT_EQ(s->notlar, d.notlar) << d.ne;
  }
}

}  // namespace
}  // namespace tessaravondel_test
