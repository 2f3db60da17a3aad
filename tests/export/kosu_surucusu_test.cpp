// Schema export runs against the real sidecar script and the simulated database: the files of
// HR's DDL in each layout, the run log, the worker sessions, cancel, a stop on the first error,
// sessions that cannot be opened, the start's checks in their order, a second start, and the
// conflict check.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "export/xlsx_destek.hpp"
#include "export/kapsam.hpp"
#include "export/kosu_sonu.hpp"
#include "export/kosu_surucusu.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "katalog/senkron.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;
namespace xlsx = tessaravondel_test::xlsx;
using json = tessaravondel_lib::Json;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> dosyalar(const fs::path& d) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) r.push_back(it->path().lexically_relative(d).string());
  std::sort(r.begin(), r.end());
  return r;
}

class ExportKosu : public BenzetimTesti {
 protected:
  ExportKosu() { kaydet("DEV", "hr", "hr"); }

  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
    auto s = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
    ASSERT_TRUE(s) << s.error();
    kayit_.temizle();
  }
  ExportAyarlari hr_ddl() const {
    ExportAyarlari a;
    a.kapsam.semalar = {"HR"};
    a.kapsam.tipler = {"TABLE", "VIEW", "INDEX", "SEQUENCE", "PROCEDURE", "PACKAGE", "SYNONYM", "TRIGGER"};
    a.kapsam.sistemHaric = true;
    a.veri.dahil = false;
    a.cikti.dizin = (ev_.kok() / "out").string();
    a.cikti.altKlasor = "kosu";
    a.cikti.baslikYorumu = false;
    return a;
  }
  ExportDurum& durum() { return app().durum<ExportDurum>(); }
  Sonuc<json> baslat(const ExportAyarlari& a, std::optional<std::string> devam = std::nullopt) {
    return export_baslat(app(), sc(), app(), durum(), "DEV", a, std::move(devam));
  }
  // Starts the run and waits for its end.
  KosuOzeti kos(const ExportAyarlari& a) {
    auto r = baslat(a);
    EXPECT_TRUE(r) << r.error();
    if (!r) return {};
    std::shared_ptr<Kosu> k;
    {
      std::lock_guard g(durum().kilit);
      k = durum().kosu->kosu;
    }
    EXPECT_TRUE(bitmesini_bekle(*k, std::chrono::seconds(60)));
    return kosu_ozeti_al(*k);
  }
  // The sessions the run's requests named, by name.
  std::set<std::string> export_oturumlari() const {
    std::set<std::string> s;
    for (const auto& i : kayit_.istekler()) {
      const auto& p = i["params"];
      if (p.is_object() && p.contains("ad") && p["ad"].is_string() && p["ad"].get<std::string>().starts_with("DEV::export"))
        s.insert(p["ad"].get<std::string>());
    }
    return s;
  }
  // The plan of the HR scope, for driving the driver directly.
  KosuBaglami baglam(const ExportAyarlari& a, const fs::path& dizin) {
    auto db = export_indeks_ac(app(), "DEV");
    EXPECT_TRUE(db);
    auto plan = kapsam_objeleri(*db, a.kapsam, std::nullopt);
    EXPECT_TRUE(plan);
    return {"DEV", a, kosu_isleri_olustur(plan->ornekler, a), dizin, {}};
  }

  IstekKaydi kayit_{sc(), ev_.kok() / "istekler.jsonl", BETIK};
};

// Every index in scope is an object of its own in 09_code, the key indexes too; every table with
// a key has its constraints file; the load script comes last. SYSTEM's index on HR.Gorevler is
// not HR's to read: that table has no indexes file.
const std::vector<std::string> HR_DDL{
    "01_sequences/HR.GOREV_SEQ.sql",
    "03_tables/HR.DEPARTMENTS.sql",
    "03_tables/HR.EMPLOYEES.sql",
    "03_tables/HR.Gorevler.sql",
    "03_tables/HR.NOT'LAR.sql",
    "03_tables/HR.OLCUMLER.sql",
    "03_tables/HR.SAYILAR.sql",
    "04_constraints/HR.DEPARTMENTS.constraints.sql",
    "04_constraints/HR.EMPLOYEES.constraints.sql",
    "04_constraints/HR.Gorevler.constraints.sql",
    "04_constraints/HR.OLCUMLER.constraints.sql",
    "04_constraints/HR.SAYILAR.constraints.sql",
    "05_indexes/HR.EMPLOYEES.indexes.sql",
    "06_views/HR.EMP_DETAILS_VIEW.sql",
    "08_synonyms/HR.GOREVLER.sql",
    "09_code/HR.DEPT_ID_PK.sql",
    "09_code/HR.EMP_DEPARTMENT_IX.sql",
    "09_code/HR.EMP_EMAIL_UK.sql",
    "09_code/HR.EMP_EMP_ID_PK.sql",
    "09_code/HR.Gorevler_PK.sql",
    "09_code/HR.OLCUM_PK.sql",
    "09_code/HR.PKG_GOREV.sql",
    "09_code/HR.SAYILAR_PK.sql",
    "10_triggers/HR.GOREVLER_BU.sql",
    "12_ref_constraints/HR.EMPLOYEES.fk.sql",
    "_kosu.json",
    "_yukle.sql",
};
constexpr std::size_t HR_IS_DOSYASI = 25;

