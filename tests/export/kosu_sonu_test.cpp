// What a completed run does with its files, and the runs an output folder keeps: the load groups
// and their order, the load script, the single file and its parts, the run archive (checked by
// Python's zipfile and by unzip), the run history, deleting a run and the resume offer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "destek/gecici_ev.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_sonu.hpp"
#include "export/kosu_surucusu.hpp"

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

void yaz(const fs::path& p, std::string_view m) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << m;
}

std::vector<std::string> dosyalar(const fs::path& d) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() || it->is_symlink()) r.push_back(it->path().lexically_relative(d).generic_string());
  std::sort(r.begin(), r.end());
  return r;
}

KosuIsi is_(std::string obje, std::string tip, std::uint32_t no, IsTuru tur) {
  return KosuIsi{"HR", std::move(obje), std::move(tip), no, tur};
}

class KosuSonu : public ::testing::Test {
 protected:
  GeciciEv ev_;
  fs::path dizin_ = ev_.kok() / "out" / "HR_2024-05-01_1030";
  std::shared_ptr<Kosu> kosu_ = kosu_olustur(0, dizin_);
};

TEST_F(KosuSonu, YuklemeBetigiVeSirasi) {
  ExportAyarlari a;
  a.veri.bicimler = {"insert", "csv"};
  // A sequence, two tables with their data (B's split in two), a trigger and B's foreign keys.
  const std::vector<KosuIsi> isler{
      is_("A", "TABLE", 3, IsTuru::Ddl),       is_("A", "TABLE", 13, IsTuru::Veri), is_("B", "TABLE", 3, IsTuru::Ddl),
      is_("B", "TABLE", 12, IsTuru::RefConstraint), is_("B", "TABLE", 13, IsTuru::Veri),
      is_("S1", "SEQUENCE", 1, IsTuru::Ddl),   is_("TRG", "TRIGGER", 10, IsTuru::Ddl),
      is_("GONE", "TABLE", 3, IsTuru::Ddl),  // failed: its file is not in the list
  };
  const std::vector<std::string> yazilan{"03_tables/HR.A.sql",  "13_data\\HR.A.sql",      "13_data/HR.A.csv",
                                         "03_tables/HR.B.sql",  "13_data/HR.B_002.sql",   "13_data/HR.B_001.sql",
                                         "13_data/HR.B_01.sql", "12_ref_constraints/HR.B.fk.sql",
                                         "01_sequences/HR.S1.sql", "10_triggers/HR.TRG.sql"};
  const auto g = yukleme_gruplari_olustur(isler, a, yazilan);
  ASSERT_EQ(g.size(), 7u);
  EXPECT_EQ(g[4], (YuklemeGrubu{13, {"13_data/HR.B_001.sql", "13_data/HR.B_002.sql"}}));
  const std::string beklenen =
      "-- Tessaravondel export — main load script (SQL*Plus / SQLcl: @_yukle.sql)\n"
      "SET DEFINE OFF\nSET SQLBLANKLINES ON\nWHENEVER SQLERROR CONTINUE\n\n"
      "\nPROMPT == 01_sequences\n@@01_sequences/HR.S1.sql\n"
      "\nPROMPT == 03_tables\n@@03_tables/HR.A.sql\n@@03_tables/HR.B.sql\n"
      "\nPROMPT == 13_data\n@@13_data/HR.A.sql\n@@13_data/HR.B_001.sql\n@@13_data/HR.B_002.sql\n"
      "\nPROMPT == 10_triggers\n@@10_triggers/HR.TRG.sql\n"
      "\nPROMPT == 12_ref_constraints\n@@12_ref_constraints/HR.B.fk.sql\n"
      "\nCOMMIT;\n";
  EXPECT_EQ(yukleme_betigi_metni(g, {}), beklenen);
  EXPECT_EQ(beklenen.find("\nPROMPT == 01_sequences"), 141u) << "the header is 141 bytes";
  // Its first line is read by whoever runs it: in the UI's language.
  {
    const bool eski = DIL_TURKCE;
    DIL_TURKCE = true;
    EXPECT_EQ(yukleme_betigi_metni(g, {}).rfind("-- Tessaravondel export — ana yükleme betiği (SQL*Plus / SQLcl: @_yukle.sql)\n", 0), 0u);
    DIL_TURKCE = eski;
  }

  // "numarala" wrote "HR.A (2).sql" after an earlier run's HR.A.sql: the job loads its own file,
  // called through quotes for its blank.
  const auto n = yukleme_gruplari_olustur({is_("A", "TABLE", 3, IsTuru::Ddl)}, a,
                                          {"03_tables/HR.A.sql", "03_tables/HR.A (2).sql"});
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].dosyalar, std::vector<std::string>{"03_tables/HR.A (2).sql"});
  EXPECT_NE(yukleme_betigi_metni(n, {}).find("@@\"03_tables/HR.A (2).sql\"\n"), std::string::npos);

  // The single file's parts alone, without folder lines.
  EXPECT_EQ(yukleme_betigi_metni(g, {"x_001.sql", "x_002.sql"}),
            "-- Tessaravondel export — main load script (SQL*Plus / SQLcl: @_yukle.sql)\n"
            "SET DEFINE OFF\nSET SQLBLANKLINES ON\nWHENEVER SQLERROR CONTINUE\n\n@@x_001.sql\n@@x_002.sql\n\nCOMMIT;\n");
}

