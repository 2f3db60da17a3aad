// All rows of a query into an XLSX file, against the real sidecar script and the simulated
// database, in the order the result grid's export dialog calls the commands: which session the
// query runs on, the one open file, cancel, and a block failing midway.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "export/disa_aktar.hpp"
#include "export/xlsx_destek.hpp"
#include "kabuk/dosya.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::disa_aktar;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;
namespace w = tessaravondel_lib::worksheet;

class DisaAktar : public BenzetimTesti {
 protected:
  DisaAktar() { kaydet("DEV", "hr", "hr"); }

  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }

  Sonuc<json> ws(std::string sql, std::int64_t no = 1) {
    w::WsCalistirIstegi i;
    i.baglanti = "DEV";
    i.ws = no;
    i.sql = std::move(sql);
    i.degiskenler = json::object();
    return w::ws_calistir(app(), sc(), i);
  }
  Sonuc<json> cagir(std::string metod, json params) { return sidecar::sidecar_cagir(sc(), metod, std::move(params)); }
  json oturumlar() {
    auto d = cagir("durum", json::object());
    EXPECT_TRUE(d);
    return d ? (*d)["baglantilar"] : json();
  }
  bool acik_mi(std::string_view ad) {
    const json o = oturumlar();
    return std::find(o.begin(), o.end(), json(ad)) != o.end();
  }

  // 12,000 committed rows: more than two blocks.
  void buyuk_tablo() {
    ASSERT_TRUE(cagir("sorgula", {{"ad", "DEV"}, {"sql", "create table aktarilan (n number(10), ad varchar2(40))"}}));
    json satirlar = json::array();
    for (int i = 1; i <= 12000; ++i) satirlar.push_back(json::array({std::to_string(i), "satır " + std::to_string(i)}));
    ASSERT_TRUE(cagir("topluEkle", {{"ad", "DEV"}, {"sql", "insert into aktarilan values (:1, :2)"}, {"satirlar", satirlar}}));
    ASSERT_TRUE(cagir("tamamla", {{"ad", "DEV"}}));
  }

  struct Aktarim {
    std::string hata;               // the first error, shown to the user
    std::optional<XlsxSonucu> sonuc;
    bool ayni_oturum = false;
    std::vector<std::uint64_t> sayilar;  // the counts shown while it runs
    json kolonlar, tipler;
  };

  // The dialog's calling order: query, file, blocks until the end or a cancel, finish or
  // abandon, and always close the query.
  Aktarim aktar(const std::string& sql, std::optional<std::string> oturum, const fs::path& yol,
                std::function<bool(std::size_t blok)> iptal_mi = {},
                std::function<void(std::size_t blok)> bloktan_sonra = {},
                std::optional<json> degiskenler = std::nullopt) {
    Aktarim a;
    auto ilk = disa_aktar_sorgu_baslat(app(), sc(), durum_, "DEV", sql, oturum, degiskenler);
    if (!ilk) {
      a.hata = ilk.error();
      return a;
    }
    a.ayni_oturum = (*ilk)["ayniOturum"] == true;
    if (!a.ayni_oturum) oturum.reset();
    a.kolonlar = (*ilk)["kolonlar"];
    a.tipler = (*ilk)["tipler"];
    bool acik = false;
    [&] {
      auto b = disa_aktar_baslat(durum_, app(), secilen(yol), a.kolonlar.get<std::vector<std::string>>(),
                                 a.tipler.get<std::vector<std::string>>());
      if (!b) {
        a.hata = b.error();
        return;
      }
      acik = true;
      json blok = std::move(*ilk);
      for (std::size_t n = 0;; ++n) {
        const auto& satirlar = blok["satirlar"].get_ref<const json::array_t&>();
        if (!satirlar.empty()) {
          auto p = disa_aktar_parca(durum_, satirlar);
          if (!p) {
            a.hata = p.error();
            return;
          }
          a.sayilar.push_back(*p);
        }
        if (bloktan_sonra) bloktan_sonra(n);
        if (iptal_mi && iptal_mi(n)) {
          (void)disa_aktar_iptal(durum_);
          acik = false;
          return;
        }
        if (blok["bitti"] == true) break;
        auto d = disa_aktar_sorgu_devam(sc(), "DEV", oturum);
        if (!d) {
          a.hata = d.error();
          return;
        }
        blok = std::move(*d);
      }
      auto s = disa_aktar_bitir(durum_);
      acik = false;
      if (!s) {
        a.hata = s.error();
        return;
      }
      a.sonuc = std::move(*s);
    }();
    if (acik) (void)disa_aktar_iptal(durum_);
    disa_aktar_sorgu_kapat(sc(), "DEV", oturum);
    return a;
  }

  fs::path yol(const std::string& ad) { return ev_.kok() / ad; }
  // The path as the page has it: the answer of the save dialog it asked first.
  std::string secilen(const fs::path& hedef) {
    u_.ic->diyalog_yaniti_ekle(hedef);
    auto r = dosya::dosya_yolu_sor(app(), hedef.filename().string());
    EXPECT_EQ(r, Sonuc<json>(json(hedef.string())));
    return hedef.string();
  }
  static std::string oku(const fs::path& p) {
    std::ifstream g(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(g), {});
  }
  static void yaz(const fs::path& p, std::string_view icerik) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << icerik;
  }
  // The temporary files an export to this target left beside it.
  static std::vector<std::string> artiklar(const fs::path& hedef) {
    std::vector<std::string> v;
    const std::string onek = "." + hedef.filename().string() + ".";
    for (const auto& g : fs::directory_iterator(hedef.parent_path()))
      if (g.path().filename().string().starts_with(onek)) v.push_back(g.path().filename().string());
    return v;
  }
  IstekKaydi kayit_{sc(), ev_.kok() / "istekler.jsonl", BETIK};
  DisaAktarimDurum durum_;
};

