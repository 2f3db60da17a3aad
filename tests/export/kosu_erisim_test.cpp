// Schema export runs where what the connection may read decides what is written, against the
// real sidecar script and the simulated database: a DBA's export of another schema with all of
// its grants, a developer's scope over a schema whose DDL it cannot read, the table statistics
// and the tablespace mapping an option asks for, the run's notes in the UI's language, the ZIP's
// entry dates and what the finished run names as its output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kapsam.hpp"
#include "export/kosu_surucusu.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "katalog/senkron.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class ExportErisim : public BenzetimTesti {
 protected:
  ExportErisim() {
    kaydet("DEV", "hr", "hr");
    kaydet("SYS1", "system", "manager");
    kaydet("SC", "scott", "tiger");
  }
  // Tests that switch the UI's language give it back.
  ~ExportErisim() override { DIL_TURKCE = eski_dil_; }
  const bool eski_dil_ = DIL_TURKCE;
  void ac(const std::string& baglanti) {
    auto r = baglanti_komutlari::baglanti_ac(app(), baglanti, std::nullopt);
    ASSERT_TRUE(r) << r.error();
    auto s = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), baglanti);
    ASSERT_TRUE(s) << s.error();
  }
  void calistir(const std::string& baglanti, const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", baglanti}, {"sql", sql}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  ExportAyarlari ayar(std::vector<std::string> semalar, std::vector<std::string> tipler) const {
    ExportAyarlari a;
    a.kapsam.semalar = std::move(semalar);
    a.kapsam.tipler = std::move(tipler);
    a.kapsam.sistemHaric = true;
    a.veri.dahil = false;
    a.cikti.dizin = (ev_.kok() / "out").string();
    a.cikti.altKlasor = "kosu";
    a.cikti.baslikYorumu = false;
    return a;
  }
  KosuOzeti kos(const std::string& baglanti, const ExportAyarlari& a) {
    auto r = export_baslat(app(), sc(), app(), app().durum<ExportDurum>(), baglanti, a, std::nullopt);
    EXPECT_TRUE(r) << r.error();
    if (!r) return {};
    std::shared_ptr<Kosu> k;
    {
      std::lock_guard g(app().durum<ExportDurum>().kilit);
      k = app().durum<ExportDurum>().kosu->kosu;
    }
    EXPECT_TRUE(bitmesini_bekle(*k, std::chrono::seconds(60)));
    return kosu_ozeti_al(*k);
  }
  fs::path dizin() const { return ev_.kok() / "out" / "kosu"; }
};

const IsDurumu* satir(const KosuOzeti& o, std::string_view is) {
  for (const auto& s : o.satirlar)
    if (s.is == is) return &s;
  return nullptr;
}

// SYSTEM holds SELECT_CATALOG_ROLE through DBA: HR's four grants come from DBA_TAB_PRIVS, where
// ALL_TAB_PRIVS would have shown SYSTEM the one to PUBLIC, and every index on HR's tables is read.
TEST_F(ExportErisim, DbaBaskaSemaninGrantlarininHepsiniYazar) {
  ac("SYS1");
  const auto o = kos("SYS1", ayar({"HR"}, {"TABLE"}));
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.hatali, 0u);
  EXPECT_TRUE(o.notlar.empty()) << o.notlar.front();
  const auto gorevler = oku(dizin() / "03_tables/HR.Gorevler.sql");
  for (const char* g : {"GRANT SELECT ON \"HR\".\"Gorevler\" TO \"PUBLIC\";", "GRANT INSERT, SELECT ON \"HR\".\"Gorevler\" TO \"SCOTT\";"})
    EXPECT_NE(gorevler.find(g), std::string::npos) << g << "\n" << gorevler;
  EXPECT_NE(oku(dizin() / "03_tables/HR.NOT'LAR.sql").find("GRANT SELECT ON \"HR\".\"NOT'LAR\" TO \"SCOTT\" WITH GRANT OPTION;"),
            std::string::npos);
  // SYSTEM's own index on HR's table, asked under its owner.
  EXPECT_NE(oku(dizin() / "05_indexes/HR.Gorevler.indexes.sql").find("CREATE INDEX \"SYSTEM\".\"GOREV_ONCELIK_IX\" ON \"HR\".\"Gorevler\""),
            std::string::npos);
}

