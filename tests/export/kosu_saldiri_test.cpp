// Schema export runs against the real sidecar and the simulated database, under what a hostile
// database or a hostile folder brings: names with line breaks, links inside the output folder,
// a folder full of the user's own files, a disk that fills up and a sidecar killed mid-stream.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "destek/sqlplus_okuyucu.hpp"
#include "export/betik_metni.hpp"
#include "export/kapsam.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_gunlugu.hpp"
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
namespace sp = tessaravondel_test::sqlplus;
using json = tessaravondel_lib::Json;

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every entry below `d` that is not a folder (links included, never followed), relative.
std::vector<std::string> dosyalar(const fs::path& d) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_directory() || it->is_symlink()) r.push_back(it->path().lexically_relative(d).string());
  std::sort(r.begin(), r.end());
  return r;
}

// The entries of a ZIP archive, as Python's zipfile reads them (a reader sharing no code with
// the writer), after it has checked every entry's CRC.
std::vector<std::string> arsiv_adlari(const fs::path& arsiv) {
  const fs::path cikti = arsiv.string() + ".adlar";
  const std::string py = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; "
                         "open(sys.argv[2],'w').write('\\n'.join(z.namelist()))\" '" + arsiv.string() + "' '" +
                         cikti.string() + "'";
  EXPECT_EQ(std::system(py.c_str()), 0) << arsiv;
  std::vector<std::string> r;
  std::istringstream s(oku(cikti));
  for (std::string l; std::getline(s, l);) r.push_back(l);
  fs::remove(cikti);
  return r;
}

class ExportSaldiri : public BenzetimTesti {
 protected:
  ExportSaldiri() { kaydet("DEV", "hr", "hr"); }

  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
    senkron();
  }
  void senkron() {
    auto s = katalog::senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
    ASSERT_TRUE(s) << s.error();
  }
  Sonuc<json> sql(const std::string& s) { return sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", s}}); }

  // HR's views (one small file) into out/kosu.
  ExportAyarlari ayar() const {
    ExportAyarlari a;
    a.kapsam.semalar = {"HR"};
    a.kapsam.tipler = {"VIEW"};
    a.kapsam.sistemHaric = true;
    a.veri.dahil = false;
    a.cikti.dizin = (ev_.kok() / "out").string();
    a.cikti.altKlasor = "kosu";
    return a;
  }
  ExportDurum& durum() { return app().durum<ExportDurum>(); }
  Sonuc<json> baslat(const ExportAyarlari& a) { return export_baslat(app(), sc(), app(), durum(), "DEV", a, std::nullopt); }
  KosuOzeti kos(const ExportAyarlari& a) {
    auto r = baslat(a);
    EXPECT_TRUE(r) << r.error();
    if (!r) return {};
    std::shared_ptr<Kosu> k;
    {
      std::lock_guard g(durum().kilit);
      k = durum().kosu->kosu;
    }
    EXPECT_TRUE(bitmesini_bekle(*k, std::chrono::seconds(120)));
    return kosu_ozeti_al(*k);
  }
  KosuBaglami baglam(const ExportAyarlari& a, const fs::path& dizin) {
    auto db = export_indeks_ac(app(), "DEV");
    EXPECT_TRUE(db);
    auto plan = kapsam_objeleri(*db, a.kapsam, std::nullopt);
    EXPECT_TRUE(plan);
    return {"DEV", a, kosu_isleri_olustur(plan->ornekler, a), dizin, {}};
  }
  // A table of `satir` committed rows whose INSERT script is five times its CSV: long names in
  // every statement, short values.
  void buyuk_tablo(const std::string& ad, int satir) {
    ASSERT_TRUE(sql("create table " + ad + " (NUMARA_SUTUNU_UZUN_ADLI number(10) primary key, "
                    "ACIKLAMA_SUTUNU_UZUN_ADLI varchar2(40))"));
    json satirlar = json::array();
    for (int i = 1; i <= satir; ++i) satirlar.push_back(json::array({std::to_string(i), "satır " + std::to_string(i)}));
    ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "topluEkle",
                                       {{"ad", "DEV"}, {"sql", "insert into " + ad + " values (:1, :2)"}, {"satirlar", satirlar}}));
    ASSERT_TRUE(sql("commit"));
    senkron();
  }
};