TEST_F(DisaAktar, BosOturumSecimi) {
  ASSERT_TRUE(ws("select 1 from dual", 1));
  struct Durum {
    std::optional<std::string> oturum;
    std::optional<std::string> secilen;
  } durumlar[] = {
      {"DEV::ws1", "DEV::ws1"},
      {std::nullopt, std::nullopt},
      {"DEV::ws7", std::nullopt},          // not open in the sidecar
      {"DEV::disaAktar", std::nullopt},    // a side session, never a worksheet's
      {"DEV", std::nullopt},               // the main session
      {"DEVX::ws1", std::nullopt},         // another connection's worksheet
      {"OTHER::ws1", std::nullopt},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(bos_oturum_sec(sc(), "DEV", d.oturum), d.secilen) << d.oturum.value_or("(none)");
}

TEST_F(DisaAktar, BostakiCalismaSayfasiOturumuKullanilir) {
  ASSERT_TRUE(ws("insert into departments (department_id, department_name) values (991, 'Yeni <bölüm>')"));
  auto a = aktar("select department_id, department_name from departments order by department_id", "DEV::ws1",
                 yol("ayni.xlsx"));
  ASSERT_EQ(a.hata, "");
  ASSERT_TRUE(a.sonuc);
  EXPECT_TRUE(a.ayni_oturum);
  EXPECT_EQ(a.kolonlar, json::array({"DEPARTMENT_ID", "DEPARTMENT_NAME"}));
  EXPECT_EQ(a.sonuc->yol, yol("ayni.xlsx").string());
  const auto o = xlsx::openpyxl_oku(yol("ayni.xlsx"));
  ASSERT_TRUE(o.is_object()) << o.dump();
  const auto& s = o["satirlar"];
  ASSERT_EQ(s.size(), a.sonuc->satir_sayisi + 1);
  const std::string son = "A" + std::to_string(s.size());
  EXPECT_EQ(s.back()[son], json::array({"n", 991})) << "the worksheet's uncommitted row is in the file";
  EXPECT_EQ(s.back()["B" + std::to_string(s.size())], json::array({"s", "Yeni <bölüm>"}));
  // The export ran as an extra stream: the worksheet's session is still open, its change still pending.
  EXPECT_TRUE(acik_mi("DEV::ws1"));
  EXPECT_FALSE(acik_mi("DEV::disaAktar"));
  auto hala = ws("select count(*) as n from departments where department_id = 991");
  ASSERT_TRUE(hala) << hala.error();
  EXPECT_EQ((*hala)["satirlar"][0]["N"], 1);
  ASSERT_TRUE(w::ws_rollback(sc(), "DEV", 1));

  // Without a worksheet session the side session runs it and does not see that row.
  ASSERT_TRUE(ws("insert into departments (department_id, department_name) values (992, 'Görünmez')"));
  auto yan = aktar("select department_id from departments where department_id >= 990", std::nullopt, yol("yan.xlsx"));
  ASSERT_EQ(yan.hata, "");
  EXPECT_FALSE(yan.ayni_oturum);
  EXPECT_EQ(yan.sonuc->satir_sayisi, 0u);
  EXPECT_FALSE(acik_mi("DEV::disaAktar")) << "the side session is closed with its query";
}

TEST_F(DisaAktar, KosanOturumKullanilmaz) {
  ASSERT_TRUE(ws("insert into departments (department_id, department_name) values (993, 'Bekleyen')"));
  ariza_yaz(json::array(
      {{{"id", "yavas"}, {"tur", "gecikme"}, {"oturum", "DEV::ws1"}, {"sql", "from dual"}, {"ms", 60000}}}));
  Sonuc<json> yavas = json();
  std::thread t([&] { yavas = ws("select 2 from dual"); });
  // The sidecar lists the session as running once the statement is under way.
  for (;;) {
    auto d = cagir("durum", json::object());
    ASSERT_TRUE(d);
    const auto& k = (*d)["kosan"];
    if (std::find(k.begin(), k.end(), json("DEV::ws1")) != k.end()) break;
  }
  auto a = aktar("select department_id from departments where department_id = 993", "DEV::ws1", yol("kosan.xlsx"));
  for (;;) {
    auto i = w::ws_iptal(sc(), app(), "DEV", 1);
    ASSERT_TRUE(i) << i.error();
    if ((*i)["durum"] == "kesildi") break;
  }
  t.join();
  ASSERT_EQ(a.hata, "");
  EXPECT_FALSE(a.ayni_oturum);
  EXPECT_EQ(a.sonuc->satir_sayisi, 0u) << "the side session does not see the worksheet's uncommitted row";
}

TEST_F(DisaAktar, SifirSatir) {
  auto a = aktar("select department_id, department_name from departments where 1 = 0", std::nullopt, yol("bos.xlsx"));
  ASSERT_EQ(a.hata, "");
  ASSERT_TRUE(a.sonuc);
  EXPECT_EQ(a.sonuc->satir_sayisi, 0u);
  EXPECT_TRUE(a.sayilar.empty());
  const auto o = xlsx::openpyxl_oku(yol("bos.xlsx"));
  ASSERT_TRUE(o.is_object()) << o.dump();
  EXPECT_EQ(o["satirlar"], json::array({{{"A1", {"s", "DEPARTMENT_ID"}}, {"B1", {"s", "DEPARTMENT_NAME"}}}}));
}

TEST_F(DisaAktar, BloklarVeIptal) {
  buyuk_tablo();
  auto tam = aktar("select n, ad from aktarilan order by n", std::nullopt, yol("tam.xlsx"));
  ASSERT_EQ(tam.hata, "");
  EXPECT_EQ(tam.sayilar, (std::vector<std::uint64_t>{5000, 10000, 12000}));
  EXPECT_EQ(tam.sonuc->satir_sayisi, 12000u);
  EXPECT_EQ(tam.tipler, json::array({"NUMBER", "VARCHAR2"}));
  EXPECT_EQ(xlsx::unzip_dene(yol("tam.xlsx")).durum, 0);
  const auto o = xlsx::openpyxl_oku(yol("tam.xlsx"));
  ASSERT_TRUE(o.is_object()) << o.dump();
  EXPECT_EQ(o["satirlar"][12000], (json{{"A12001", {"n", 12000}}, {"B12001", {"s", "satır 12000"}}}));

  auto iptal = aktar("select n, ad from aktarilan", std::nullopt, yol("iptal.xlsx"),
                     [](std::size_t blok) { return blok == 0; });
  EXPECT_EQ(iptal.hata, "");
  EXPECT_FALSE(iptal.sonuc);
  EXPECT_EQ(iptal.sayilar, (std::vector<std::uint64_t>{5000}));
  EXPECT_FALSE(fs::exists(yol("iptal.xlsx")));
  EXPECT_FALSE(acik_mi("DEV::disaAktar"));
  // The state is empty again: a new export opens.
  auto sonra = aktar("select n from aktarilan where n <= 3", std::nullopt, yol("sonra.xlsx"));
  ASSERT_EQ(sonra.hata, "");
  EXPECT_EQ(sonra.sonuc->satir_sayisi, 3u);
}

TEST_F(DisaAktar, SonrakiBlokBozulursaDosyaKalmaz) {
  buyuk_tablo();
  auto a = aktar("select n, ad from aktarilan", std::nullopt, yol("bozuk.xlsx"), {}, [&](std::size_t blok) {
    if (blok == 0) ariza_yaz(json::array({{{"id", "k"}, {"tur", "kopma"}, {"oturum", "DEV::disaAktar"}}}));
  });
  EXPECT_NE(a.hata.find("ORA-03113"), std::string::npos) << a.hata;
  // The sidecar reads one page ahead, so the broken link may surface a block later; either way
  // the export must stop before the last rows.
  ASSERT_FALSE(a.sayilar.empty());
  EXPECT_EQ(a.sayilar.front(), 5000u);
  EXPECT_LT(a.sayilar.back(), 12000u);
  EXPECT_FALSE(a.sonuc);
  EXPECT_FALSE(fs::exists(yol("bozuk.xlsx")));
}

TEST_F(DisaAktar, HataliSorguYanOturumuKapatir) {
  auto a = aktar("select yok_kolon from departments", std::nullopt, yol("h.xlsx"));
  EXPECT_NE(a.hata.find("ORA-00904"), std::string::npos) << a.hata;
  EXPECT_FALSE(fs::exists(yol("h.xlsx")));
  EXPECT_FALSE(acik_mi("DEV::disaAktar"));
}

TEST_F(DisaAktar, TekAcikDosya) {
  ASSERT_TRUE(disa_aktar_iptal(durum_)) << "abandoning with nothing open is no error";
  auto p = disa_aktar_parca(durum_, {});
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), OTURUM_YOK_METNI);
  auto b = disa_aktar_bitir(durum_);
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), OTURUM_YOK_METNI);

  ASSERT_TRUE(disa_aktar_baslat(durum_, app(), secilen(yol("bir.xlsx")), {"A"}, std::nullopt));
  auto ikinci = disa_aktar_baslat(durum_, app(), secilen(yol("iki.xlsx")), {"B"}, std::nullopt);
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.error(), ZATEN_SURUYOR_METNI);
  EXPECT_FALSE(fs::exists(yol("iki.xlsx")));
  const std::vector<json> satir = {json{{"A", 1}}};
  EXPECT_EQ(disa_aktar_parca(durum_, satir).value(), 1u) << "the first file is untouched";
  auto s = disa_aktar_bitir(durum_);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->satir_sayisi, 1u);

  auto acilamaz = disa_aktar_baslat(durum_, app(), secilen(yol("yok/x.xlsx")), {"A"}, std::nullopt);
  ASSERT_FALSE(acilamaz);
  EXPECT_TRUE(disa_aktar_baslat(durum_, app(), secilen(yol("uc.xlsx")), {"A"}, std::nullopt))
      << "a failed open leaves it empty";
  ASSERT_TRUE(disa_aktar_iptal(durum_));
  EXPECT_FALSE(fs::exists(yol("uc.xlsx")));
}