TEST_F(ExportKosu, HrTipKlasorleri) {
  auto a = hr_ddl();
  const auto o = kos(a);
  EXPECT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.hatali, 0u);
  EXPECT_EQ(o.biten, o.toplam);
  const fs::path d = ev_.kok() / "out" / "kosu";
  EXPECT_EQ(o.dizin, d.string());
  EXPECT_EQ(dosyalar(d), HR_DDL);
  EXPECT_EQ(o.dosyaSayisi, HR_IS_DOSYASI + 1) << "the load script counts";
  EXPECT_EQ(oku(d / "03_tables/HR.DEPARTMENTS.sql").rfind("CREATE TABLE \"HR\".\"DEPARTMENTS\"", 0), 0u);
  EXPECT_NE(oku(d / "05_indexes/HR.EMPLOYEES.indexes.sql").find("EMP_DEPARTMENT_IX"), std::string::npos);
  // The objects beyond tables: names as the catalogue holds them, comments and grants after
  // their table, a quote doubled inside a text.
  const struct {
    const char* dosya;
    const char* parca;
  } icerikler[] = {
      {"03_tables/HR.Gorevler.sql", "CREATE TABLE \"HR\".\"Gorevler\""},
      {"03_tables/HR.Gorevler.sql", "COMMENT ON TABLE \"HR\".\"Gorevler\" IS 'Ekibin görevleri';"},
      {"03_tables/HR.Gorevler.sql", "COMMENT ON COLUMN \"HR\".\"Gorevler\".\"Baslik\" IS 'Görevin başlığı';"},
      {"03_tables/HR.Gorevler.sql", "TO \"PUBLIC\";"},
      {"03_tables/HR.Gorevler.sql", "TO \"SCOTT\";"},
      {"03_tables/HR.NOT'LAR.sql", "CREATE TABLE \"HR\".\"NOT'LAR\""},
      {"03_tables/HR.NOT'LAR.sql", "COMMENT ON TABLE \"HR\".\"NOT'LAR\" IS 'O''Brien''s notes';"},
      {"03_tables/HR.NOT'LAR.sql", "GRANT SELECT ON \"HR\".\"NOT'LAR\" TO \"SCOTT\" WITH GRANT OPTION;"},
      {"01_sequences/HR.GOREV_SEQ.sql", "CREATE SEQUENCE  \"HR\".\"GOREV_SEQ\""},
      {"08_synonyms/HR.GOREVLER.sql", "SYNONYM \"HR\".\"GOREVLER\" FOR \"HR\".\"Gorevler\""},
      {"09_code/HR.PKG_GOREV.sql", "PACKAGE BODY \"HR\".\"PKG_GOREV\""},
      {"10_triggers/HR.GOREVLER_BU.sql", "TRIGGER \"HR\".\"GOREVLER_BU\""},
  };
  for (const auto& c : icerikler) EXPECT_NE(oku(d / c.dosya).find(c.parca), std::string::npos) << c.dosya << "\n" << oku(d / c.dosya);
  {
    // the package's spec and body each once
    const auto paket = oku(d / "09_code/HR.PKG_GOREV.sql");
    const auto govde = paket.find("PACKAGE BODY");
    EXPECT_EQ(paket.find("PACKAGE BODY", govde + 1), std::string::npos) << paket;
    EXPECT_NE(paket.find("PACKAGE \"HR\".\"PKG_GOREV\""), std::string::npos) << paket;
  }

  auto g = kosu_gunlugu_oku(d);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->bitis);
  EXPECT_EQ(g->toplam, o.toplam);
  EXPECT_EQ(g->biten.size(), o.toplam);
  EXPECT_EQ(g->ayarOzeti, ayar_ozeti_hesapla(a));
  EXPECT_EQ(g->baglanti, "DEV");
  EXPECT_TRUE(g->hatalar.empty());
  EXPECT_EQ(g->dosyalar.size(), HR_IS_DOSYASI);
  // Objects without a section's DDL get no file: their jobs end with the note "bos". The index
  // job of HR.Gorevler also names the index it could not read.
  std::size_t bos = 0;
  for (const auto& s : o.satirlar) bos += s.not_ == "bos";
  EXPECT_EQ(bos, o.toplam - HR_IS_DOSYASI - 1);
  const auto gorevler = std::find_if(o.satirlar.begin(), o.satirlar.end(), [](const IsDurumu& s) { return s.is == "HR.Gorevler.TABLE.Index"; });
  ASSERT_NE(gorevler, o.satirlar.end());
  EXPECT_EQ(gorevler->durum, "tamam");
  EXPECT_EQ(gorevler->not_, "bos; index SYSTEM.GOREV_ONCELIK_IX not written: HR cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)");
  // The load script calls every file, the data-free tables before their foreign keys.
  const auto betik = oku(d / "_yukle.sql");
  EXPECT_NE(betik.find("@@09_code/HR.EMP_DEPARTMENT_IX.sql\n"), std::string::npos) << betik;
  EXPECT_LT(betik.find("PROMPT == 03_tables"), betik.find("PROMPT == 12_ref_constraints"));
  // All jobs on the session of the worker that reached the queue first, closed at the end.
  EXPECT_EQ(export_oturumlari().size(), 1u);
  EXPECT_EQ(kayit_.metodlar().back(), "kapat");
}

TEST_F(ExportKosu, KosuIsParcacigiHatayiKaydeder) {
  // A file where the run folder should be: the driver fails before any worker, the run thread's
  // body ends the run with that error and writes its one log line.
  const fs::path engel = ev_.kok() / "engel";
  std::ofstream(engel) << "x";
  auto a = hr_ddl();
  auto b = baglam(a, engel / "kosu");
  auto k = kosu_olustur(b.isler.size(), b.dizin);
  export_kosusu(Gunluk(app()), b, k, export_cagri_islevi(sc()), export_oturumu_ac(app(), sc(), "DEV"));
  const auto o = kosu_ozeti_al(*k);
  EXPECT_TRUE(o.bitti);
  ASSERT_TRUE(o.hata);
  EXPECT_EQ(o.hata->rfind((engel / "kosu").string() + ": ", 0), 0u) << *o.hata;
  EXPECT_EQ(o.biten, 0u);
  EXPECT_TRUE(export_oturumlari().empty()) << "no worker, no session";
  const auto satirlar = log_satirlari("export_kosu");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_NE(satirlar[0].find("biten=0 hatali=0 satir=0 bayt=0"), std::string::npos) << satirlar[0];
}

TEST_F(ExportKosu, DigerDuzenlerVeBaslik) {
  auto a = hr_ddl();
  a.cikti.duzen = "obje-basina";
  a.cikti.baslikYorumu = true;
  a.ddl.dosyaBasi = "SET DEFINE OFF  \n";
  a.kapsam.tipler = {"VIEW"};
  auto o = kos(a);
  const fs::path d = ev_.kok() / "out" / "kosu";
  EXPECT_EQ(dosyalar(d), (std::vector<std::string>{"HR.EMP_DETAILS_VIEW.sql", "_kosu.json", "_yukle.sql"}));
  EXPECT_EQ(o.dosyaSayisi, 2u);
  const auto metin = oku(d / "HR.EMP_DETAILS_VIEW.sql");
  EXPECT_EQ(metin.rfind("-- Tessaravondel ", 0), 0u) << metin;
  EXPECT_NE(metin.find(" export · DEV · "), std::string::npos);
  EXPECT_NE(metin.find("\n\nSET DEFINE OFF\nCREATE OR REPLACE"), std::string::npos) << metin;
  EXPECT_EQ(o.satirlar.at(0).bayt, metin.size());

  // A second run into the same folder with "numarala" writes beside the first file, and its load
  // script calls the file it wrote.
  a.cikti.mevcutDosya = "numarala";
  o = kos(a);
  EXPECT_EQ(dosyalar(d), (std::vector<std::string>{"HR.EMP_DETAILS_VIEW (2).sql", "HR.EMP_DETAILS_VIEW.sql", "_kosu.json", "_yukle.sql"}));
  EXPECT_NE(oku(d / "_yukle.sql").find("@@\"HR.EMP_DETAILS_VIEW (2).sql\"\n"), std::string::npos);
  // "atla" writes nothing and says so. Its settings are not the earlier runs' (the choice is part
  // of the digest), so its log starts afresh and lists no file: the load script alone counts.
  a.cikti.mevcutDosya = "atla";
  o = kos(a);
  EXPECT_EQ(o.satirlar.at(0).not_, "mevcut, atlandi");
  EXPECT_EQ(o.dosyaSayisi, 1u);
  auto g = kosu_gunlugu_oku(d);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->dosyalar.empty());
  EXPECT_EQ(g->ayarOzeti, ayar_ozeti_hesapla(a));
}