TEST_F(KosuSonu, TekDosyaParcalari) {
  ExportAyarlari a;
  a.cikti.duzen = "tek";
  a.cikti.bolmeMb = 1;
  a.cikti.kodlama = "UTF-8-BOM";
  const std::string yedi(700 * 1024, 'x');
  std::vector<KosuIsi> isler;
  std::vector<std::string> liste;
  for (const char* t : {"A", "B", "C"}) {
    isler.push_back(is_(t, "TABLE", 3, IsTuru::Ddl));
    liste.push_back(std::string("HR.") + t + ".sql");
    // A file that began with a byte order mark, and one without a last line feed.
    yaz(dizin_ / liste.back(), std::string(t == std::string("A") ? "\xEF\xBB\xBF" : "") + yedi);
  }
  yaz(dizin_ / "HR.A.csv", "1,2\n");
  liste.push_back("HR.A.csv");
  auto r = tek_dosya_yaz(dizin_, a, yukleme_gruplari_olustur(isler, a, liste), liste, *kosu_);
  ASSERT_TRUE(r);
  const std::vector<std::string> parcalar{"HR_2024-05-01_1030_001.sql", "HR_2024-05-01_1030_002.sql",
                                          "HR_2024-05-01_1030_003.sql"};
  EXPECT_EQ(*r, parcalar);
  EXPECT_EQ(dosyalar(dizin_), (std::vector<std::string>{"HR.A.csv", parcalar[0], parcalar[1], parcalar[2]}));
  EXPECT_EQ(liste, (std::vector<std::string>{"HR.A.csv", parcalar[0], parcalar[1], parcalar[2]}));
  const std::string bas = "\xEF\xBB\xBF-- Tessaravondel export - single file (SQL*Plus / SQLcl: @HR_2024-05-01_1030.sql)\n"
                          "SET DEFINE OFF\nSET SQLBLANKLINES ON\nWHENEVER SQLERROR CONTINUE\n\nPROMPT == 03_tables\n";
  EXPECT_EQ(oku(dizin_ / parcalar[0]), bas + yedi + "\n\nCOMMIT;\n") << "one mark, the file's own dropped";
  EXPECT_TRUE(yukleme_betigi_yaz(dizin_, {}, r).value());
  EXPECT_NE(oku(dizin_ / "_yukle.sql").find("@@HR_2024-05-01_1030_003.sql\n\nCOMMIT;\n"), std::string::npos);

  // Without a limit: one part under the plain name, which is itself the load script.
  fs::remove_all(dizin_);
  a.cikti.bolmeMb = 0;
  a.cikti.kodlama = "UTF-8";
  liste = {"HR.A.sql"};
  yaz(dizin_ / "HR.A.sql", "CREATE TABLE A (X NUMBER);");
  r = tek_dosya_yaz(dizin_, a, yukleme_gruplari_olustur({isler[0]}, a, liste), liste, *kosu_);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, std::vector<std::string>{"HR_2024-05-01_1030.sql"});
  EXPECT_FALSE(yukleme_betigi_yaz(dizin_, {}, r).value());
  EXPECT_EQ(dosyalar(dizin_), std::vector<std::string>{"HR_2024-05-01_1030.sql"});

  // A file that cannot be read: the note, and nothing merged or deleted.
  fs::remove_all(dizin_);
  liste = {"HR.A.sql", "HR.B.sql"};
  yaz(dizin_ / "HR.A.sql", "x;\n");
  fs::create_directories(dizin_ / "HR.B.sql");  // a folder where a file should be
  r = tek_dosya_yaz(dizin_, a, yukleme_gruplari_olustur({isler[0], isler[1]}, a, liste), liste, *kosu_);
  EXPECT_FALSE(r);
  EXPECT_EQ(liste, (std::vector<std::string>{"HR.A.sql", "HR.B.sql"}));
  EXPECT_EQ(dosyalar(dizin_), std::vector<std::string>{"HR.A.sql"});
  const auto notlar = kosu_ozeti_al(*kosu_).notlar;
  ASSERT_FALSE(notlar.empty());
  EXPECT_TRUE(notlar.back().starts_with("single file not written: ")) << notlar.back();
}