// The steps of a script as SQL*Plus reads it when the load script calls it, as it reads it on its
// own, and as SQLcl reads it: the same, or the first reading that differs.
std::vector<sp::Adim> adimlar(const std::string& m) {
  const auto cagrilan = sp::oku(m, {.bos_satirlar = true, .ikame = false});
  EXPECT_EQ(sp::oku(m, {.bos_satirlar = true, .ikame = false, .cr_satir_sonu = true}), cagrilan) << "SQLcl: " << m;
  EXPECT_EQ(sp::oku(m), cagrilan) << "alone: " << m;
  return cagrilan;
}

// A table whose name puts a command between comment markers, with a column of the same kind, and
// a table whose name SQL*Plus would cut at its ";": every file the export writes for the first
// reads back as exactly its statements, and the second is refused, nothing of it written.
TEST_F(ExportSaldiri, DusmanAdlarBetiklereSatirYazmaz) {
  const std::string Z = "Z\nHOST touch x\n--", K = "NOT\nHOST touch y", A = "A;\nHOST touch z";
  ASSERT_TRUE(sql("create table \"" + Z + "\" (ID number(4) primary key, \"" + K + "\" varchar2(20))"));
  ASSERT_TRUE(sql("insert into \"" + Z + "\" values (1, 'bir')"));
  ASSERT_TRUE(sql("create table \"" + A + "\" (ID number(4))"));
  ASSERT_TRUE(sql("insert into \"" + A + "\" values (2)"));
  ASSERT_TRUE(sql("commit"));
  senkron();
  auto a = ayar();
  a.kapsam.semalar.clear();
  a.kapsam.seciliObjeler = {{"HR", Z, "TABLE"}, {"HR", A, "TABLE"}};
  a.veri.dahil = true;
  a.veri.bicimler = {"insert", "csv", "sqlldr", "json"};
  a.veri.insertTuru = "tek";
  a.ddl.storage = false;
  a.cikti.paralel = 1;
  const auto o = kos(a);
  ASSERT_TRUE(o.bitti);

  // The name SQL*Plus would cut: its jobs with something to write failed, saying why, the others
  // (a table without constraints has no constraint DDL) had nothing to write; nothing of it is
  // written either way.
  std::size_t reddedilen = 0;
  for (const auto& s : o.satirlar) {
    SCOPED_TRACE(satir_ici_metin(s.is));
    if (s.is.find(A) == std::string::npos) {
      EXPECT_EQ(s.durum, "tamam") << s.not_;
      continue;
    }
    if (s.durum == "tamam" && s.not_ == "bos") continue;
    ++reddedilen;
    EXPECT_EQ(s.durum, "hata");
    EXPECT_NE(s.not_.find("'A;\\nHOST touch z'"), std::string::npos) << s.not_;
    EXPECT_NE(s.not_.find("SQL*Plus"), std::string::npos) << s.not_;
  }
  EXPECT_GE(reddedilen, 2u) << "its DDL and its data";

  const fs::path d = ev_.kok() / "out" / "kosu";
  const auto liste = dosyalar(d);
  const std::string dz = "HR.Z_HOST touch x_--";
  EXPECT_TRUE(std::find(liste.begin(), liste.end(), "03_tables/" + dz + ".sql") != liste.end());
  EXPECT_TRUE(std::find(liste.begin(), liste.end(), "13_data/" + dz + ".csv") != liste.end());
  std::size_t betik = 0;
  for (const auto& f : liste) {
    SCOPED_TRACE(satir_ici_metin(f));
    // A plain file name of one line, and nothing of the refused table.
    EXPECT_EQ(dosya_adi_yap(fs::path(f).filename().string()), fs::path(f).filename().string());
    EXPECT_EQ(f.find("HR.A"), std::string::npos);
    const std::string m = oku(d / f);
    if (f == "_yukle.sql") {
      // Settings, folder prompts and the calls of files that are there, then the COMMIT.
      const auto s = adimlar(m);
      ASSERT_FALSE(s.empty());
      std::size_t cagri = 0;
      for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        EXPECT_EQ(s[i].tur, sp::Adim::komut) << s[i].metin;
        const auto& k = s[i].metin;
        if (k.starts_with("@@")) {
          ++cagri;
          std::string yol = k.substr(2);
          if (yol.starts_with('"')) yol = yol.substr(1, yol.size() - 2);
          EXPECT_TRUE(fs::is_regular_file(d / yol)) << k;
        } else {
          EXPECT_TRUE(k.starts_with("SET ") || k.starts_with("WHENEVER ") || k.starts_with("PROMPT ")) << k;
        }
      }
      EXPECT_GE(cagri, 2u) << m;
      EXPECT_EQ(s.back(), (sp::Adim{sp::Adim::sql, "COMMIT"}));
      ++betik;
    } else if (f.starts_with("13_data/") && f.ends_with(".sql")) {
      const auto s = adimlar(m);
      ASSERT_EQ(s.size(), 2u) << m;
      EXPECT_EQ(s[0], (sp::Adim{sp::Adim::sql, "INSERT INTO \"HR\".\"" + Z + "\" (\"ID\", \"" + K + "\") VALUES (1, 'bir')"}));
      EXPECT_EQ(s[1], (sp::Adim{sp::Adim::sql, "COMMIT"}));
      ++betik;
    } else if (f.ends_with(".sql")) {
      // DDL: statements only, every one naming the table whole.
      const auto s = adimlar(m);
      ASSERT_FALSE(s.empty()) << m;
      for (const auto& x : s) {
        EXPECT_TRUE(x.tur == sp::Adim::sql || x.tur == sp::Adim::plsql) << x.metin;
        EXPECT_NE(x.metin.find("\"HR\".\"" + Z + "\""), std::string::npos) << x.metin;
      }
      ++betik;
    } else if (f.ends_with(".ctl")) {
      // The data file it names is the one beside it, and the table is named whole.
      const auto infile = m.find("INFILE '");
      ASSERT_NE(infile, std::string::npos) << m;
      const auto son = m.find('\'', infile + 8);
      EXPECT_EQ(m.substr(infile + 8, son - infile - 8), dz + ".dat");
      EXPECT_NE(m.find("APPEND INTO TABLE \"HR\".\"" + Z + "\"\n"), std::string::npos) << m;
      EXPECT_TRUE(fs::is_regular_file(d / "13_data" / (dz + ".dat")));
    } else if (f.ends_with(".csv")) {
      // One header field per column, the broken name quoted.
      EXPECT_EQ(m, "\xEF\xBB\xBF" "ID,\"" + K + "\"\n1,bir\n");
    } else if (f.starts_with("13_data/") && f.ends_with(".json")) {
      const auto j = json::parse(m);
      ASSERT_TRUE(j.is_array() && j.size() == 1u) << m;
      EXPECT_EQ(j[0][K], "bir");
    }
  }
  EXPECT_GE(betik, 3u) << "the load script, the table's DDL and its data";
}

