// What an export worker sends for object DDL, recorded at the call function: the eleven
// transform blocks for the defaults and their variants, tablespace remapping as binds, the
// requests of each job kind and what their answers make of the text; the comments and grants
// dictionary in chunks per owner, and the statements written from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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

TEST(MetaAyarlari, TablespaceEslemesiBaglanir) {
  DdlAyar a;
  a.tablespace = "esle";
  a.tablespaceEsleme = " users = 'data_ts' , temp, a=b=c,x');DROP TABLE T;--=ı";
  Kayit k;
  // Every statement is sent even when the one before failed.
  k.yanit = [](const Json&) { return Sonuc<Json>(hata("ORA-03001: unimplemented feature")); };
  meta_ayarlari_uygula(k.oturum(), a);
  ASSERT_EQ(k.istekler.size(), 15u);
  const std::string remap =
      "BEGIN dbms_metadata.set_remap_param(dbms_metadata.session_transform,'REMAP_TABLESPACE',:kaynak,:hedef); END;";
  const std::vector<std::pair<std::string, std::string>> beklenen = {{"USERS", "DATA_TS"}, {"A", "B=C"}, {"X);DROP TABLE T;--", "I"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(k.istekler[11 + i]["params"]["sql"], remap);
    EXPECT_EQ(k.istekler[11 + i]["params"]["degiskenler"], (Json{{"kaynak", beklenen[i].first}, {"hedef", beklenen[i].second}}));
  }
  EXPECT_EQ(k.istekler[14]["metod"], "nlsAyarla");
  a.tablespaceEsleme = "";
  Kayit bos;
  meta_ayarlari_uygula(bos.oturum(), a);
  EXPECT_EQ(bos.istekler.size(), 12u);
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
      {"statistics failing is left out", {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, [](ExportAyarlari& a) {
         a.ddl.istatistik = true;
         a.ddl.triggerlar = false;
       },
       {{"TABLE:EMP", ddl_satiri("T")}, {"STATISTICS:EMP", hata("ORA-03001: unimplemented feature")}},
       {"ddl TABLE HR.EMP", "bagimli STATISTICS HR.EMP"}, std::string("T")},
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
    auto r = obje_ddl_al(k.oturum(), d.is, a, s);
    std::vector<std::string> giden;
    for (const auto& i : k.istekler) giden.push_back(istenen(i));
    EXPECT_EQ(giden, d.istekler) << d.ne;
    EXPECT_EQ(r, d.sonuc) << d.ne;
  }
}

TEST(ObjeDdl, YorumlarVeGrantlarSirayla) {
  Sozluk s;
  s.tablo_yorumlari[Sozluk::anahtar("HR", "EMP")] = {std::string("it's"), {{"AD", "x"}}};
  s.yetkiler[Sozluk::anahtar("HR", "EMP")] = {{"SCOTT", "SELECT", false}};
  ExportAyarlari a;
  a.ddl.triggerlar = false;
  Kayit k;
  k.yanit = Cevaplar{{{"TABLE:EMP", ddl_satiri("T")}}};
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "TABLE", 3, IsTuru::Ddl}, a, s),
            std::string("T\nCOMMENT ON TABLE \"HR\".\"EMP\" IS 'it''s';\nCOMMENT ON COLUMN \"HR\".\"EMP\".\"AD\" IS 'x';\n\n"
                        "GRANT SELECT ON \"HR\".\"EMP\" TO \"SCOTT\";\n"));
  // A synonym never gets grants; no prefix names the object alone.
  a.ddl.semaAdi = "yok";
  k.yanit = Cevaplar{{{"SYNONYM:EMP", ddl_satiri("S")}}};
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "SYNONYM", 8, IsTuru::Ddl}, a, s), std::string("S"));
  k.yanit = Cevaplar{{{"VIEW:EMP", ddl_satiri("V")}}};
  EXPECT_EQ(obje_ddl_al(k.oturum(), {"HR", "EMP", "VIEW", 6, IsTuru::Ddl}, a, s),
            std::string("V\nCOMMENT ON TABLE \"EMP\" IS 'it''s';\nCOMMENT ON COLUMN \"EMP\".\"AD\" IS 'x';\n\nGRANT SELECT ON \"EMP\" TO \"SCOTT\";\n"));
}

TEST(Sozluk, YuklemeParcalari) {
  std::vector<std::pair<std::string, std::string>> objeler;
  for (int i = 0; i < 2500; ++i) objeler.emplace_back("HR", "T" + std::to_string(i));
  objeler.emplace_back("APP", "O'NE");
  Kayit k;
  auto s = sozluk_yukle(k.oturum(), objeler, true, true);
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
  EXPECT_TRUE(sozluk_yukle(hic.oturum(), objeler, false, false));
  EXPECT_TRUE(hic.istekler.empty());

  // A failing grants query ends the load before the comments are asked.
  Kayit bozuk;
  bozuk.yanit = [](const Json&) { return Sonuc<Json>(hata("ORA-00942: table or view does not exist")); };
  auto b = sozluk_yukle(bozuk.oturum(), {{"HR", "EMP"}}, true, true);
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
  auto s = sozluk_yukle(k.oturum(), {{"HR", "EMP"}, {"HR", "Karisik"}, {"HR", "DEPT"}}, true, true);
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

}  // namespace
}  // namespace tessaravondel_test