// SCOTT has no catalogue role: HR's DDL is never asked (DBMS_METADATA would answer ORA-31603 for
// each), its jobs are skipped with the reason, said once for the run; SCOTT's own are written.
TEST_F(ExportErisim, OkunamayanSemaninDdliAtlanir) {
  ac("SC");
  const auto o = kos("SC", ayar({"HR", "SCOTT"}, {"TABLE"}));
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.hatali, 0u);
  std::size_t hr = 0;
  for (const auto& s : o.satirlar) {
    if (!s.obje.starts_with("HR.")) continue;
    ++hr;
    EXPECT_EQ(s.durum, "atlandi") << s.is;
    EXPECT_EQ(s.not_, "DDL not readable: another schema's metadata needs SELECT_CATALOG_ROLE") << s.is;
  }
  EXPECT_GT(hr, 0u);
  EXPECT_EQ(o.atlanan, hr);
  EXPECT_EQ(o.notlar, (std::vector<std::string>{
                          "DDL of HR skipped: SCOTT cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)"}));
  EXPECT_TRUE(fs::exists(dizin() / "03_tables/SCOTT.DEPT.sql"));
  EXPECT_FALSE(fs::exists(dizin() / "03_tables/HR.EMPLOYEES.sql"));
}

// The statistics option writes the DBMS_STATS call that sets the table's figures again; a table
// never analysed says so in its row. The call runs on the database it is loaded into.
TEST_F(ExportErisim, IstatistiklerDbmsStatsIleYazilir) {
  ac("DEV");
  calistir("DEV", "BEGIN DBMS_STATS.SET_TABLE_STATS(ownname => 'HR', tabname => 'DEPARTMENTS', numrows => 27, numblks => 5, avgrlen => 21); END;");
  auto a = ayar({"HR"}, {"TABLE"});
  a.kapsam.dahil = "DEPARTMENTS, SAYILAR";
  a.ddl.istatistik = true;
  const auto o = kos("DEV", a);
  ASSERT_EQ(o.hata, std::nullopt);
  const auto metin = oku(dizin() / "03_tables/HR.DEPARTMENTS.sql");
  const std::string cagri =
      "\nBEGIN\n  DBMS_STATS.SET_TABLE_STATS(ownname => '\"HR\"', tabname => '\"DEPARTMENTS\"', numrows => 27, numblks => 5, "
      "avgrlen => 21);\nEND;\n/\n";
  EXPECT_TRUE(metin.ends_with(cagri)) << metin;
  const auto* sayilar = satir(o, "HR.SAYILAR.TABLE.Ddl");
  ASSERT_NE(sayilar, nullptr);
  EXPECT_EQ(sayilar->not_, "no statistics written: the table's statistics were never gathered");
  ASSERT_NE(satir(o, "HR.DEPARTMENTS.TABLE.Ddl"), nullptr);
  EXPECT_EQ(satir(o, "HR.DEPARTMENTS.TABLE.Ddl")->not_, "");

  // The written block, run as a load would, sets the figures again.
  calistir("DEV", "BEGIN DBMS_STATS.SET_TABLE_STATS(ownname => 'HR', tabname => 'DEPARTMENTS', numrows => 1, numblks => 1, avgrlen => 1); END;");
  const auto bas = metin.rfind("\nBEGIN\n");
  const auto son = metin.rfind("END;");
  ASSERT_TRUE(bas != std::string::npos && son != std::string::npos && bas < son) << metin;
  calistir("DEV", metin.substr(bas + 1, son + 4 - bas - 1));
  auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", "SELECT TO_CHAR(num_rows) || '/' || TO_CHAR(blocks) || '/' || "
                                                                           "TO_CHAR(avg_row_len) s FROM user_tab_statistics WHERE table_name = 'DEPARTMENTS'"}});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["satirlar"][0]["S"], "27/5/21") << *r;
}