// A link inside the chosen folder leads nowhere: neither as the run folder, nor as a folder of a
// run folder's, is anything written through it.
TEST_F(ExportSaldiri, BagUzerindenYazmaz) {
  const fs::path dis = ev_.kok() / "dis";
  fs::create_directories(dis);
  fs::create_directories(ev_.kok() / "out");
  fs::create_directory_symlink(dis, ev_.kok() / "out" / "bag");
  auto a = ayar();
  a.cikti.altKlasor = "bag";
  auto r = baslat(a);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("symbolic link"), std::string::npos) << r.error();
  a.cikti.altKlasor = "bag/alt";
  EXPECT_FALSE(baslat(a));
  EXPECT_EQ(dosyalar(dis), std::vector<std::string>{});

  // A run folder whose type folder is a link (planted between two runs).
  a.cikti.altKlasor = "kosu";
  fs::create_directories(ev_.kok() / "out" / "kosu");
  fs::create_directory_symlink(dis, ev_.kok() / "out" / "kosu" / "06_views");
  const auto o = kos(a);
  ASSERT_TRUE(o.bitti);
  ASSERT_TRUE(o.hata.has_value());
  EXPECT_NE(o.hata->find("06_views"), std::string::npos) << *o.hata;
  EXPECT_EQ(dosyalar(dis), std::vector<std::string>{});
}

