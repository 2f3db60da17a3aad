// Sequence details and the statements of the table and sequence dialogs, through the real
// command layer against the real sidecar script and the simulated database.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "cerceve/cerceve.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglamli_sorgu.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "uygulama/komutlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

struct Cevap {
  bool basarili;
  json govde;
};

class SemaKomutlari : public BenzetimTesti {
 protected:
  SemaKomutlari() { kaydet("DEV", "hr", "hr"); }
  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Cevap komut(std::string ad, const json& arg) {
    auto p = std::make_shared<std::promise<Cevap>>();
    auto f = p->get_future();
    cerceve::komut_cagir(komut_isleyici, app(), "main", std::move(ad), arg.dump(),
                         cerceve::Yanitlayici([p](bool b, std::string g) { p->set_value({b, json::parse(g)}); }));
    return f.get();
  }
  void ddl(std::string_view sql) {
    const auto r = komut("ddl_calistir", {{"baglanti", "DEV"}, {"sql", sql}});
    ASSERT_TRUE(r.basarili) << sql << "\n" << r.govde;
  }
  json sequence(std::string_view owner, std::string_view ad) {
    const auto r = komut("sequence_getir", {{"baglanti", "DEV"}, {"owner", owner}, {"ad", ad}});
    EXPECT_TRUE(r.basarili) << r.govde;
    return r.govde;
  }
};

TEST_F(SemaKomutlari, ASequenceGivesItsRowAsTheDictionaryHoldsIt) {
  ddl("CREATE SEQUENCE \"HR\".\"SQ_ORDERS\"\n    START WITH 5\n    INCREMENT BY 5\n    MINVALUE 5\n    MAXVALUE 1000\n"
      "    CACHE 10\n    CYCLE\n    NOORDER");
  const auto s = sequence("HR", "SQ_ORDERS");
  // numbers as the sidecar delivers them; the flags exactly as stored
  EXPECT_EQ(s, (json{{"MIN_VALUE", 5}, {"MAX_VALUE", 1000}, {"INCREMENT_BY", 5}, {"CYCLE_FLAG", "Y"},
                     {"ORDER_FLAG", "N"}, {"CACHE_SIZE", 10}, {"LAST_NUMBER", 5}}))
      << s;
  const auto satirlar = log_satirlari("| sequence_getir |");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_TRUE(satirlar[0].ends_with("| HR.SQ_ORDERS")) << satirlar[0];
}

TEST_F(SemaKomutlari, AMissingSequenceOrANameInTheWrongCaseIsNull) {
  ddl("CREATE SEQUENCE hr.sq_case");
  for (const auto& [owner, ad] : {std::pair{"HR", "SQ_YOK"}, {"HR", "sq_case"}, {"hr", "SQ_CASE"}}) {
    EXPECT_TRUE(sequence(owner, ad).is_null()) << owner << "." << ad;
  }
  EXPECT_TRUE(sequence("HR", "SQ_CASE").is_object());
}

TEST_F(SemaKomutlari, AFailingQueryIsTheErrorAndWritesNoLogLine) {
  ariza_yaz(json::array({{{"id", "s"}, {"tur", "hata"}, {"sql", "FROM all_sequences"}, {"kez", 1},
                          {"hata", "ORA-00604: error occurred at recursive SQL level 1"}}}));
  const auto r = komut("sequence_getir", {{"baglanti", "DEV"}, {"owner", "HR"}, {"ad", "X"}});
  ASSERT_FALSE(r.basarili);
  EXPECT_TRUE(r.govde.get<std::string>().starts_with("ORA-00604")) << r.govde;
  EXPECT_TRUE(log_satirlari("| sequence_getir |").empty());
}