TEST_F(ExportKosu, IsciSayisiVeOturumlar) {
  // 0 workers run as one, 20 as eight; with fewer than 50 jobs the first takes them all.
  for (std::uint64_t paralel : {0u, 20u}) {
    auto a = hr_ddl();
    a.cikti.paralel = paralel;
    std::mutex m;
    std::vector<std::uint32_t> acilan;
    auto gercek = export_oturumu_ac(app(), sc(), "DEV");
    auto b = baglam(a, ev_.kok() / ("p" + std::to_string(paralel)));
    auto k = kosu_olustur(b.isler.size(), b.dizin);
    auto r = kosu_surucusu(export_cagri_islevi(sc()), b, k, [&](std::uint32_t no) {
      std::lock_guard g(m);
      acilan.push_back(no);
      return gercek(no);
    });
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(acilan.size(), 1u) << paralel;
    EXPECT_TRUE(kosu_ozeti_al(*k).bitti);
  }
  // 60 jobs, three workers: the second batch goes to another worker, on its own session.
  auto a = hr_ddl();
  a.cikti.paralel = 3;
  auto b = baglam(a, ev_.kok() / "p3");
  const auto tek = b.isler;
  b.isler.clear();
  // The same jobs six times over; the run gives the copies files of their own.
  while (b.isler.size() < 60) b.isler.insert(b.isler.end(), tek.begin(), tek.end());
  b.isler.resize(60);
  std::mutex m;
  std::set<std::uint32_t> acilan;
  auto gercek = export_oturumu_ac(app(), sc(), "DEV");
  auto k = kosu_olustur(b.isler.size(), b.dizin);
  auto r = kosu_surucusu(export_cagri_islevi(sc()), b, k, [&](std::uint32_t no) {
    {
      std::lock_guard g(m);
      acilan.insert(no);
    }
    return gercek(no);
  });
  ASSERT_TRUE(r);
  EXPECT_GE(acilan.size(), 1u);
  EXPECT_LE(acilan.size(), 2u) << "60 jobs make two batches";
  for (auto no : acilan) EXPECT_TRUE(no >= 1 && no <= 3);
  EXPECT_EQ(kosu_ozeti_al(*k).biten, b.isler.size());
}

TEST_F(ExportKosu, IptalYarimDosyaBirakmaz) {
  auto a = hr_ddl();
  auto b = baglam(a, ev_.kok() / "iptal");
  auto k = kosu_olustur(b.isler.size(), b.dizin);
  // The cancel comes while the second GET_DDL is under way on the database.
  ariza_yaz(json::array({{{"id", "yavas"}, {"tur", "gecikme"}, {"sql", "get_ddl"}, {"ms", 200}, {"kez", 0}}}));
  auto gercek = export_cagri_islevi(sc());
  std::atomic<int> ddl{0};
  auto cagir = std::make_shared<const CagriIslevi>([&](std::string_view metod, json p) {
    if (metod == "sorgula" && p.value("sql", "").find("get_ddl") != std::string::npos && ++ddl == 2) kosu_iptal_et(*k);
    return (*gercek)(metod, std::move(p));
  });
  auto r = kosu_surucusu(cagir, b, k, export_oturumu_ac(app(), sc(), "DEV"));
  ASSERT_TRUE(r);
  const auto o = kosu_ozeti_al(*k);
  EXPECT_EQ(o.hata, "iptal");
  EXPECT_TRUE(o.bitti);
  EXPECT_LT(o.biten, o.toplam) << "no job after the cancel";
  EXPECT_FALSE(r->bitis);
  auto g = kosu_gunlugu_oku(b.dizin);
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->bitis);
  for (const auto& f : dosyalar(b.dizin)) EXPECT_FALSE(f.ends_with(".part")) << f;
}

TEST_F(ExportKosu, DurIlkHatadaKalanlariKosmaz) {
  auto a = hr_ddl();
  a.cikti.hataOlursa = "dur";
  ariza_yaz(json::array({{{"id", "h"}, {"tur", "hata"}, {"sql", "get_ddl"}, {"hata", "ORA-31603: object not found"}}}));
  auto b = baglam(a, ev_.kok() / "dur");
  auto k = kosu_olustur(b.isler.size(), b.dizin);
  auto r = kosu_surucusu(export_cagri_islevi(sc()), b, k, export_oturumu_ac(app(), sc(), "DEV"));
  ASSERT_TRUE(r);
  const auto o = kosu_ozeti_al(*k);
  ASSERT_TRUE(o.hata);
  EXPECT_TRUE(o.hata->starts_with("ORA-31603: object not found")) << *o.hata;
  EXPECT_EQ(o.biten, 1u) << "the failing job is the last one run";
  EXPECT_EQ(o.hatali, 1u);
  EXPECT_FALSE(r->bitis);
  ASSERT_EQ(r->hatalar.size(), 1u);
  EXPECT_EQ(r->hatalar[0].is, is_anahtari(b.isler[0]));

  // The same failure with "devam": every job runs and the run completes.
  a.cikti.hataOlursa = "devam";
  ariza_yaz(json::array({{{"id", "h2"}, {"tur", "hata"}, {"sql", "get_ddl"}, {"hata", "ORA-31603: object not found"}}}));
  b = baglam(a, ev_.kok() / "devam");
  k = kosu_olustur(b.isler.size(), b.dizin);
  r = kosu_surucusu(export_cagri_islevi(sc()), b, k, export_oturumu_ac(app(), sc(), "DEV"));
  ASSERT_TRUE(r);
  EXPECT_EQ(kosu_ozeti_al(*k).hata, std::nullopt);
  EXPECT_EQ(kosu_ozeti_al(*k).biten, b.isler.size());
  EXPECT_TRUE(r->bitis);
}