// Only a query is run again, a bound one with the worksheet's binds; while a workbook is open a
// second export is refused before its query could replace the first one's cursor.
TEST_F(DisaAktar, YalnizSorguVeTekAkis) {
  ASSERT_TRUE(ws("select 1 from dual", 1));
  auto b = aktar("select department_id, department_name from departments where department_id = :d",
                 std::nullopt, yol("bagli.xlsx"), {}, {}, json{{"d", 20}});
  ASSERT_EQ(b.hata, "");
  ASSERT_TRUE(b.sonuc);
  EXPECT_EQ(b.sonuc->satir_sayisi, 1u);
  EXPECT_NE(oku(yol("bagli.xlsx")).size(), 0u);

  struct Durum {
    std::string sql;
    std::optional<std::string> oturum;
  } reddedilen[] = {
      {"delete from departments where department_id = 10", "DEV::ws1"},
      {"  /* not a query */ update departments set department_name = 'x'", std::nullopt},
      {"begin null; end;", std::nullopt},
      {"insert into departments (department_id, department_name) select 999, 'x' from dual", std::nullopt},
  };
  for (const auto& d : reddedilen) {
    kayit_.temizle();
    auto r = disa_aktar_sorgu_baslat(app(), sc(), durum_, "DEV", d.sql, d.oturum, std::nullopt);
    ASSERT_FALSE(r) << d.sql;
    EXPECT_EQ(r.error(), SORGU_DEGIL_METNI);
    EXPECT_TRUE(kayit_.istekler().empty()) << "nothing reaches the sidecar: " << d.sql;
  }
  auto n = ws("select count(*) as n from departments where department_id = 10 and department_name <> 'x'");
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ((*n)["satirlar"][0]["N"], 1) << "no refused statement ran";

  ASSERT_TRUE(disa_aktar_baslat(durum_, app(), secilen(yol("acik.xlsx")), {"A"}, std::nullopt));
  kayit_.temizle();
  auto ikinci = disa_aktar_sorgu_baslat(app(), sc(), durum_, "DEV", "select 1 from dual", std::nullopt, std::nullopt);
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.error(), ZATEN_SURUYOR_METNI);
  EXPECT_TRUE(kayit_.istekler().empty());
  ASSERT_TRUE(disa_aktar_iptal(durum_));
}