// The mapping rewrites the TABLESPACE clauses of what is written; a piece that cannot be used is
// named in the run's notes, in the UI's language.
TEST_F(ExportErisim, TablespaceEslemesiYazilanaUygulanir) {
  ac("DEV");
  auto a = ayar({"HR"}, {"TABLE", "INDEX"});
  a.kapsam.dahil = "EMPLOYEES, EMP_EMAIL_UK";
  a.ddl.tablespace = "esle";
  a.ddl.tablespaceEsleme = "users = data_ts, temp";
  for (const bool turkce : {false, true}) {
    DIL_TURKCE = turkce;
    a.cikti.mevcutDosya = "uzerine";
    const auto o = kos("DEV", a);
    ASSERT_EQ(o.hata, std::nullopt);
    const auto tablo = oku(dizin() / "03_tables/HR.EMPLOYEES.sql");
    EXPECT_NE(tablo.find("TABLESPACE \"DATA_TS\""), std::string::npos) << tablo;
    EXPECT_EQ(tablo.find("TABLESPACE \"USERS\""), std::string::npos) << tablo;
    EXPECT_NE(oku(dizin() / "09_code/HR.EMP_EMAIL_UK.sql").find("TABLESPACE \"DATA_TS\""), std::string::npos);
    ASSERT_EQ(o.notlar.size(), 1u);
    EXPECT_EQ(o.notlar[0], ceviri_bicimle("export.tablespace-parca", {"temp"}));
    EXPECT_EQ(o.notlar[0].starts_with("tablespace eşlemesinin"), turkce) << o.notlar[0];
  }
}

// A scheduler job in the scope is written as the block that creates it again (DBMS_METADATA's
// PROCOBJ), and with "Schema name: None" the constraint jobs name the table alone: neither job
// fails, and what they write loads into whichever schema runs it.
TEST_F(ExportErisim, ZamanlayiciIsiVeSemasizConstraintler) {
  ac("DEV");
  calistir("DEV",
           "BEGIN DBMS_SCHEDULER.CREATE_JOB(job_name => 'GECE_TEMIZLIK', job_type => 'PLSQL_BLOCK', "
           "job_action => 'BEGIN NULL; END;', repeat_interval => 'FREQ=DAILY', enabled => TRUE, "
           "comments => 'gece'); END;");
  // The catalogue learns of the new job before the scope is planned.
  auto yeniden = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_TRUE(yeniden) << yeniden.error();
  auto a = ayar({"HR"}, {"TABLE", "JOB"});
  // A table without foreign keys, its indexes left out: how DBMS_METADATA names another table or
  // an index's table without the schema is not documented, and the simulation refuses those.
  a.kapsam.dahil = "GECE_TEMIZLIK, SAYILAR";
  a.ddl.constraintler = "ayri";
  a.ddl.fkSona = false;
  a.ddl.indexler = "yok";
  a.ddl.semaAdi = "yok";
  const auto o = kos("DEV", a);
  ASSERT_EQ(o.hata, std::nullopt);
  for (const auto& s : o.satirlar) EXPECT_NE(s.durum, "hata") << s.is << ": " << s.not_;
  const auto is = oku(dizin() / "11_jobs/HR.GECE_TEMIZLIK.sql");
  EXPECT_NE(is.find("dbms_scheduler.create_job('\"GECE_TEMIZLIK\"',"), std::string::npos) << is;
  EXPECT_NE(is.find("dbms_scheduler.enable('\"GECE_TEMIZLIK\"');"), std::string::npos) << is;
  const auto kisitlar = oku(dizin() / "04_constraints/HR.SAYILAR.constraints.sql");
  EXPECT_NE(kisitlar.find("ALTER TABLE \"SAYILAR\" ADD CONSTRAINT \""), std::string::npos) << kisitlar;
  EXPECT_EQ(kisitlar.find("\"HR\"."), std::string::npos) << kisitlar;
}