TEST_F(ExportKosu, OturumAcilamazsaKosuHatayla) {
  // The account is locked after the user connected: no worker session opens.
  ariza_yaz(json::array({{{"id", "kilit"}, {"tur", "parola"}, {"kullanici", "HR"}, {"durum", "kilitli"}}}));
  auto a = hr_ddl();
  a.cikti.paralel = 2;
  const auto o = kos(a);
  ASSERT_TRUE(o.hata);
  EXPECT_NE(o.hata->find("ORA-28000"), std::string::npos) << *o.hata;
  EXPECT_EQ(o.biten, 0u);
  auto g = kosu_gunlugu_oku(ev_.kok() / "out" / "kosu");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->bitis) << "a run with jobs never run has not completed";
  EXPECT_EQ(g->hatalar.size(), o.toplam);
  EXPECT_EQ(dosyalar(ev_.kok() / "out" / "kosu"), std::vector<std::string>{"_kosu.json"});
}

TEST_F(ExportKosu, BaslatmaDenetimleriSirayla) {
  auto a = hr_ddl();
  a.cikti.dizin = "   ";
  EXPECT_EQ(baslat(a).error(), "dizin-yok");
  // Outside the output folder.
  a = hr_ddl();
  a.cikti.altKlasor = "../disari";
  auto r = baslat(a);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("outside the output folder"), std::string::npos) << r.error();
  EXPECT_FALSE(fs::exists(ev_.kok() / "disari"));
  a.cikti.altKlasor = "/tmp/mutlak";
  EXPECT_FALSE(baslat(a));
  a.cikti.altKlasor = "  ";
  EXPECT_TRUE(cikti_icinde_mi(ev_.kok() / "out", klasor_adi_olustur(ev_.kok() / "out", a, "DEV")));
  // Nothing in scope.
  a = hr_ddl();
  a.kapsam.semalar = {"YOK"};
  EXPECT_EQ(baslat(a).error(), "plan-bos");
  // A run under way refuses a second start; a finished one does not.
  a = hr_ddl();
  ariza_yaz(json::array({{{"id", "tut"}, {"tur", "gecikme"}, {"sql", "get_ddl"}, {"ms", 60000}, {"tutulur", true}}}));
  ASSERT_TRUE(baslat(a));
  EXPECT_EQ(baslat(a).error(), "kosu-suruyor");
  auto d = export_durum(durum());
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->bitti);
  // Closed connection comes before the running run.
  baglanti_komutlari::baglanti_kapat(app(), "DEV");
  EXPECT_NE(baslat(a).error().find("is not connected"), std::string::npos);
  export_iptal(durum());
  ariza_yaz(json::array());
  std::shared_ptr<Kosu> k;
  {
    std::lock_guard g(durum().kilit);
    k = durum().kosu->kosu;
  }
  ASSERT_TRUE(bitmesini_bekle(*k, std::chrono::seconds(60)));
  EXPECT_EQ(kosu_ozeti_al(*k).hata, "iptal");
}

TEST_F(ExportKosu, TabloVerisi) {
  auto a = hr_ddl();
  a.ddl.dahil = false;
  a.veri.dahil = true;
  a.veri.bicimler = {"insert", "csv", "json"};
  a.veri.insertTuru = "tek";
  a.kapsam.dahil = "DEPARTMENTS";
  a.kapsam.tipler = {"TABLE"};
  const auto o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
  const fs::path d = ev_.kok() / "out" / "kosu";
  EXPECT_EQ(dosyalar(d), (std::vector<std::string>{"13_data/HR.DEPARTMENTS.csv", "13_data/HR.DEPARTMENTS.json",
                                                   "13_data/HR.DEPARTMENTS.sql", "_kosu.json", "_yukle.sql"}));
  // The load script calls the INSERT file alone: CSV and JSON are not SQL.
  EXPECT_NE(oku(d / "_yukle.sql").find("\nPROMPT == 13_data\n@@13_data/HR.DEPARTMENTS.sql\n\nCOMMIT;\n"), std::string::npos);
  const auto sql = oku(d / "13_data/HR.DEPARTMENTS.sql");
  EXPECT_NE(sql.find("INSERT INTO \"HR\".\"DEPARTMENTS\" (\"DEPARTMENT_ID\""), std::string::npos) << sql;
  EXPECT_TRUE(sql.ends_with("COMMIT;\n"));
  const auto csv = oku(d / "13_data/HR.DEPARTMENTS.csv");
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "DEPARTMENT_ID,", 0), 0u) << csv.substr(0, 80);
  const auto satirlar = std::count(csv.begin(), csv.end(), '\n') - 1;
  EXPECT_EQ(static_cast<std::uint64_t>(satirlar), o.satirlar.at(0).satir);
  EXPECT_GT(satirlar, 0);
  const auto js = json::parse(oku(d / "13_data/HR.DEPARTMENTS.json"));
  ASSERT_TRUE(js.is_array());
  EXPECT_EQ(static_cast<long>(js.size()), satirlar);
  EXPECT_EQ(o.satir, 3u * static_cast<std::uint64_t>(satirlar)) << "every format's rows count in the run";

  // A filter that is not one condition is refused before anything starts.
  a.veri.whereFiltresi = "1=1) UNION SELECT * FROM x WHERE (1=1";
  EXPECT_NE(baslat(a).error().find("not one condition"), std::string::npos);
  a.veri.whereFiltresi = "department_name = 'a;b' AND (1=1)";
  EXPECT_TRUE(where_filtresi_guvenli(a.veri.whereFiltresi));
  EXPECT_FALSE(where_filtresi_guvenli("1=1; DROP TABLE x"));
  EXPECT_FALSE(where_filtresi_guvenli("(1=1"));
}

// The settings of a data run over the tables matching `desen`.
ExportAyarlari veri_ayari(ExportAyarlari a, const std::string& desen, std::vector<std::string> bicimler) {
  a.ddl.dahil = false;
  a.veri.dahil = true;
  a.veri.bicimler = std::move(bicimler);
  a.kapsam.dahil = desen;
  a.kapsam.tipler = {"TABLE"};
  return a;
}