TEST_F(DisaAktar, YalnizPenceredenGelenYolYazilir) {
  const fs::path veri = *veri_dizini(app());
  const std::string baglantilar = oku(veri / "baglantilar.json");
  ASSERT_NE(baglantilar.find("DEV"), std::string::npos) << "the fixture saved a connection";
  yaz(veri / "indeks-DEV.db", "katalog");
  yaz(yol(".bashrc"), "export PS1=x\n");
  fs::create_symlink(veri / "baglantilar.json", yol("bag.xlsx"));
  const fs::path calisma = fs::current_path();
  struct Durum {
    const char* ne;
    std::string yol;
    bool pencereden;    // the save dialog answered this path first
    const char* anahtar;  // the refusal's message
    std::optional<fs::path> korunan;
  } durumlar[] = {
      {"the connections file", (veri / "baglantilar.json").string(), true, "dosya.programin-dosyasi",
       veri / "baglantilar.json"},
      {"a connection's catalogue", (veri / "indeks-DEV.db").string(), true, "dosya.programin-dosyasi",
       veri / "indeks-DEV.db"},
      {"a link to the connections file", yol("bag.xlsx").string(), true, "dosya.programin-dosyasi",
       veri / "baglantilar.json"},
      {"the connections file, no dialog", (veri / "baglantilar.json").string(), false, "dosya.programin-dosyasi",
       veri / "baglantilar.json"},
      {"a file of the home folder no dialog gave", yol(".bashrc").string(), false, "dosya.aktarma-izinsiz",
       yol(".bashrc")},
      {"a relative path", "abc", false, "dosya.aktarma-izinsiz", std::nullopt},
      {"a relative path the dialog gave", "abc.xlsx", true, "dosya.aktarma-izinsiz", std::nullopt},
      {"a new file no dialog gave", yol("yeni.xlsx").string(), false, "dosya.aktarma-izinsiz", std::nullopt},
      {"a path with a NUL", yol("a.xlsx").string() + std::string(1, '\0') + "b", false, "dosya.aktarma-izinsiz",
       std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    const std::string once = d.korunan ? oku(*d.korunan) : std::string();
    if (d.pencereden) {
      u_.ic->diyalog_yaniti_ekle(fs::path(d.yol));
      ASSERT_TRUE(dosya::dosya_yolu_sor(app(), "t.xlsx"));
    }
    auto b = disa_aktar_baslat(durum_, app(), d.yol, {"A"}, std::nullopt);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error(), ceviri_bicimle(d.anahtar, {dosya::utf8_onar(d.yol)}));
    // A cancel after the refusal deletes nothing either.
    ASSERT_TRUE(disa_aktar_iptal(durum_));
    if (d.korunan) {
      ASSERT_TRUE(fs::exists(*d.korunan));
      EXPECT_EQ(oku(*d.korunan), once);
    }
    EXPECT_FALSE(fs::exists(calisma / "abc"));
    EXPECT_FALSE(fs::exists(calisma / "abc.xlsx"));
    EXPECT_FALSE(fs::exists(yol("yeni.xlsx")));
  }
  EXPECT_TRUE(fs::is_symlink(yol("bag.xlsx")));

  // One dialog answer, one export: the same path a second time is refused.
  ASSERT_TRUE(disa_aktar_baslat(durum_, app(), secilen(yol("bir.xlsx")), {"A"}, std::nullopt));
  ASSERT_TRUE(disa_aktar_bitir(durum_));
  auto tekrar = disa_aktar_baslat(durum_, app(), yol("bir.xlsx").string(), {"A"}, std::nullopt);
  ASSERT_FALSE(tekrar);
  EXPECT_EQ(tekrar.error(), ceviri_bicimle("dosya.aktarma-izinsiz", {yol("bir.xlsx").string()}));
}