// Every entry of the run's archive is dated by its file (month and day from 1), and the finished
// run names the archive; without one, the single file; else the folder.
TEST_F(ExportErisim, ZipTarihleriVeCikti) {
  ac("DEV");
  auto a = ayar({"HR"}, {"VIEW", "SEQUENCE"});
  a.cikti.zip = true;
  auto o = kos("DEV", a);
  ASSERT_EQ(o.hata, std::nullopt);
  const fs::path arsiv = ev_.kok() / "out" / "kosu.zip";
  EXPECT_EQ(o.cikti, arsiv.string());
  const std::string py =
      "python3 -c \"import sys,zipfile,datetime; z=zipfile.ZipFile(sys.argv[1]); l=z.infolist(); assert l; "
      "d=[datetime.datetime(*i.date_time) for i in l]; n=datetime.datetime.now(); "
      "assert all(abs((x-n).total_seconds()) < 86400 for x in d), [i.date_time for i in l]\" " + arsiv.string();
  EXPECT_EQ(std::system(py.c_str()), 0) << py;

  a.cikti.zip = false;
  a.cikti.duzen = "tek";
  a.cikti.anaBetik = false;
  o = kos("DEV", a);
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.cikti, (dizin() / "kosu.sql").string());
  EXPECT_TRUE(fs::is_regular_file(o.cikti));

  a.cikti.duzen = "tip-klasorleri";
  o = kos("DEV", a);
  EXPECT_EQ(o.cikti, dizin().string());
}

// The files' header comments and the load script speak the UI's language.
TEST_F(ExportErisim, DosyaBasliklariArayuzDilinde) {
  ac("DEV");
  auto a = ayar({"HR"}, {"SEQUENCE"});
  a.cikti.baslikYorumu = true;
  const struct {
    bool turkce;
    const char* baslik;
    const char* ayar;
    const char* betik;
  } tablo[] = {
      {false, " (SEQUENCE / DDL)\n", "-- DDL: constraints=separate storage=false grants=true · data: insert limit=0\n",
       "-- Tessaravondel export — main load script (SQL*Plus / SQLcl: @_yukle.sql)\n"},
      {true, " (SEQUENCE / DDL)\n", "-- DDL: constraints=ayrı storage=false grants=true · veri: insert limit=0\n",
       "-- Tessaravondel export — ana yükleme betiği (SQL*Plus / SQLcl: @_yukle.sql)\n"},
  };
  for (const auto& d : tablo) {
    DIL_TURKCE = d.turkce;
    a.cikti.altKlasor = d.turkce ? "tr" : "en";
    ASSERT_EQ(kos("DEV", a).hata, std::nullopt);
    const fs::path k = ev_.kok() / "out" / a.cikti.altKlasor;
    const auto metin = oku(k / "01_sequences/HR.GOREV_SEQ.sql");
    EXPECT_NE(metin.find(d.baslik), std::string::npos) << metin;
    EXPECT_NE(metin.find(d.ayar), std::string::npos) << metin;
    EXPECT_EQ(oku(k / "_yukle.sql").rfind(d.betik, 0), 0u) << oku(k / "_yukle.sql");
  }
}

// Open folder on a finished run's output: an archive or a single file is shown selected in the
// file manager, a folder (or what is left of a missing path) goes to the system's opener.
TEST(ExportKlasorAc, DosyaSeciliKlasorAcikGosterilir) {
  GeciciEv ev;
  BasliksizUygulama u{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
  const fs::path kosu = ev.kok() / "out" / "kosu";
  fs::create_directories(kosu);
  std::ofstream(ev.kok() / "out" / "kosu.zip") << "PK";
  const struct {
    fs::path yol;
    std::vector<fs::path> gosterilen;
    std::vector<std::string> acilan;
  } tablo[] = {
      {ev.kok() / "out" / "kosu.zip", {ev.kok() / "out" / "kosu.zip"}, {}},
      {kosu, {}, {kosu.string()}},
      {kosu / "yok" / "x.sql", {}, {kosu.string()}},
  };
  for (const auto& d : tablo) {
    const auto once_g = u.platform().gosterilenler().size();
    const auto once_a = u.platform().acilanlar().size();
    auto y = u.cagir("main", "export_klasor_ac", {{"yol", d.yol.string()}});
    ASSERT_TRUE(y.basarili) << d.yol << ": " << y.govde.dump();
    const auto g = u.platform().gosterilenler();
    const auto a = u.platform().acilanlar();
    EXPECT_EQ(std::vector<fs::path>(g.begin() + once_g, g.end()), d.gosterilen) << d.yol;
    EXPECT_EQ(std::vector<std::string>(a.begin() + once_a, a.end()), d.acilan) << d.yol;
  }
}

}  // namespace
}  // namespace tessaravondel_test