int komut(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()); }

TEST_F(KosuSonu, ZipArsivi) {
  const fs::path bos = ev_.kok() / "bos";
  fs::create_directories(bos / "alt");
  yaz(bos / "yarim.json.part", "x");
  ASSERT_TRUE(klasoru_arsivle(bos, ev_.kok() / "bos.zip"));
  EXPECT_EQ(fs::file_size(ev_.kok() / "bos.zip"), 22u);

  yaz(dizin_ / "b.sql", "b");
  yaz(dizin_ / "a/z.sql", "");
  yaz(dizin_ / "a.sql", "içerik\n");
  yaz(dizin_ / "x.PART", "kept");
  // A link back to the folder's parent is not followed: no loop, no other folder's files.
  fs::create_directory_symlink(ev_.kok(), dizin_ / "dongu");
  const fs::path arsiv = ev_.kok() / "out" / "HR.zip";
  ASSERT_TRUE(klasoru_arsivle(dizin_, arsiv));
  EXPECT_FALSE(fs::exists(ev_.kok() / "out" / "HR.zip.part"));
  const std::string py = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                         "assert z.testzip() is None; print(','.join(z.namelist()))\" " + arsiv.string() +
                         " > " + (ev_.kok() / "adlar.txt").string();
  ASSERT_EQ(std::system(py.c_str()), 0);
  EXPECT_EQ(oku(ev_.kok() / "adlar.txt"), "a.sql,a/z.sql,b.sql,x.PART\n");
  if (komut("command -v unzip") == 0) {
    EXPECT_EQ(komut("unzip -t " + arsiv.string()), 0);
  }

  // The entry count and the 4 GiB rule.
  {
    auto z = zip_yazici_ac(ev_.kok() / "cok.zip");
    ASSERT_TRUE(z);
    for (int i = 0; i < 65536; ++i) ASSERT_TRUE(zip_veri_ekle(*z, "f" + std::to_string(i), ""));
    EXPECT_EQ(zip_arsivi_bitir(std::move(*z)).error(), "a ZIP archive holds at most 65535 files");
  }
  auto z = zip_yazici_ac(ev_.kok() / "buyuk.zip");
  ASSERT_TRUE(z);
  auto r = zip_dosya_ekle(*z, "b.sql", dizin_ / "b.sql", [](std::uint64_t) { return std::uint64_t{1} << 32; });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Dışa aktarılan dosya 4GB sınırını aştı, satır sayısını azaltın");
  EXPECT_EQ(z->konum, 0u) << "nothing written for the refused file";
}