// HR.OLCUMLER holds timestamps with and without a zone, numbers past 2^53, a CLOB and BLOBs, one
// of them 40,000 bytes that the sidecar sends cut short. Every format is read back by a reader
// that shares no code with the writers.
TEST_F(ExportKosu, VeriBicimleriGeriOkunur) {
  auto a = veri_ayari(hr_ddl(), "OLCUMLER", {"insert", "csv", "json", "sqlldr", "xlsx"});
  a.veri.insertTuru = "tek";
  a.veri.csvBom = false;
  const auto o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  ASSERT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
  const fs::path d = ev_.kok() / "out" / "kosu" / "13_data";
  EXPECT_EQ(dosyalar(d), (std::vector<std::string>{"HR.OLCUMLER.csv", "HR.OLCUMLER.ctl", "HR.OLCUMLER.dat",
                                                   "HR.OLCUMLER.json", "HR.OLCUMLER.sql", "HR.OLCUMLER.xlsx"}));
  ASSERT_EQ(o.satirlar.size(), 1u);
  EXPECT_EQ(o.satirlar[0].satir, 4u);
  EXPECT_EQ(o.satir, 20u) << "five formats of four rows";
  const auto& n = o.satirlar[0].not_;
  // The 40,000-byte value reached none of the formats whole.
  EXPECT_NE(n.find("insert: binary values written as placeholders: VERI (1)"), std::string::npos) << n;
  EXPECT_NE(n.find("csv: binary values written as placeholders: VERI (3)"), std::string::npos) << n;
  EXPECT_NE(n.find("json: binary values written as placeholders: VERI (1)"), std::string::npos) << n;

  const auto csv = xlsx::calistir(
      "/usr/bin/python3 -c 'import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\", "
      "encoding=\"utf-8\")))))' " +
      xlsx::tirnakla(d / "HR.OLCUMLER.csv"));
  ASSERT_EQ(csv.durum, 0) << csv.metin;
  const auto c = json::parse(csv.metin);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], json::array({"OLCUM_ID", "ZAMAN", "ANI", "DEGER", "BUYUK", "ETIKET", "VERI", "NOTLAR"}));
  EXPECT_EQ(c[1][1], "2024-03-05 14:07:09.123456");
  EXPECT_EQ(c[1][2], "2024-03-05 14:07:09.250000 +03:00");
  EXPECT_EQ(c[1][4], "9007199254740993");
  EXPECT_EQ(c[1][6], "<BLOB 8 B>");
  EXPECT_EQ(c[3][5], "") << "NULL is an empty field";

  const auto js = json::parse(xlsx::dosya_oku(d / "HR.OLCUMLER.json"));
  ASSERT_EQ(js.size(), 4u);
  EXPECT_EQ(js[0].begin().key(), "ANI") << "members in name order";
  EXPECT_EQ(js[0]["VERI"]["base64"], "iVBORw0KGgo=");
  EXPECT_EQ(js[3]["VERI"]["boyut"], 40000);
  EXPECT_TRUE(js[3]["VERI"]["base64"].is_null());

  const auto x = xlsx::openpyxl_oku(d / "HR.OLCUMLER.xlsx");
  ASSERT_TRUE(x.is_object()) << x.dump();
  ASSERT_EQ(x["satirlar"].size(), 5u);
  EXPECT_EQ(x["satirlar"][1]["E2"], json::array({"n", 9007199254740993})) << x["satirlar"][1].dump();
  EXPECT_EQ(x["satirlar"][1]["F2"], json::array({"s", "yarım"}));
  EXPECT_EQ(x["satirlar"][1]["B2"], json::array({"s", "2024-03-05 14:07:09.123456"}));

  const auto ctl = xlsx::dosya_oku(d / "HR.OLCUMLER.ctl");
  EXPECT_NE(ctl.find("INFILE 'HR.OLCUMLER.dat'\nAPPEND INTO TABLE \"HR\".\"OLCUMLER\"\n"), std::string::npos) << ctl;
  EXPECT_NE(ctl.find("  \"ANI\" TIMESTAMP WITH TIME ZONE 'YYYY-MM-DD HH24:MI:SS.FF6 TZR',\n"), std::string::npos) << ctl;
  EXPECT_NE(ctl.find("  \"NOTLAR\" CHAR(1000000)\n)\n"), std::string::npos) << ctl;
  const auto dat = xlsx::dosya_oku(d / "HR.OLCUMLER.dat");
  EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 4) << "no header, one record a row";
  EXPECT_EQ(dat.rfind("1|2024-03-05 14:07:09.123456|2024-03-05 14:07:09.250000 +03:00|0.5|", 0), 0u) << dat.substr(0, 120);

  // Another NULL marker: the CSV takes it, SQL*Loader's NULL stays the empty field.
  a.veri.nullGosterimi = "\\N";
  a.veri.bicimler = {"sqlldr", "csv"};
  a.cikti.altKlasor = "ikinci";
  ASSERT_EQ(kos(a).hata, std::nullopt);
  const fs::path d2 = ev_.kok() / "out" / "ikinci" / "13_data";
  EXPECT_EQ(xlsx::dosya_oku(d2 / "HR.OLCUMLER.dat").find("\\N"), std::string::npos);
  EXPECT_NE(xlsx::dosya_oku(d2 / "HR.OLCUMLER.csv").find("\\N"), std::string::npos);
}