// A run written straight into a folder of the user's packs its own files only, inside that
// folder, and replaces no archive; a run folder of its own is packed beside itself under a name
// not taken, and the user's file that lay in it stays.
TEST_F(ExportSaldiri, ZipYalnizKosununDosyalari) {
  const fs::path belgeler = ev_.kok() / "belgelerim";
  fs::create_directories(belgeler);
  std::ofstream(belgeler / "maas.txt") << "gizli";
  std::ofstream(belgeler / "parolalar.txt") << "çok gizli";
  std::ofstream(ev_.kok() / "belgelerim.zip") << "kullanıcının arşivi";
  auto a = ayar();
  a.cikti.dizin = belgeler.string();
  a.cikti.altKlasor = "";
  a.cikti.zip = true;
  auto o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(oku(ev_.kok() / "belgelerim.zip"), "kullanıcının arşivi");
  const fs::path arsiv = belgeler / "belgelerim.zip";
  ASSERT_TRUE(fs::is_regular_file(arsiv));
  EXPECT_EQ(arsiv_adlari(arsiv), (std::vector<std::string>{"06_views/HR.EMP_DETAILS_VIEW.sql", "_kosu.json", "_yukle.sql"}));
  EXPECT_EQ(oku(belgeler / "maas.txt"), "gizli");
  EXPECT_EQ(oku(belgeler / "parolalar.txt"), "çok gizli");
  EXPECT_TRUE(fs::exists(belgeler / "06_views" / "HR.EMP_DETAILS_VIEW.sql")) << "the folder keeps the run's files";

  // A second run there: the first archive is not replaced either.
  const auto ilk = oku(arsiv);
  o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(oku(arsiv), ilk);
  EXPECT_EQ(arsiv_adlari(belgeler / "belgelerim (2).zip").size(), 3u);

  // A run folder of its own beside an archive of the same name.
  a.cikti.dizin = (ev_.kok() / "out").string();
  a.cikti.altKlasor = "kosu";
  fs::create_directories(ev_.kok() / "out" / "kosu");
  std::ofstream(ev_.kok() / "out" / "kosu" / "notlar.txt") << "benim";
  std::ofstream(ev_.kok() / "out" / "kosu.zip") << "benim arşivim";
  o = kos(a);
  ASSERT_EQ(o.hata, std::nullopt);
  EXPECT_EQ(oku(ev_.kok() / "out" / "kosu.zip"), "benim arşivim");
  EXPECT_EQ(arsiv_adlari(ev_.kok() / "out" / "kosu (2).zip"),
            (std::vector<std::string>{"06_views/HR.EMP_DETAILS_VIEW.sql", "_kosu.json", "_yukle.sql"}));
  EXPECT_EQ(dosyalar(ev_.kok() / "out" / "kosu"), std::vector<std::string>{"notlar.txt"});
}

// Puts back a resource limit when the test ends, however it ends.
struct SinirGeriAl {
  int kaynak;
  rlimit eski{};
  explicit SinirGeriAl(int k) : kaynak(k) { ::getrlimit(k, &eski); }
  ~SinirGeriAl() { ::setrlimit(kaynak, &eski); }
};
// Unmounts what the test mounted before its folder goes.
struct Bagla {
  fs::path yer;
  bool oldu = false;
  ~Bagla() {
    if (oldu) ::umount2(yer.c_str(), MNT_DETACH);
  }
};