// Each dialog's statement as the form writes it, run through the DDL channel, and the table's
// description (or, for a sequence, ALL_SEQUENCES) showing what it made.
TEST_F(SemaKomutlari, EachDialogsStatementShowsInTheDescription) {
  ddl("CREATE TABLE hr.dy_siparis (id NUMBER(10) NOT NULL, musteri VARCHAR2(40), tutar NUMBER(12, 2))");
  const struct {
    const char* ad;
    const char* sql;
    const char* uye;    // the member of the description
    const char* anahtar;  // the column naming the row
    const char* hedef;
    json beklenen;      // members the row must have
  } durumlar[] = {
      {"index", "CREATE INDEX \"HR\".\"DY_SIPARIS_IX1\"\n    ON \"HR\".\"DY_SIPARIS\" (\"MUSTERI\", \"ID\")\n  ONLINE",
       "indeksler", "INDEX_NAME", "DY_SIPARIS_IX1", {{"KOLONLAR", "MUSTERI, ID"}, {"UNIQUENESS", "NONUNIQUE"}}},
      {"primary key", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD CONSTRAINT \"DY_SIPARIS_PK\" PRIMARY KEY (\"ID\")",
       "kisitlar", "CONSTRAINT_NAME", "DY_SIPARIS_PK", {{"CONSTRAINT_TYPE", "P"}, {"KOLONLAR", "ID"}}},
      {"foreign key", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD CONSTRAINT \"DY_SIPARIS_FK1\" FOREIGN KEY (\"ID\")\n"
                      "        REFERENCES \"HR\".\"DEPARTMENTS\" (\"DEPARTMENT_ID\")\n        ON DELETE CASCADE\n        ENABLE NOVALIDATE",
       "kisitlar", "CONSTRAINT_NAME", "DY_SIPARIS_FK1",
       {{"CONSTRAINT_TYPE", "R"}, {"R_TABLO", "DEPARTMENTS"}, {"R_KOLONLAR", "DEPARTMENT_ID"}, {"DELETE_RULE", "CASCADE"}}},
      {"check", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD CONSTRAINT \"DY_SIPARIS_CHK1\" CHECK (tutar >= 0)",
       "kisitlar", "CONSTRAINT_NAME", "DY_SIPARIS_CHK1", {{"CONSTRAINT_TYPE", "C"}, {"KOSUL", "tutar >= 0"}}},
      {"column", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD (\"NOTU\" VARCHAR2(100 CHAR) DEFAULT 'yok' NOT NULL)",
       "kolonlar", "COLUMN_NAME", "NOTU", {{"NULLABLE", "N"}, {"CHAR_USED", "C"}, {"DATA_TYPE", "VARCHAR2"}}},
      {"column modify", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    MODIFY (\"MUSTERI\" VARCHAR2(80 BYTE) NOT NULL)",
       "kolonlar", "COLUMN_NAME", "MUSTERI", {{"NULLABLE", "N"}, {"CHAR_USED", "B"}}},
      {"trigger", "CREATE TRIGGER \"HR\".\"DY_SIPARIS_TRG1\"\n    BEFORE INSERT OR UPDATE OF \"TUTAR\" ON \"HR\".\"DY_SIPARIS\"\n"
                  "    FOR EACH ROW\n    WHEN (new.tutar > 0)\nBEGIN\n    NULL;\nEND;",
       "triggerlar", "TRIGGER_NAME", "DY_SIPARIS_TRG1", {{"TRIGGER_TYPE", "BEFORE EACH ROW"}, {"TRIGGERING_EVENT", "INSERT OR UPDATE"}}},
      {"grant", "GRANT SELECT, UPDATE ON \"HR\".\"DY_SIPARIS\"\n   TO \"SCOTT\" WITH GRANT OPTION",
       "grantlar", "GRANTEE", "SCOTT", {{"YETKILER", "SELECT, UPDATE"}}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    ddl(d.sql);
    const auto r = komut("describe_getir", {{"baglanti", "DEV"}, {"owner", "HR"}, {"ad", "DY_SIPARIS"}});
    ASSERT_TRUE(r.basarili) << r.govde;
    const json* satir = nullptr;
    for (const auto& x : r.govde[d.uye])
      if (x.value(d.anahtar, "") == d.hedef) satir = &x;
    ASSERT_NE(satir, nullptr) << r.govde[d.uye];
    for (const auto& [k, v] : d.beklenen.items()) EXPECT_EQ((*satir)[k], v) << k << " in " << *satir;
  }

  // the table of the creation dialog, with its two-column key
  ddl("CREATE TABLE \"HR\".\"DY_MUSTERI\" (\n    \"ID\" NUMBER(12, 2) NOT NULL,\n    \"AD\" VARCHAR2(100 BYTE) DEFAULT 0 NOT NULL,\n"
      "    CONSTRAINT \"DY_MUSTERI_PK\" PRIMARY KEY (\"ID\", \"AD\"))");
  const auto m = komut("describe_getir", {{"baglanti", "DEV"}, {"owner", "HR"}, {"ad", "DY_MUSTERI"}});
  ASSERT_TRUE(m.basarili) << m.govde;
  ASSERT_FALSE(m.govde["kisitlar"].empty());
  EXPECT_EQ(m.govde["kisitlar"][0]["CONSTRAINT_NAME"], "DY_MUSTERI_PK");
  EXPECT_EQ(m.govde["kisitlar"][0]["KOLONLAR"], "ID, AD");

  // the sequence dialog's create, then its change with RESTART
  const char* sorgu = "SELECT cache_size, last_number FROM all_sequences WHERE sequence_owner = :o AND sequence_name = :n";
  ddl("CREATE SEQUENCE \"HR\".\"DY_SQ\"\n    START WITH 1\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n    CACHE 20\n"
      "    NOCYCLE\n    NOORDER");
  auto s = baglamli_sorgu(app(), sc(), "DEV", sorgu, "HR", "DY_SQ");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(*s, json::array({{{"CACHE_SIZE", 20}, {"LAST_NUMBER", 1}}}));
  ddl("ALTER SEQUENCE \"HR\".\"DY_SQ\"\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n    NOCACHE\n    NOCYCLE\n    NOORDER\n"
      "    RESTART START WITH 500");
  s = baglamli_sorgu(app(), sc(), "DEV", sorgu, "HR", "DY_SQ");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(*s, json::array({{{"CACHE_SIZE", 0}, {"LAST_NUMBER", 500}}}));
}

}  // namespace
}  // namespace tessaravondel_test