// The scripts of every INSERT form, run on the emptied table, give back its rows; the table is
// named as the catalogue holds it (mixed case), its key orders the rows, the row limit keeps the
// first ones by key.
TEST_F(ExportKosu, BetiklerTabloyuGeriKurar) {
  auto cagir = [&](const std::string& sql) { return sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}}); };
  ASSERT_TRUE(cagir("create table \"Karisik\" (ID number(10) primary key, AD varchar2(40), GUN date, AN timestamp(6), UZUN clob, ANAHTARSIZ number)"));
  ASSERT_TRUE(cagir("insert into \"Karisik\" values (3, 'üç ''tırnak''', TO_DATE('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS'), TO_TIMESTAMP('2024-01-02 03:04:05.123456','YYYY-MM-DD HH24:MI:SS.FF6'), 'kısa', NULL)"));
  ASSERT_TRUE(cagir("insert into \"Karisik\" values (1, NULL, NULL, NULL, NULL, 7)"));
  ASSERT_TRUE(cagir("insert into \"Karisik\" values (2, 'iki', NULL, NULL, rpad('x', 4000, 'y') || rpad('z', 4000, 'w'), 8)"));
  ASSERT_TRUE(cagir("commit"));
  ASSERT_TRUE(katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));
  const std::string secim = "select ID, AD, TO_CHAR(GUN,'YYYY-MM-DD HH24:MI:SS') G, TO_CHAR(AN,'YYYY-MM-DD HH24:MI:SS.FF6') A, UZUN, ANAHTARSIZ from \"Karisik\" order by ID";
  auto once = cagir(secim);
  ASSERT_TRUE(once) << once.error();

  auto betigi_kos = [&](const std::string& betik) {
    // The script's statements, as SQL*Plus would send them one by one.
    std::size_t bas = 0;
    for (std::size_t i = betik.find(";\n"); i != std::string::npos; i = betik.find(";\n", bas)) {
      const auto deyim = betik.substr(bas, i - bas);
      bas = i + 2;
      auto r = cagir(deyim);
      if (!r) return r.error() + "\n" + deyim.substr(0, 400);
    }
    return std::string{};
  };
  for (const char* tur : {"tek", "all", "merge"}) {
    SCOPED_TRACE(tur);
    auto a = veri_ayari(hr_ddl(), "Karisik", {"insert"});
    a.veri.insertTuru = tur;
    a.veri.commitSikligi = 2;
    a.cikti.altKlasor = std::string("betik-") + tur;
    const auto o = kos(a);
    ASSERT_EQ(o.hata, std::nullopt);
    ASSERT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
    const auto betik = xlsx::dosya_oku(ev_.kok() / "out" / a.cikti.altKlasor / "13_data" / "HR.Karisik.sql");
    ASSERT_NE(betik.find("\"HR\".\"Karisik\""), std::string::npos) << betik.substr(0, 300);
    const bool merge = std::string_view(tur) == "merge";
    const auto bir = betik.find(merge ? "SELECT 1 \"ID\"" : "VALUES (1, NULL");
    ASSERT_NE(bir, std::string::npos) << betik.substr(0, 300);
    EXPECT_LT(bir, betik.find(merge ? "SELECT 2 \"ID\"" : "(2, 'iki'")) << "rows in key order";
    ASSERT_TRUE(cagir("delete from \"Karisik\""));
    EXPECT_EQ(betigi_kos(betik), "");
    auto sonra = cagir(secim);
    ASSERT_TRUE(sonra) << sonra.error();
    EXPECT_EQ((*sonra)["satirlar"], (*once)["satirlar"]);
    if (merge) {
      // A second run of a MERGE script changes nothing and adds no row.
      EXPECT_EQ(betigi_kos(betik), "");
      EXPECT_EQ((*cagir(secim))["satirlar"], (*once)["satirlar"]);
    }
  }

  auto a = veri_ayari(hr_ddl(), "Karisik", {"csv"});
  a.veri.satirLimiti = 2;
  a.veri.csvBom = false;
  a.cikti.altKlasor = "sinirli";
  ASSERT_EQ(kos(a).hata, std::nullopt);
  const auto csv = xlsx::dosya_oku(ev_.kok() / "out" / "sinirli" / "13_data" / "HR.Karisik.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "ID,AD,GUN,AN,UZUN,ANAHTARSIZ");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
  EXPECT_NE(csv.find("\n1,"), std::string::npos);
  EXPECT_NE(csv.find("\n2,"), std::string::npos);
  EXPECT_EQ(csv.find("\n3,"), std::string::npos) << "the first two by key";

  // "atla" leaves the file there and notes it; "numarala" writes beside it.
  a.cikti.mevcutDosya = "atla";
  auto o = kos(a);
  EXPECT_NE(o.satirlar.at(0).not_.find("csv: mevcut, atlandi"), std::string::npos) << o.satirlar.at(0).not_;
  a.cikti.mevcutDosya = "numarala";
  ASSERT_EQ(kos(a).hata, std::nullopt);
  EXPECT_EQ(xlsx::dosya_oku(ev_.kok() / "out" / "sinirli" / "13_data" / "HR.Karisik (2).csv"), csv);
}

// A table of every column kind the job tells apart: LONG is left out and named, RAW and the LOBs
// are written by their rules, the local time zone kind carries the session's zone, intervals
// their texts; its INSERT script gives the row back.
TEST_F(ExportKosu, TumKolonTurleri) {
  auto cagir = [&](const std::string& sql) { return sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}}); };
  ASSERT_TRUE(cagir("create table TIPLER (ID number(4) primary key, UZUN long, HAM raw(16), B blob, C clob, NC nclob, "
                    "BF binary_float, BD binary_double, G date, Z timestamp(6), ZD timestamp(6) with time zone, "
                    "ZY timestamp(6) with local time zone, GS interval day(2) to second(6), YA interval year(2) to month)"));
  ASSERT_TRUE(cagir("insert into TIPLER values (1, 'uzun metin', HEXTORAW('0A0B0C'), HEXTORAW('FF00'), 'c''lob', 'nçlob', 1.5, "
                    "2.25, TO_DATE('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS'), "
                    "TO_TIMESTAMP('2024-01-02 03:04:05.123456','YYYY-MM-DD HH24:MI:SS.FF6'), "
                    "TO_TIMESTAMP_TZ('2024-01-02 03:04:05.5 +03:00','YYYY-MM-DD HH24:MI:SS.FF TZR'), TIMESTAMP '2024-01-02 03:04:05.25', "
                    "TO_DSINTERVAL('+01 02:03:04.500000'), TO_YMINTERVAL('-01-02'))"));
  ASSERT_TRUE(cagir("insert into TIPLER (ID) values (2)"));
  ASSERT_TRUE(cagir("commit"));
  ASSERT_TRUE(katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));

  auto a = veri_ayari(hr_ddl(), "TIPLER", {"insert", "csv", "sqlldr", "json", "xlsx"});
  a.veri.insertTuru = "tek";
  a.veri.csvBom = false;
  const auto o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  ASSERT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
  EXPECT_NE(o.satirlar.at(0).not_.find("columns not written: UZUN"), std::string::npos) << o.satirlar.at(0).not_;
  const fs::path d = ev_.kok() / "out" / "kosu" / "13_data";
  const auto csv = xlsx::dosya_oku(d / "HR.TIPLER.csv");
  EXPECT_EQ(csv, "ID,HAM,B,C,NC,BF,BD,G,Z,ZD,ZY,GS,YA\n"
                 "1,<BLOB 3 B>,<BLOB 2 B>,c'lob,nçlob,1.5,2.25,2024-01-02 03:04:05,2024-01-02 03:04:05.123456,"
                 "2024-01-02 03:04:05.500000 +03:00,2024-01-02 03:04:05.250000 +00:00,+01 02:03:04.500000,-01-02\n"
                 "2,,,,,,,,,,,,\n");
  const auto ctl = xlsx::dosya_oku(d / "HR.TIPLER.ctl");
  EXPECT_NE(ctl.find("  \"NC\" CHAR(1000000),\n"), std::string::npos) << ctl;
  EXPECT_NE(ctl.find("  \"ZY\" TIMESTAMP WITH TIME ZONE 'YYYY-MM-DD HH24:MI:SS.FF6 TZR',\n  \"GS\",\n  \"YA\"\n)\n"), std::string::npos) << ctl;
  const auto js = json::parse(xlsx::dosya_oku(d / "HR.TIPLER.json"));
  EXPECT_EQ(js[0]["HAM"], (json{{"base64", "CgsM"}, {"blob", true}, {"boyut", 3}}));
  EXPECT_FALSE(js[0].contains("UZUN"));

  const std::string secim = "select ID, RAWTOHEX(HAM) H, RAWTOHEX(B) B, C, NC, BF, BD, TO_CHAR(G,'YYYY-MM-DD HH24:MI:SS') G, "
                            "TO_CHAR(Z,'YYYY-MM-DD HH24:MI:SS.FF6') Z, TO_CHAR(ZD,'YYYY-MM-DD HH24:MI:SS.FF6 TZR') ZD, "
                            "TO_CHAR(CAST(ZY AS TIMESTAMP WITH TIME ZONE),'YYYY-MM-DD HH24:MI:SS.FF6 TZR') ZY, GS, YA from TIPLER order by ID";
  auto once = cagir(secim);
  ASSERT_TRUE(once) << once.error();
  const auto betik = xlsx::dosya_oku(d / "HR.TIPLER.sql");
  EXPECT_NE(betik.find("HEXTORAW('0A0B0C')"), std::string::npos) << betik;
  EXPECT_NE(betik.find("TO_DSINTERVAL('+01 02:03:04.500000'), TO_YMINTERVAL('-01-02')"), std::string::npos) << betik;
  ASSERT_TRUE(cagir("delete from TIPLER"));
  std::size_t bas = 0;
  for (std::size_t i = betik.find(";\n"); i != std::string::npos; i = betik.find(";\n", bas)) {
    auto r = cagir(betik.substr(bas, i - bas));
    ASSERT_TRUE(r) << r.error() << "\n" << betik.substr(bas, i - bas);
    bas = i + 2;
  }
  auto sonra = cagir(secim);
  ASSERT_TRUE(sonra) << sonra.error();
  EXPECT_EQ((*sonra)["satirlar"], (*once)["satirlar"]);
}