KosuGunlugu gunluk(std::string baslangic, std::vector<std::string> dosya = {}) {
  KosuGunlugu g;
  g.ayarOzeti = "0000000000000001";
  g.baglanti = "DEV";
  g.baslangic = std::move(baslangic);
  g.toplam = 4;
  g.biten = {"HR.A.TABLE.Ddl"};
  g.dosyalar = std::move(dosya);
  g.ayarlar = Json::object();
  return g;
}

TEST_F(KosuSonu, KosuGecmisi) {
  const fs::path kok = ev_.kok() / "out";
  fs::create_directories(kok / "k1");
  ASSERT_TRUE(kosu_gunlugu_yaz(kok / "k1", gunluk("2024-01-01 10:00:00")));
  auto g2 = gunluk("2024-03-01 10:00:00", {"03_tables/HR.A.sql"});
  for (int i = 0; i < 120; ++i) g2.hatalar.push_back({"HR.X" + std::to_string(i) + ".TABLE.Ddl", "ORA-00942"});
  g2.bitis = "2024-03-01 10:05:00";
  yaz(kok / "k2/03_tables/HR.A.sql", std::string(1000, 'x'));
  // Links count as themselves: a loop back to the output folder, and a second name of a file.
  fs::create_directory_symlink(kok, kok / "k2/03_tables/dongu");
  fs::create_symlink(kok / "k2/03_tables/HR.A.sql", kok / "k2/bag.sql");
  ASSERT_TRUE(kosu_gunlugu_yaz(kok / "k2", g2));
  fs::create_directories(kok / "k3");
  ASSERT_TRUE(kosu_gunlugu_yaz(kok / "k3", gunluk("2024-02-01 10:00:00")));
  fs::create_directories(kok / "gunluksuz");
  yaz(kok / "bozuk/_kosu.json", R"({"baglanti":"DEV","baglanti":"DEV"})");
  // The output folder holds a run of its own too (a blank sub-folder pattern).
  ASSERT_TRUE(kosu_gunlugu_yaz(kok, gunluk("2024-02-01 10:00:00")));

  auto r = export_kosular(kok.string());
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 4u);
  EXPECT_EQ((*r)[0].ad, "k2");
  EXPECT_EQ((*r)[1].ad, "k3");
  EXPECT_EQ((*r)[2].dizin, kok.string()) << "after the subfolders of the same start";
  EXPECT_EQ((*r)[3].ad, "k1");
  EXPECT_EQ((*r)[0].hatali, 120u);
  EXPECT_EQ((*r)[0].hatalar.size(), 50u);
  EXPECT_EQ((*r)[0].boyutBayt, 1000u + fs::file_size(kok / "k2/_kosu.json"));
  EXPECT_TRUE((*r)[0].ayarVar);
  EXPECT_EQ(export_kosular((ev_.kok() / "yok").string())->size(), 0u);
  EXPECT_FALSE(export_kosular((kok / "k2/_kosu.json").string()));
}