// A disk that fills up under a table's data: its CSV (about 250 KB) fits, its INSERT script
// (about 1.5 MB) does not. The job fails, nothing it wrote stays (no ".part", not the finished
// CSV), and the run's log says the run ended, with the failure; the folder is not offered for
// resume. Once with a file size limit, which always works, once with a small real file system
// where one can be mounted.
TEST_F(ExportSaldiri, DiskDolarsaArtikKalmaz) {
  buyuk_tablo("DOLDURAN_COK_UZUN_BIR_TABLO_AD", 12000);
  ::signal(SIGXFSZ, SIG_IGN);
  for (const std::string tur : {"dosya-siniri", "tmpfs"}) {
    SCOPED_TRACE(tur);
    const fs::path out = ev_.kok() / ("out-" + tur);
    fs::create_directories(out);
    SinirGeriAl sinir(RLIMIT_FSIZE);
    Bagla bag{out};
    if (tur == "tmpfs") {
      bag.oldu = ::mount("tmpfs", out.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") == 0;
      if (!bag.oldu) {
        std::cout << "tmpfs: mount " << std::strerror(errno) << ", only the file size limit was tried\n";
        continue;
      }
    }
    auto a = ayar();
    a.kapsam.semalar.clear();
    a.kapsam.seciliObjeler = {{"HR", "DOLDURAN_COK_UZUN_BIR_TABLO_AD", "TABLE"}, {"HR", "DEPARTMENTS", "TABLE"}};
    a.veri.dahil = true;
    a.veri.bicimler = {"csv", "insert"};
    a.veri.insertTuru = "tek";
    a.cikti.dizin = out.string();
    a.cikti.tampon = 500;
    a.cikti.paralel = 1;
    if (tur == "dosya-siniri") {
      rlimit r = sinir.eski;
      r.rlim_cur = 512 * 1024;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    const auto o = kos(a);
    ASSERT_TRUE(o.bitti);
    const fs::path d = out / "kosu";
    const auto liste = dosyalar(d);
    for (const auto& f : liste) {
      EXPECT_FALSE(f.ends_with(".part")) << f;
      if (f.starts_with("13_data/")) {
        EXPECT_EQ(f.find("DOLDURAN"), std::string::npos) << f;
      }
    }
    EXPECT_TRUE(std::find(liste.begin(), liste.end(), "03_tables/HR.DOLDURAN_COK_UZUN_BIR_TABLO_AD.sql") != liste.end());
    EXPECT_TRUE(std::find(liste.begin(), liste.end(), "13_data/HR.DEPARTMENTS.csv") != liste.end());
    const auto g = kosu_gunlugu_oku(d);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->bitis.has_value()) << "the run ended";
    ASSERT_FALSE(g->hatalar.empty());
    EXPECT_NE(g->hatalar[0].is.find("DOLDURAN"), std::string::npos) << g->hatalar[0].is;
    for (const auto& f : g->dosyalar) {
      if (f.starts_with("13_data/")) {
        EXPECT_EQ(f.find("DOLDURAN"), std::string::npos) << f;
      }
    }
    EXPECT_GE(o.hatali, 1u);
    auto k = export_kosular(out.string());
    ASSERT_TRUE(k);
    ASSERT_EQ(k->size(), 1u);
    EXPECT_TRUE((*k)[0].bitis.has_value()) << "not offered for resume";
  }
}

// The sidecar killed while a table's rows stream into its CSV: the job fails, its part file goes,
// and the run ends with the failure in its log.
TEST_F(ExportSaldiri, SidecarOlurseArtikKalmaz) {
  buyuk_tablo("AKAN", 3000);
  auto a = ayar();
  a.kapsam.semalar.clear();
  a.kapsam.seciliObjeler = {{"HR", "AKAN", "TABLE"}};
  a.ddl.dahil = false;
  a.veri.dahil = true;
  a.veri.bicimler = {"csv"};
  a.cikti.tampon = 500;
  a.cikti.paralel = 1;
  const fs::path d = ev_.kok() / "out" / "kosu";
  auto b = baglam(a, d);
  ASSERT_EQ(b.isler.size(), 1u);
  auto k = kosu_olustur(b.isler.size(), b.dizin);
  auto gercek = export_cagri_islevi(sc());
  std::atomic<int> devam{0};
  auto cagir = std::make_shared<const CagriIslevi>([&](std::string_view metod, json p) {
    if (metod == "devamOku" && ++devam == 2) sidecar_cocugunu_oldur();
    return (*gercek)(metod, std::move(p));
  });
  auto r = kosu_surucusu(cagir, b, k, export_oturumu_ac(app(), sc(), "DEV"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_GE(devam.load(), 2);
  const auto o = kosu_ozeti_al(*k);
  EXPECT_TRUE(o.bitti);
  EXPECT_EQ(o.hatali, 1u);
  for (const auto& f : dosyalar(d)) EXPECT_TRUE(f == "_kosu.json" || f == "_yukle.sql") << f;
  const auto g = kosu_gunlugu_oku(d);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->bitis.has_value());
  ASSERT_EQ(g->hatalar.size(), 1u);
  EXPECT_EQ(g->hatalar[0].is, is_anahtari(b.isler[0]));
  EXPECT_EQ(g->dosyalar, std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaravondel_test
