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
using nlohmann::json;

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

// Each dialog's statement as the form writes it, run through the DDL channel, and where its
// effect shows in the dictionary.
TEST_F(SemaKomutlari, EachDialogsStatementChangesWhatTheDictionaryShows) {
  ddl("CREATE TABLE hr.dy_siparis (id NUMBER(10) NOT NULL, musteri VARCHAR2(40), tutar NUMBER(12, 2))");
  const struct {
    const char* ad;
    const char* sql;
    const char* sorgu;
    const char* hedef;  // bound as :n
    json beklenen;
  } durumlar[] = {
      {"index", "CREATE INDEX \"HR\".\"DY_SIPARIS_IX1\"\n    ON \"HR\".\"DY_SIPARIS\" (\"MUSTERI\", \"ID\")\n  ONLINE",
       "SELECT column_name FROM all_ind_columns WHERE index_owner = :o AND index_name = :n ORDER BY column_position",
       "DY_SIPARIS_IX1", json::array({{{"COLUMN_NAME", "MUSTERI"}}, {{"COLUMN_NAME", "ID"}}})},
      {"primary key", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD CONSTRAINT \"DY_SIPARIS_PK\" PRIMARY KEY (\"ID\")",
       "SELECT constraint_type FROM all_constraints WHERE owner = :o AND constraint_name = :n",
       "DY_SIPARIS_PK", json::array({{{"CONSTRAINT_TYPE", "P"}}})},
      {"check", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD CONSTRAINT \"DY_SIPARIS_CHK1\" CHECK (tutar >= 0)\n        ENABLE NOVALIDATE",
       "SELECT search_condition FROM all_constraints WHERE owner = :o AND constraint_name = :n",
       "DY_SIPARIS_CHK1", json::array({{{"SEARCH_CONDITION", "tutar >= 0"}}})},
      {"column", "ALTER TABLE \"HR\".\"DY_SIPARIS\"\n    ADD (\"NOTU\" VARCHAR2(100 CHAR) DEFAULT 'yok' NOT NULL)",
       "SELECT nullable, char_used FROM all_tab_columns WHERE owner = :o AND table_name = 'DY_SIPARIS' AND column_name = :n",
       "NOTU", json::array({{{"NULLABLE", "N"}, {"CHAR_USED", "C"}}})},
      {"trigger", "CREATE TRIGGER \"HR\".\"DY_SIPARIS_TRG1\"\n    BEFORE INSERT OR UPDATE OF \"TUTAR\" ON \"HR\".\"DY_SIPARIS\"\n"
                  "    FOR EACH ROW\n    WHEN (new.tutar > 0)\nBEGIN\n    NULL;\nEND;",
       "SELECT trigger_type, triggering_event, table_name FROM all_triggers WHERE owner = :o AND trigger_name = :n",
       "DY_SIPARIS_TRG1", json::array({{{"TRIGGER_TYPE", "BEFORE EACH ROW"}, {"TRIGGERING_EVENT", "INSERT OR UPDATE"}, {"TABLE_NAME", "DY_SIPARIS"}}})},
      {"grant", "GRANT SELECT, UPDATE ON \"HR\".\"DY_SIPARIS\"\n   TO \"SCOTT\" WITH GRANT OPTION",
       "SELECT privilege, grantable FROM all_tab_privs WHERE table_schema = :o AND table_name = :n ORDER BY privilege",
       "DY_SIPARIS", json::array({{{"PRIVILEGE", "SELECT"}, {"GRANTABLE", "YES"}}, {{"PRIVILEGE", "UPDATE"}, {"GRANTABLE", "YES"}}})},
      {"table", "CREATE TABLE \"HR\".\"DY_MUSTERI\" (\n    \"ID\" NUMBER(12, 2) NOT NULL,\n    \"AD\" VARCHAR2(100 BYTE) DEFAULT 0 NOT NULL,\n"
                "    CONSTRAINT \"DY_MUSTERI_PK\" PRIMARY KEY (\"ID\", \"AD\"))",
       "SELECT COUNT(*) AS n FROM all_cons_columns WHERE owner = :o AND constraint_name = :n",
       "DY_MUSTERI_PK", json::array({{{"N", 2}}})},
      {"sequence", "CREATE SEQUENCE \"HR\".\"DY_SQ\"\n    START WITH 1\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n"
                   "    CACHE 20\n    NOCYCLE\n    NOORDER",
       "SELECT cache_size, last_number FROM all_sequences WHERE sequence_owner = :o AND sequence_name = :n",
       "DY_SQ", json::array({{{"CACHE_SIZE", 20}, {"LAST_NUMBER", 1}}})},
      {"sequence change", "ALTER SEQUENCE \"HR\".\"DY_SQ\"\n    INCREMENT BY 1\n    MINVALUE 1\n    NOMAXVALUE\n    NOCACHE\n"
                          "    NOCYCLE\n    NOORDER\n    RESTART START WITH 500",
       "SELECT cache_size, last_number FROM all_sequences WHERE sequence_owner = :o AND sequence_name = :n",
       "DY_SQ", json::array({{{"CACHE_SIZE", 0}, {"LAST_NUMBER", 500}}})},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    ddl(d.sql);
    auto r = baglamli_sorgu(app(), sc(), "DEV", d.sorgu, "HR", d.hedef);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, d.beklenen);
  }
}

}  // namespace
}  // namespace tessaravondel_test