TEST_F(KosuSonu, KosuSilmeYalnizKendiDosyalari) {
  const fs::path kok = ev_.kok() / "out";
  ExportDurum durum;
  EXPECT_EQ(export_kosu_sil(durum, (kok / "yok").string()).error(), "kosu-degil");
  fs::create_directories(kok / "gunluksuz");
  EXPECT_EQ(export_kosu_sil(durum, (kok / "gunluksuz").string()).error(), "kosu-degil");

  // A run straight into the output folder, beside another run and a file of the user's.
  yaz(kok / "03_tables/HR.A.sql", "a");
  yaz(kok / "03_tables/HR.B.sql.part", "yarim");
  yaz(kok / "_yukle.sql", "x");
  yaz(kok / "benim.txt", "kullanıcının");
  yaz(ev_.kok() / "hedef.sql", "hedef");
  fs::create_symlink(ev_.kok() / "hedef.sql", kok / "bag.sql");
  ASSERT_TRUE(kosu_gunlugu_yaz(kok, gunluk("2024-01-01 10:00:00", {"03_tables/HR.A.sql", "bag.sql", "../disari.sql"})));
  yaz(ev_.kok() / "disari.sql", "disari");
  yaz(kok / "baska/03_tables/HR.A.sql", "b");
  ASSERT_TRUE(kosu_gunlugu_yaz(kok / "baska", gunluk("2024-01-02 10:00:00", {"03_tables/HR.A.sql"})));

  // The running run's folder is refused, however it is spelt.
  auto k = kosu_olustur(1, kok / "baska");
  durum.kosu = std::make_shared<ExportKosusu>(ExportKosusu{kok / "baska", "DEV", k});
  EXPECT_EQ(export_kosu_sil(durum, (kok / "baska" / "").string()).error(), "kosu-suruyor");
  EXPECT_EQ(export_kosu_sil(durum, (kok / "." / "baska").string()).error(), "kosu-suruyor");

  ASSERT_TRUE(export_kosu_sil(durum, kok.string()));
  EXPECT_EQ(dosyalar(kok), (std::vector<std::string>{"baska/03_tables/HR.A.sql", "baska/_kosu.json", "benim.txt"}));
  EXPECT_EQ(oku(ev_.kok() / "hedef.sql"), "hedef") << "a link is removed, its target kept";
  EXPECT_TRUE(fs::exists(ev_.kok() / "disari.sql"));

  kosu_bitir(*k, std::nullopt, 0);
  ASSERT_TRUE(export_kosu_sil(durum, (kok / "baska").string()));
  EXPECT_FALSE(fs::exists(kok / "baska"));
}

TEST_F(KosuSonu, DevamBilgisi) {
  const fs::path kok = ev_.kok() / "out";
  ExportAyarlari a;
  a.cikti.dizin = kok.string();
  const std::string ozet = ayar_ozeti_hesapla(a);
  auto g = [&](std::string bas, std::string baglanti, bool bitti, bool biten) {
    auto x = gunluk(std::move(bas));
    x.ayarOzeti = ozet;
    x.baglanti = std::move(baglanti);
    if (bitti) x.bitis = "2024-09-09 09:09:09";
    if (!biten) x.biten.clear();
    return x;
  };
  auto koy = [&](const char* ad, const KosuGunlugu& x) {
    fs::create_directories(kok / ad);
    ASSERT_TRUE(kosu_gunlugu_yaz(kok / ad, x));
  };
  koy("eski", g("2024-01-01 10:00:00", "DEV", false, true));
  koy("yeni", g("2024-05-01 10:00:00", "DEV", false, true));
  koy("bitmis", g("2024-09-01 10:00:00", "DEV", true, true));
  koy("bos", g("2024-09-02 10:00:00", "DEV", false, false));
  koy("baska", g("2024-09-03 10:00:00", "PROD", false, true));
  auto o = g("2024-09-04 10:00:00", "DEV", false, true);
  o.ayarOzeti = "ffffffffffffffff";
  koy("ozet", o);

  auto d = export_devam_bilgisi("DEV", a);
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, (DevamBilgisi{(kok / "yeni").string(), 1, 4, "2024-05-01 10:00:00", 0}));
  a.cikti.devamEt = false;
  EXPECT_FALSE(export_devam_bilgisi("DEV", a));
  a.cikti.devamEt = true;
  a.cikti.dizin = "  ";
  EXPECT_FALSE(export_devam_bilgisi("DEV", a));
}

}  // namespace
}  // namespace tessaravondel_test