TEST_F(DisaAktar, YarimKalanAktarimEskiDosyayiBirakir) {
  buyuk_tablo();
  const std::string eski = "eski çalışma kitabı";
  struct Durum {
    const char* ne;
    std::function<bool(std::size_t)> iptal_mi;
    std::function<void(std::size_t)> bloktan_sonra;
    std::string hata;  // a part of the error shown; none for a cancel
  } durumlar[] = {
      {"cancelled after the first block", [](std::size_t n) { return n == 0; }, {}, ""},
      {"the link lost after the first block", {},
       [&](std::size_t n) {
         if (n == 0) ariza_yaz(json::array({{{"id", "k"}, {"tur", "kopma"}, {"oturum", "DEV::disaAktar"}}}));
       },
       "ORA-03113"},
      {"the sidecar killed after two blocks", {},
       [&](std::size_t n) {
         if (n == 1) sidecar_cocugunu_oldur();
       },
       // What died, not the internal name of the export's session.
       ceviri_bicimle("sidecar.oturum-gitti", {})},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    ariza_yaz(json::array());
    const fs::path hedef = yol("kitap.xlsx");
    yaz(hedef, eski);
    fs::permissions(hedef, fs::perms::owner_read | fs::perms::owner_write);
    auto a = aktar("select n, ad from aktarilan order by n", std::nullopt, hedef, d.iptal_mi, d.bloktan_sonra);
    EXPECT_FALSE(a.sonuc);
    if (d.hata.empty())
      EXPECT_EQ(a.hata, "");
    else
      EXPECT_NE(a.hata.find(d.hata), std::string::npos) << a.hata;
    EXPECT_EQ(a.hata.find("disaAktar"), std::string::npos) << a.hata;
    EXPECT_EQ(oku(hedef), eski);
    EXPECT_EQ(artiklar(hedef), std::vector<std::string>{}) << "no temporary file is left";
    if (!acik_mi("DEV")) {
      auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
      ASSERT_TRUE(r) << r.error();
    }
  }

  // A finished export replaces the file, which keeps its permissions.
  auto tam = aktar("select n from aktarilan where n <= 2", std::nullopt, yol("kitap.xlsx"));
  ASSERT_EQ(tam.hata, "");
  EXPECT_EQ(tam.sonuc->yol, yol("kitap.xlsx").string());
  EXPECT_EQ(xlsx::unzip_dene(yol("kitap.xlsx")).durum, 0);
  EXPECT_EQ(fs::status(yol("kitap.xlsx")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(artiklar(yol("kitap.xlsx")), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaravondel_test