// The bytes of the delimited and JSON formats: the array and line forms, an empty result, the tab
// separator with its header, and one byte order mark when both the code page and the CSV ask.
TEST_F(ExportKosu, BicimBaytlari) {
  const std::string d10 = R"({"DEPARTMENT_ID":10,"DEPARTMENT_NAME":"Administration","LOCATION":"Ankara"})";
  const std::string d20 = R"({"DEPARTMENT_ID":20,"DEPARTMENT_NAME":"Marketing","LOCATION":"İzmir"})";
  struct Durum {
    const char* ad;
    const char* bicim;
    std::function<void(ExportAyarlari&)> ayarla;
    std::string beklenen;
  } durumlar[] = {
      {"dizi", "json", [](auto&) {}, "[\n  " + d10 + ",\n  " + d20 + "\n]\n"},
      {"ndjson", "json", [](auto& a) { a.veri.jsonBicimi = "ndjson"; }, d10 + "\n" + d20 + "\n"},
      {"bos-dizi", "json", [](auto& a) { a.veri.whereFiltresi = "1 = 0"; }, "[\n\n]\n"},
      {"bos-ndjson", "json", [](auto& a) { a.veri.whereFiltresi = "1 = 0"; a.veri.jsonBicimi = "ndjson"; }, ""},
      {"sekme", "csv", [](auto& a) { a.veri.csvAyirici = "tab"; a.veri.csvBom = false; },
       "DEPARTMENT_ID\tDEPARTMENT_NAME\tLOCATION\n10\tAdministration\tAnkara\n20\tMarketing\tİzmir\n"},
      {"bom-bir-kez", "csv", [](auto& a) { a.cikti.kodlama = "UTF-8-BOM"; a.veri.csvBom = true; a.veri.csvBaslik = false; },
       "\xEF\xBB\xBF" "10,Administration,Ankara\n20,Marketing,İzmir\n"},
      {"bom", "csv", [](auto& a) { a.veri.csvBom = true; a.veri.csvBaslik = false; a.veri.csvAyirici = ";"; },
       "\xEF\xBB\xBF" "10;Administration;Ankara\n20;Marketing;İzmir\n"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto a = veri_ayari(hr_ddl(), "DEPARTMENTS", {d.bicim});
    a.veri.satirLimiti = 2;
    a.cikti.altKlasor = std::string("bayt-") + d.ad;
    d.ayarla(a);
    const auto o = kos(a);
    ASSERT_EQ(o.hata, std::nullopt);
    ASSERT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
    EXPECT_EQ(xlsx::dosya_oku(ev_.kok() / "out" / a.cikti.altKlasor / "13_data" / (std::string("HR.DEPARTMENTS.") + d.bicim)),
              d.beklenen);
  }
}

// What a format could not write as it stands is named in the job's notes: a CLOB over the inline
// limit in the script, the same text cut at a cell's limit in the workbook.
TEST_F(ExportKosu, YazilmayanlarNotlarda) {
  auto cagir = [&](const std::string& sql) { return sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}}); };
  ASSERT_TRUE(cagir("create table NOTLU (ID number(4) primary key, C clob)"));
  std::string uzun = "rpad('x', 4000, 'y')";
  for (int i = 0; i < 8; ++i) uzun += " || rpad('z', 4000, 'w')";
  ASSERT_TRUE(cagir("insert into NOTLU values (1, " + uzun + ")"));
  ASSERT_TRUE(cagir("insert into NOTLU values (2, 'kısa')"));
  ASSERT_TRUE(cagir("commit"));
  ASSERT_TRUE(katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));
  auto a = veri_ayari(hr_ddl(), "NOTLU", {"insert", "xlsx", "csv"});
  const auto o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  ASSERT_EQ(o.hatali, 0u) << (o.satirlar.empty() ? "" : o.satirlar[0].not_);
  const auto& n = o.satirlar.at(0).not_;
  EXPECT_NE(n.find("insert: CLOB values over the limit not written: C (1)"), std::string::npos) << n;
  EXPECT_NE(n.find("xlsx: texts over 32767 characters cut: C (1)"), std::string::npos) << n;
  EXPECT_EQ(n.find("csv:"), std::string::npos) << "the CSV holds the whole text: " << n;
  const fs::path d = ev_.kok() / "out" / "kosu" / "13_data";
  EXPECT_NE(xlsx::dosya_oku(d / "HR.NOTLU.sql").find("NULL /* CLOB limit exceeded */"), std::string::npos);
  EXPECT_NE(xlsx::dosya_oku(d / "HR.NOTLU.csv").find(std::string(3999, 'y')), std::string::npos);
}

// A cancel while the rows stream leaves neither the data nor the control file, nor any ".part".
TEST_F(ExportKosu, VeriIptaliDosyaBirakmaz) {
  for (const char* bicim : {"sqlldr", "xlsx", "insert"}) {
    SCOPED_TRACE(bicim);
    auto a = veri_ayari(hr_ddl(), "SAYILAR", {bicim});
    a.cikti.tampon = 100;
    auto b = baglam(a, ev_.kok() / (std::string("iptal-") + bicim));
    ASSERT_EQ(b.isler.size(), 1u);
    auto k = kosu_olustur(b.isler.size(), b.dizin);
    auto gercek = export_cagri_islevi(sc());
    int devam = 0;
    auto cagir = std::make_shared<const CagriIslevi>([&](std::string_view metod, json p) {
      if (metod == "devamOku" && ++devam == 2) kosu_iptal_et(*k);
      return (*gercek)(metod, std::move(p));
    });
    ASSERT_TRUE(kosu_surucusu(cagir, b, k, export_oturumu_ac(app(), sc(), "DEV")));
    const auto o = kosu_ozeti_al(*k);
    EXPECT_EQ(o.hatali, 1u);
    EXPECT_EQ(o.satirlar.at(0).not_, "iptal");
    EXPECT_EQ(devam, 2) << "the job stops after the block in progress";
    for (const auto& f : dosyalar(b.dizin)) EXPECT_TRUE(f == "_kosu.json" || f == "_yukle.sql") << f;
  }
}

TEST_F(ExportKosu, DevamKosusuYalnizBuKlasorunKendiKosusu) {
  auto a = hr_ddl();
  const fs::path d = ev_.kok() / "out" / "kosu";
  const auto isler = baglam(a, d).isler;
  ASSERT_GT(isler.size(), 10u);
  // An earlier run of these settings finished its first ten jobs and was cancelled.
  KosuGunlugu g;
  g.ayarOzeti = ayar_ozeti_hesapla(a);
  g.baglanti = "DEV";
  g.baslangic = "2020-01-02 03:04:05";
  g.toplam = isler.size();
  for (std::size_t i = 0; i < 10; ++i) g.biten.push_back(is_anahtari(isler[i]));
  g.ayarlar = json_degere(a);
  fs::create_directories(d);
  ASSERT_TRUE(kosu_gunlugu_yaz(d, g));

  // Another connection's log, settings that are not their digest, a folder elsewhere: refused.
  auto baska = g;
  baska.baglanti = "PROD";
  ASSERT_TRUE(kosu_gunlugu_yaz(d, baska));
  auto r = baslat(a, d.string());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("cannot be resumed"), std::string::npos) << r.error();
  auto oynanmis = g;
  oynanmis.ayarlar["veri"]["whereFiltresi"] = "1=0";
  ASSERT_TRUE(kosu_gunlugu_yaz(d, oynanmis));
  EXPECT_FALSE(baslat(a, d.string()));
  fs::create_directories(ev_.kok() / "baska" / "kosu");
  ASSERT_TRUE(kosu_gunlugu_yaz(ev_.kok() / "baska" / "kosu", g));
  r = baslat(a, (ev_.kok() / "baska" / "kosu").string());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("neither the output folder"), std::string::npos) << r.error();

  ASSERT_TRUE(kosu_gunlugu_yaz(d, g));
  ASSERT_TRUE(baslat(a, d.string() + "/"));
  std::shared_ptr<Kosu> k;
  {
    std::lock_guard gk(durum().kilit);
    k = durum().kosu->kosu;
  }
  ASSERT_TRUE(bitmesini_bekle(*k, std::chrono::seconds(60)));
  const auto o = kosu_ozeti_al(*k);
  EXPECT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.atlanan, 10u);
  EXPECT_EQ(o.biten, o.toplam);
  EXPECT_EQ(std::count_if(o.satirlar.begin(), o.satirlar.end(), [](const IsDurumu& s) { return s.durum == "atlandi"; }), 10);
  auto son = kosu_gunlugu_oku(d);
  ASSERT_TRUE(son);
  EXPECT_EQ(son->baslangic, "2020-01-02 03:04:05");
  EXPECT_TRUE(son->bitis);
  EXPECT_EQ(son->biten.size(), isler.size());
  EXPECT_EQ(std::vector<std::string>(son->biten.begin(), son->biten.begin() + 10), g.biten) << "the earlier ones first";
}

TEST_F(ExportKosu, ZipArsiviKlasorunYerine) {
  auto a = hr_ddl();
  a.cikti.zip = true;
  auto o = kos(a);
  EXPECT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(o.dosyaSayisi, 1u);
  EXPECT_FALSE(fs::exists(ev_.kok() / "out" / "kosu"));
  const fs::path arsiv = ev_.kok() / "out" / "kosu.zip";
  ASSERT_TRUE(fs::exists(arsiv));
  const std::string py = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; "
                         "n=z.namelist(); assert n==sorted(n) and '_kosu.json' in n and '_yukle.sql' in n, n\" " + arsiv.string();
  EXPECT_EQ(std::system(py.c_str()), 0);

  // Straight into the output folder: the archive beside it, the folder's files left in place.
  a.cikti.altKlasor = "";
  a.kapsam.tipler = {"VIEW"};
  o = kos(a);
  EXPECT_TRUE(fs::exists(ev_.kok() / "out.zip"));
  EXPECT_TRUE(fs::exists(ev_.kok() / "out" / "06_views" / "HR.EMP_DETAILS_VIEW.sql"));
  ASSERT_FALSE(o.notlar.empty());
  EXPECT_TRUE(o.notlar.back().starts_with("zip: ")) << o.notlar.back();
}

TEST_F(ExportKosu, Cakisma) {
  auto a = hr_ddl();
  auto c = export_cakisma(app(), "DEV", a);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->dizin, (ev_.kok() / "out" / "kosu").string());
  EXPECT_EQ(c->sayi, 0u);
  kos(a);
  c = export_cakisma(app(), "DEV", a);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->sayi, HR_IS_DOSYASI) << "the jobs' files, not the log or the load script";
  EXPECT_EQ(c->ornekler, (std::vector<std::string>{"01_sequences/HR.GOREV_SEQ.sql", "03_tables/HR.DEPARTMENTS.sql",
                                                   "03_tables/HR.EMPLOYEES.sql", "03_tables/HR.Gorevler.sql",
                                                   "03_tables/HR.NOT'LAR.sql"}));
  // A split data file is found by its first part.
  fs::rename(ev_.kok() / "out/kosu/06_views/HR.EMP_DETAILS_VIEW.sql", ev_.kok() / "out/kosu/06_views/HR.EMP_DETAILS_VIEW_001.sql");
  c = export_cakisma(app(), "DEV", a);
  EXPECT_EQ(c->sayi, HR_IS_DOSYASI);
  a.cikti.dizin = "";
  EXPECT_EQ(export_cakisma(app(), "DEV", a).error(), "dizin-yok");
}

}  // namespace
}  // namespace tessaravondel_test
