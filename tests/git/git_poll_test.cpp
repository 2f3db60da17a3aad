// The git projects' background work against the real sidecar, the simulated database and real
// repositories, on a clock the test moves: the poll threads and their cycles, the update after a
// compile, and the announcement of what changed after a quiet period.
#include <git2.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cekirdek/metin.hpp"
#include "cekirdek/olcum.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "destek/test_kaynak.hpp"
#include "git/depo.hpp"
#include "git/git_poll.hpp"
#include "git/izlenen.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
using json = tessaravondel_lib::Json;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// A clock that moves only when the test moves it. A wait ends once the clock has passed its end;
// the waits begun are counted by the waiting thread's name, so a test can tell that a poll thread
// finished its cycle and waits again.
class SanalSaat final : public ArkaPlanSaati {
 public:
  milliseconds simdi() const override {
    std::lock_guard k(m_);
    return an_;
  }
  void bekle(milliseconds sure) const override {
    char ad[16] = {};
    pthread_getname_np(pthread_self(), ad, sizeof ad);
    std::unique_lock k(m_);
    const auto son = an_ + sure;
    ++girisler_[std::string(ad).starts_with(POLL_IP_ONEKI.substr(0, 8)) ? "poll" : "diger"];
    cv_.notify_all();
    cv_.wait(k, [&] { return an_ >= son; });
  }
  void ilerlet(milliseconds d) {
    {
      std::lock_guard k(m_);
      an_ += d;
    }
    cv_.notify_all();
  }
  std::uint64_t giris(const std::string& tur) const {
    std::lock_guard k(m_);
    return girisler_[tur];
  }
  // Until `n` waits of that kind have begun.
  bool giris_bekle(const std::string& tur, std::uint64_t n) const {
    std::unique_lock k(m_);
    return cv_.wait_for(k, std::chrono::seconds(60), [&] { return girisler_[tur] >= n; });
  }

 private:
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  milliseconds an_{1'000'000};
  mutable std::map<std::string, std::uint64_t> girisler_;
};

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::stringstream s;
  s << g.rdbuf();
  return s.str();
}
void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

std::size_t is_parcacigi_sayisi() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

GitTrackedObject izlenen(std::string owner, std::string tip, std::string ad, bool etkin = true) {
  GitTrackedObject o;
  o.owner = std::move(owner);
  o.tip = std::move(tip);
  o.ad = std::move(ad);
  o.etkin = etkin;
  o.repo_yolu = obje_repo_yolu(o);
  return o;
}

class GitArkaPlan : public BenzetimTesti {
 protected:
  GitArkaPlan() {
    kaydet("DEV", "hr", "hr");
    const auto betik = fs::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/kaynak_tohumu.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL";
    EXPECT_EQ(std::system(komut.c_str()), 0) << komut;
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    for (auto seviye : {GIT_CONFIG_LEVEL_GLOBAL, GIT_CONFIG_LEVEL_XDG, GIT_CONFIG_LEVEL_SYSTEM})
      git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, seviye, ev_.kok().c_str());
    klasor_ = (ev_.kok() / "depo").string();
    EXPECT_TRUE(git_depo_hazirla(klasor_, true));
    arka().saat = saat_;
    log_dizinini_sifirla_test();
    LOG_DIZINI_ayarla(ev_.log());
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    EXPECT_TRUE(r) << r.error();
  }
  ~GitArkaPlan() override {
    // Every poll thread ends before the application goes: stopped, the clock moved past its step.
    git_arkaplani_durdur(arka());
    saat_->ilerlet(POLL_ADIMI);
    poll_bitti_bekle();
    log_dizinini_sifirla_test();
  }
  GitArkaPlanDurum& arka() { return app().durum<GitArkaPlanDurum>(); }
  bool poll_bitti_bekle() {
    std::unique_lock k(arka().calisan_kilidi);
    return arka().calisan_degisti.wait_for(k, std::chrono::seconds(60), [&] { return arka().calisan_poll == 0; });
  }
  int calisan() {
    std::lock_guard k(arka().calisan_kilidi);
    return arka().calisan_poll;
  }
  void calistir(const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  // A new text of P_SELAM, with a DDL time of its own.
  void selam_degistir(const std::string& govde, int saniye) {
    ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", saniye}}}));
    calistir("CREATE OR REPLACE PROCEDURE p_selam IS\nBEGIN\n  " + govde + "\nEND;");
  }
  GitProje proje(std::string ad = "P", std::optional<std::uint32_t> aralik = 1) {
    GitProje p;
    p.ad = std::move(ad);
    p.baglanti = "DEV";
    p.klasor_yolu = klasor_;
    p.surum = PROJE_SURUMU;
    p.bildirim = false;
    p.ddl_poll_araligi_dk = aralik;
    p.tracked_objects = {izlenen("HR", "PROCEDURE", "P_SELAM")};
    return p;
  }
  void projeler_yaz(const std::vector<GitProje>& l) { ASSERT_TRUE(git_projeleri_yaz(app(), l)); }
  GitProje saklanan(std::string_view ad = "P") {
    auto p = git_proje_bul(app(), ad);
    EXPECT_TRUE(p) << p.error();
    return p ? *p : GitProje{};
  }
  fs::path dosya(const std::string& tip = "PROCEDURE", const std::string& ad = "P_SELAM") {
    return fs::path(klasor_) / "HR" / tip / (ad + ".sql");
  }
  std::string cli(const std::string& arg) {
    std::string komut = "git -c user.name=t -c user.email=t@e -C '" + klasor_ + "' " + arg + " 2>&1";
    std::string c;
    if (FILE* f = ::popen(komut.c_str(), "r")) {
      char tampon[512];
      while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
      ::pclose(f);
    }
    return c;
  }
  // Starts the project's thread and waits until its first cycle is over.
  void ilk_tur(const GitProje& p) {
    const auto n = saat_->giris("poll");
    poll_baslat(app(), p);
    ASSERT_TRUE(saat_->giris_bekle("poll", n + 1));
  }
  // One more interval: the next cycle runs and the thread waits again.
  void sonraki_tur(milliseconds aralik = milliseconds(60000)) {
    const auto n = saat_->giris("poll");
    saat_->ilerlet(aralik);
    ASSERT_TRUE(saat_->giris_bekle("poll", n + 1));
  }
  std::vector<KayitliOlay> degisiklikler() {
    std::vector<KayitliOlay> v;
    for (auto& o : u_.ic->olaylar())
      if (o.ad == "git-degisiklik") v.push_back(o);
    return v;
  }

  std::shared_ptr<SanalSaat> saat_ = std::make_shared<SanalSaat>();
  std::string klasor_;
};

TEST_F(GitArkaPlan, PollThreadsStartOncePerNameAndStopWithinOneStep) {
  // no interval, or 0: nothing starts and nothing is registered
  for (std::optional<std::uint32_t> a : {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{0}}) {
    poll_baslat(app(), proje("P", a));
    EXPECT_TRUE(arka().poll_bayraklari.empty());
    EXPECT_EQ(calisan(), 0);
  }
  // two projects of one name: one thread, working on the first of them
  auto ikinci = proje();
  ikinci.tracked_objects = {izlenen("HR", "PACKAGE", "PKG_CALISAN")};
  projeler_yaz({proje(), ikinci});
  ilk_tur(proje());
  poll_baslat(app(), ikinci);
  EXPECT_EQ(calisan(), 1);
  EXPECT_EQ(arka().poll_bayraklari.size(), 1u);
  EXPECT_NE(metin_buyut(oku(dosya())).find("P_SELAM"), std::string::npos) << "the first project's object is written";
  EXPECT_FALSE(fs::exists(dosya("PACKAGE", "PKG_CALISAN")));
  EXPECT_EQ(saklanan().tracked_objects[0].son_bilinen_db_hash, icerik_ozeti(oku(dosya())));

  // a stop during the wait ends the thread after one step of the clock, not the interval
  poll_durdur(arka(), "P");
  EXPECT_TRUE(arka().poll_bayraklari.empty());
  saat_->ilerlet(POLL_ADIMI);
  EXPECT_TRUE(poll_bitti_bekle());
  // the name can be started again once it was stopped
  ilk_tur(proje());
  EXPECT_EQ(calisan(), 1);
}

TEST_F(GitArkaPlan, ACycleSeesTheDatabaseMoveAndAThreadEndsWithItsProject) {
  projeler_yaz({proje()});
  ilk_tur(proje());
  const auto ilk = oku(dosya());
  // nothing moved: nothing written, the project file untouched
  const auto damga = fs::last_write_time(*git_projeler_yolu(app()));
  sonraki_tur();
  EXPECT_EQ(fs::last_write_time(*git_projeler_yolu(app())), damga);
  // the object changes in the database: the next cycle, not before it, writes its file
  selam_degistir("dbms_output.put_line('yeni');", 100);
  const auto n = saat_->giris("poll");
  saat_->ilerlet(milliseconds(59900));
  ASSERT_TRUE(saat_->giris_bekle("poll", n + 1));
  EXPECT_EQ(oku(dosya()), ilk) << "the interval is not over";
  saat_->ilerlet(POLL_ADIMI);
  ASSERT_TRUE(saat_->giris_bekle("poll", n + 2));
  EXPECT_NE(oku(dosya()).find("yeni"), std::string::npos);

  // an unreadable project list is logged and the thread waits for the next cycle
  const auto yol = *git_projeler_yolu(app());
  const auto metin = oku(yol);
  yaz(yol, "{bozuk");
  sonraki_tur();
  sonraki_tur();
  EXPECT_EQ(log_satirlari("git_ddl_poll_hatasi").size(), 2u);
  EXPECT_EQ(calisan(), 1);
  yaz(yol, metin);
  sonraki_tur();
  // the interval becomes 0 in the file: the thread ends at its next cycle, its entry stays
  auto p = proje();
  p.ddl_poll_araligi_dk = 0;
  projeler_yaz({p});
  saat_->ilerlet(milliseconds(60000));
  EXPECT_TRUE(poll_bitti_bekle());
  EXPECT_EQ(arka().poll_bayraklari.size(), 1u);
  EXPECT_EQ(log_satirlari("git_ddl_poll_hatasi").size(), 2u) << "ending is no failure";
}

TEST_F(GitArkaPlan, AMissingFolderIsOneLinePerCycle) {
  auto p = proje();
  p.klasor_yolu = (ev_.kok() / "yok").string();
  projeler_yaz({p});
  ilk_tur(p);
  sonraki_tur();
  const auto satirlar = log_satirlari("git_ddl_poll_hatasi");
  ASSERT_EQ(satirlar.size(), 2u);
  EXPECT_NE(satirlar[0].find("P: git-klasor-yok:" + p.klasor_yolu), std::string::npos) << satirlar[0];
}

TEST_F(GitArkaPlan, ACycleStoppedMidwayCompletesAndAFailureStillAnnouncesWhatItWrote) {
  auto p = proje();
  p.bildirim = true;
  calistir("CREATE OR REPLACE VIEW v_git AS SELECT department_id FROM departments");
  p.tracked_objects.push_back(izlenen("HR", "VIEW", "V_GIT"));
  projeler_yaz({p});
  // the DDL query is held in the database; then the view's source cannot be read
  ariza_yaz(json::array({{{"tur", "gecikme"}, {"sql", "all_objects"}, {"ms", 60000}, {"tutulur", true}}}));
  poll_baslat(app(), p);
  for (bool tutuldu = false; !tutuldu;) {
    auto d = sidecar::sidecar_cagir(sc(), "durum", json::object());
    ASSERT_TRUE(d) << d.error();
    for (const auto& k : (*d)["kosan"]) tutuldu = tutuldu || k == "DEV::git-poll";
  }
  poll_durdur(arka(), "P");
  // meanwhile a command changes another field of the first object
  auto komut = saklanan();
  komut.tracked_objects[0].son_bilinen_git_hash = "komutun";
  projeler_yaz({komut});
  ariza_yaz(json::array(
      {{{"tur", "hata"}, {"sql", "all_views"}, {"hata", "ORA-00942: table or view does not exist"}, {"kez", 0}}}));
  // the cycle finishes without the clock moving, and the thread ends without waiting
  EXPECT_TRUE(poll_bitti_bekle());
  EXPECT_NE(metin_buyut(oku(dosya())).find("P_SELAM"), std::string::npos);
  const auto s = saklanan();
  EXPECT_EQ(s.tracked_objects[0].son_bilinen_git_hash, "komutun") << "the command's field survives the save";
  EXPECT_EQ(s.tracked_objects[0].son_bilinen_db_hash, icerik_ozeti(oku(dosya())));
  const auto satirlar = log_satirlari("git_ddl_poll_hatasi");
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_NE(satirlar[0].find("P: ORA-00942"), std::string::npos) << satirlar[0];
  // the object written before the failure is announced after the quiet period
  ASSERT_TRUE(saat_->giris_bekle("diger", 1));
  saat_->ilerlet(SESSIZ_SURE);
  auto olay =
      u_.ic->olay_bekle([](const KayitliOlay& o) { return o.ad == "git-degisiklik"; }, std::chrono::seconds(30));
  ASSERT_TRUE(olay);
  EXPECT_EQ(olay->yuk["degisen_objeler"], json::parse(R"([{"owner":"HR","tip":"PROCEDURE","ad":"P_SELAM"}])"));
  EXPECT_EQ(olay->yuk["bildirim"], true);
  EXPECT_TRUE(olay->yuk["otomatik"].is_null());
}

TEST_F(GitArkaPlan, SaveFailureAndCycleFailureAreTwoLinesSaveFirst) {
  auto p = proje();
  calistir("CREATE OR REPLACE VIEW v_git AS SELECT department_id FROM departments");
  p.tracked_objects.push_back(izlenen("HR", "VIEW", "V_GIT"));
  projeler_yaz({p});
  ariza_yaz(json::array({{{"tur", "gecikme"}, {"sql", "all_objects"}, {"ms", 60000}, {"tutulur", true}}}));
  poll_baslat(app(), p);
  for (bool tutuldu = false; !tutuldu;) {
    auto d = sidecar::sidecar_cagir(sc(), "durum", json::object());
    ASSERT_TRUE(d) << d.error();
    for (const auto& k : (*d)["kosan"]) tutuldu = tutuldu || k == "DEV::git-poll";
  }
  const auto n = saat_->giris("poll");
  yaz(*git_projeler_yolu(app()), "[bozuk");
  ariza_yaz(json::array(
      {{{"tur", "hata"}, {"sql", "all_views"}, {"hata", "ORA-00942: table or view does not exist"}, {"kez", 0}}}));
  ASSERT_TRUE(saat_->giris_bekle("poll", n + 1));
  const auto satirlar = log_satirlari("git_ddl_poll_hatasi");
  ASSERT_EQ(satirlar.size(), 2u);
  EXPECT_NE(satirlar[0].find("P: git_projeler.json bozuk"), std::string::npos) << satirlar[0];
  EXPECT_NE(satirlar[1].find("P: ORA-00942"), std::string::npos) << satirlar[1];
  EXPECT_NE(metin_buyut(oku(dosya())).find("P_SELAM"), std::string::npos) << "the file written stays";
}

TEST_F(GitArkaPlan, ReSavingAProjectRestartsOrStopsItsThread) {
  projeler_yaz({});
  auto kaydet = [&](std::uint32_t aralik) {
    auto p = proje("P", aralik);
    const auto r = komut_yaniti(app(), "git_proje_olustur", {{"proje", json_degere(p)}, {"klasorOnay", true}});
    ASSERT_TRUE(r.basarili) << r.govde.dump();
  };
  const auto n = saat_->giris("poll");
  kaydet(5);
  ASSERT_TRUE(saat_->giris_bekle("poll", n + 1));
  EXPECT_EQ(calisan(), 1);
  kaydet(0);
  EXPECT_TRUE(arka().poll_bayraklari.empty());
  saat_->ilerlet(POLL_ADIMI);
  EXPECT_TRUE(poll_bitti_bekle());
}

TEST_F(GitArkaPlan, TheMergeSaveCopiesOnlyTheThreeFieldsOfTheChangedKeys) {
  auto p = proje();
  p.tracked_objects = {izlenen("HR", "VIEW", "V"), izlenen("HR", "VIEW", "V"), izlenen("HR", "VIEW", "W")};
  p.tracked_objects[0].son_bilinen_git_hash = "g-komut";
  projeler_yaz({proje("Q"), p});
  std::vector<GitTrackedObject> guncel = {izlenen("HR", "VIEW", "V"), izlenen("HR", "VIEW", "W")};
  guncel[0].son_bilinen_db_hash = "d1";
  guncel[0].last_ddl_time = "2024-01-01 00:00:00";
  guncel[0].son_bilinen_git_hash = "g-poll";
  guncel[1].bekleyen_db_hash = "b2";
  const std::vector<GitTrackedObject> kopya = {izlenen("HR", "VIEW", "V"), izlenen("HR", "VIEW", "W")};
  const auto anahtarlar = degisen_izlenenleri_topla(guncel, kopya);
  EXPECT_EQ(anahtarlar, (std::set<IzlenenAnahtar>{{"HR", "VIEW", "V"}, {"HR", "VIEW", "W"}}));
  // only the first key is saved: of equal stored keys the later one takes it
  ASSERT_TRUE(poll_alanlarini_kaydet(app(), "P", guncel, {{"HR", "VIEW", "V"}}));
  const auto s = saklanan();
  EXPECT_FALSE(s.tracked_objects[0].son_bilinen_db_hash);
  EXPECT_EQ(s.tracked_objects[0].son_bilinen_git_hash, "g-komut");
  EXPECT_EQ(s.tracked_objects[1].son_bilinen_db_hash, "d1");
  EXPECT_EQ(s.tracked_objects[1].last_ddl_time, "2024-01-01 00:00:00");
  EXPECT_FALSE(s.tracked_objects[1].son_bilinen_git_hash) << "not one of the three fields";
  EXPECT_FALSE(s.tracked_objects[2].bekleyen_db_hash);
  EXPECT_EQ(saklanan("Q").tracked_objects, proje("Q").tracked_objects);
  // a project gone from the file: nothing written, no failure
  const auto damga = fs::last_write_time(*git_projeler_yolu(app()));
  EXPECT_TRUE(poll_alanlarini_kaydet(app(), "YOK", guncel, anahtarlar));
  EXPECT_EQ(fs::last_write_time(*git_projeler_yolu(app())), damga);
  // the thread name holds at most 15 bytes, never half a character
  EXPECT_EQ(poll_ip_adi("ab"), "git-ddl-poll-ab");
  EXPECT_EQ(poll_ip_adi("abc"), "git-ddl-poll-ab");
  EXPECT_EQ(poll_ip_adi("aş"), "git-ddl-poll-a");
}

TEST_F(GitArkaPlan, ACheckNeverWritesOverAnEditNotCommitted) {
  auto p = proje();
  projeler_yaz({p});
  ASSERT_TRUE(izlenenleri_denetle(app(), p));
  cli("add -A");
  cli("commit -qm ilk");
  // the user edits the file; the database changes too
  yaz(dosya(), "elle yazilan");
  selam_degistir("dbms_output.put_line('db');", 100);
  auto d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->size(), 1u) << "reported as a change of the repository side";
  EXPECT_EQ(oku(dosya()), "elle yazilan");
  ASSERT_TRUE(p.tracked_objects[0].bekleyen_db_hash);
  // no news: not fetched again, not reported again
  d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->empty());
  // the edit is thrown away: the database text is written at the next check
  cli("checkout -q -- .");
  d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size(), 1u);
  EXPECT_NE(oku(dosya()).find("'db'"), std::string::npos);
  EXPECT_FALSE(p.tracked_objects[0].bekleyen_db_hash);
}

TEST_F(GitArkaPlan, TheUpdateAfterACompileReachesTheProjectsThatTrackTheObject) {
  // text of the database now, and the digests of two other texts
  auto n_metni = [&] { return *taze_kaynak_oku(app(), "DEV", "HR", "PROCEDURE", "P_SELAM"); };
  const auto x = icerik_ozeti("X"), y = icerik_ozeti("Y");
  struct Durum {
    const char* ad;
    std::function<void(GitProje&)> hazirla;
    bool yazildi;
    bool bekleyen;
  } durumlar[] = {
      {"tracked", [](GitProje&) {}, true, false},
      {"otomatik_senkron off", [](GitProje& p) { p.otomatik_senkron = false; }, false, false},
      {"another connection", [](GitProje& p) { p.baglanti = "BASKA"; }, false, false},
      {"disabled", [](GitProje& p) { p.tracked_objects[0].etkin = false; }, false, false},
      {"lower-case owner and name stored",
       [](GitProje& p) { p.tracked_objects[0] = izlenen("hr", "PROCEDURE", "p_selam"); }, true, false},
      {"lower-case type", [](GitProje& p) { p.tracked_objects[0] = izlenen("HR", "procedure", "P_SELAM"); }, false,
       false},
      {"HEAD moved on to Y, database was X, now N",
       [&](GitProje& p) {
         yaz(dosya(), "Y");
         cli("add -A");
         cli("commit -qm y");
         p.tracked_objects[0].son_bilinen_git_hash = x;
         p.tracked_objects[0].son_bilinen_db_hash = x;
       },
       false, true},
      {"HEAD is the new database text",
       [&](GitProje& p) {
         yaz(dosya(), n_metni());
         cli("add -A");
         cli("commit -qm n");
         p.tracked_objects[0].son_bilinen_git_hash = x;
         p.tracked_objects[0].son_bilinen_db_hash = y;
       },
       true, false},
      {"an edit not committed",
       [&](GitProje& p) {
         yaz(dosya(), "elle");
         p.tracked_objects[0].son_bilinen_db_hash = x;
       },
       false, true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    for (const char* o : {"HR", "hr"}) fs::remove_all(fs::path(klasor_) / o);
    auto p = proje();
    p.ddl_poll_araligi_dk = std::nullopt;
    d.hazirla(p);
    // the file of the object as stored
    const auto& t = p.tracked_objects[0];
    const auto yol = fs::path(klasor_) / t.owner / t.tip / (t.ad + ".sql");
    const auto once = fs::exists(yol) ? oku(yol) : std::string();
    projeler_yaz({p});
    izlenen_obje_guncelle(app(), "DEV", "HR", "PROCEDURE", "P_SELAM");
    const auto s = saklanan().tracked_objects[0];
    EXPECT_EQ(fs::exists(yol) ? oku(yol) : std::string(), d.yazildi ? n_metni() : once);
    EXPECT_EQ(s.bekleyen_db_hash.has_value(), d.bekleyen);
    if (d.yazildi) {
      EXPECT_EQ(s.son_bilinen_db_hash, icerik_ozeti(n_metni()));
    }
    if (d.bekleyen) {
      EXPECT_EQ(s.bekleyen_db_hash, icerik_ozeti(n_metni()));
    }
  }
  EXPECT_TRUE(log_satirlari("git_arkaplan_hatasi").empty());
  EXPECT_TRUE(degisiklikler().empty()) << "no project asked for a notice";
}

TEST_F(GitArkaPlan, TheUpdateLogsAMissingFolderAndAFailedWriteAndGoesOn) {
  auto eksik = proje("EKSIK");
  eksik.klasor_yolu = (ev_.kok() / "yok").string();
  auto engelli = proje("ENGELLI");
  engelli.klasor_yolu = (ev_.kok() / "engelli").string();
  ASSERT_TRUE(git_depo_hazirla(engelli.klasor_yolu, true));
  yaz(fs::path(engelli.klasor_yolu) / "HR", "a file where the folder should be");
  projeler_yaz({eksik, engelli, proje()});
  izlenen_obje_guncelle(app(), "DEV", "HR", "PROCEDURE", "P_SELAM");
  EXPECT_NE(metin_buyut(oku(dosya())).find("P_SELAM"), std::string::npos) << "the third project is still updated";
  const auto satirlar = log_satirlari("git_arkaplan_hatasi");
  ASSERT_EQ(satirlar.size(), 2u);
  EXPECT_NE(satirlar[0].find("EKSIK: git-klasor-yok:"), std::string::npos) << satirlar[0];
  EXPECT_NE(satirlar[1].find("ENGELLI: "), std::string::npos) << satirlar[1];
  EXPECT_FALSE(saklanan("ENGELLI").tracked_objects[0].son_bilinen_db_hash);
}

TEST_F(GitArkaPlan, ChangesAreAnnouncedOnceAQuietPeriodHasPassed) {
  std::mutex m;
  std::condition_variable geldi;
  std::vector<std::pair<std::string, json>> olaylar;
  const GitOlayYayici yayici = [&](std::string_view ad, json y) {
    {
      std::lock_guard k(m);
      olaylar.emplace_back(std::string(ad), std::move(y));
    }
    geldi.notify_all();
  };
  auto sayi = [&] {
    std::lock_guard k(m);
    return olaylar.size();
  };
  auto bekle = [&](std::size_t n) {
    std::unique_lock k(m);
    return geldi.wait_for(k, std::chrono::seconds(30), [&] { return olaylar.size() >= n; });
  };
  const auto a = git_durum_kaydi_bul(arka(), "A");
  EXPECT_EQ(a, git_durum_kaydi_bul(arka(), "A"));
  const auto b = git_durum_kaydi_bul(arka(), "B");
  // ten changes in two seconds, two of them repeats, and a key differing only in case
  const std::vector<IzlenenAnahtar> on = {
      {"HR", "VIEW", "V1"}, {"HR", "VIEW", "V2"}, {"HR", "VIEW", "V1"}, {"HR", "VIEW", "V3"}, {"HR", "VIEW", "v3"},
      {"HR", "VIEW", "V4"}, {"HR", "VIEW", "V2"}, {"HR", "VIEW", "V5"}, {"HR", "VIEW", "V6"}, {"HR", "VIEW", "V7"}};
  // Each announcer reads the clock when its thread runs: the clock moves only once it waits.
  auto n = saat_->giris("diger");
  for (std::size_t i = 0; i < on.size(); ++i) {
    degisiklik_bildir(saat_, a, "A", on[i], yayici);
    if (i == 0) {
      ASSERT_TRUE(saat_->giris_bekle("diger", n + 1));
    }
    saat_->ilerlet(milliseconds(200));
  }
  n = saat_->giris("diger");
  degisiklik_bildir(saat_, b, "B", {"HR", "VIEW", "B1"}, yayici);
  ASSERT_TRUE(saat_->giris_bekle("diger", n + 1));
  // 2,499 ms after the last change of A: nothing yet
  n = saat_->giris("diger");
  saat_->ilerlet(milliseconds(2299));
  ASSERT_TRUE(saat_->giris_bekle("diger", n + 1));
  EXPECT_EQ(sayi(), 0u);
  saat_->ilerlet(milliseconds(1));
  // A is announced; B, queued later, only after its own quiet period
  ASSERT_TRUE(bekle(1));
  {
    std::lock_guard k(m);
    ASSERT_EQ(olaylar.size(), 1u);
    EXPECT_EQ(olaylar[0].first, "git-degisiklik");
    EXPECT_EQ(olaylar[0].second["proje_id"], "A");
    EXPECT_EQ(olaylar[0].second["toplam_sayi"], 8);
    EXPECT_EQ(olaylar[0].second["degisen_objeler"].size(), 8u);
    EXPECT_EQ(olaylar[0].second["degisen_objeler"][3], json::parse(R"({"owner":"HR","tip":"VIEW","ad":"v3"})"));
  }
  saat_->ilerlet(milliseconds(200));
  ASSERT_TRUE(bekle(2));
  {
    std::lock_guard k(m);
    EXPECT_EQ(olaylar[1].second["proje_id"], "B");
    EXPECT_EQ(olaylar[1].second["toplam_sayi"], 1);
  }
  EXPECT_TRUE(a->objeler.empty());

  // five thousand changes of one project start one announcer, not five thousand
  const auto ipler = is_parcacigi_sayisi();
  for (int i = 0; i < 5000; ++i) degisiklik_bildir(saat_, a, "A", {"HR", "PACKAGE", "P" + std::to_string(i)}, yayici);
  EXPECT_LE(is_parcacigi_sayisi(), ipler + 1);
  saat_->ilerlet(SESSIZ_SURE);
  ASSERT_TRUE(bekle(3));
  std::lock_guard k(m);
  EXPECT_EQ(olaylar[2].second["toplam_sayi"], 5000);
}

TEST_F(GitArkaPlan, TheEmitterAddsTheProjectsSettingsOrDropsTheEvent) {
  auto p = proje();
  p.bildirim = true;
  auto sessiz = proje("SESSIZ");
  projeler_yaz({p, sessiz});
  const json yuk = {{"proje_id", "P"},
                    {"degisen_objeler", json::array({{{"owner", "HR"}, {"tip", "VIEW"}, {"ad", "V"}}})},
                    {"toplam_sayi", 1}};
  struct {
    const char* olay;
    json yuk;
    std::optional<json> giden;
  } durumlar[] = {
      {"baska-olay", {{"x", 1}}, json{{"x", 1}}},
      {"git-degisiklik", yuk,
       json::parse(
           R"({"proje_id":"P","degisen_objeler":[{"owner":"HR","tip":"VIEW","ad":"V"}],"toplam_sayi":1,"bildirim":true,"otomatik":null})")},
      {"git-degisiklik", {{"proje_id", "SESSIZ"}, {"degisen_objeler", json::array()}}, std::nullopt},
      {"git-degisiklik", {{"proje_id", "YOK"}}, std::nullopt},
      {"git-degisiklik", {{"proje_id", 5}}, std::nullopt},
      {"git-degisiklik", json::array({1, 2}), std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.yuk.dump());
    u_.ic->olaylari_temizle();
    git_otomatik_islem(app(), d.olay, d.yuk);
    const auto olaylar = u_.ic->olaylar();
    if (!d.giden) {
      EXPECT_TRUE(olaylar.empty());
      continue;
    }
    ASSERT_EQ(olaylar.size(), 1u);
    EXPECT_EQ(olaylar[0].ad, d.olay);
    EXPECT_FALSE(olaylar[0].hedef) << "to every window";
    EXPECT_EQ(olaylar[0].yuk.dump(), d.giden->dump());
  }
}

TEST(GitArkaPlanAyari, TheMinuteComesFromTheTestSettingWhenItIsAUsableNumber) {
  const struct {
    const char* deger;
    long long ms;
  } durumlar[] = {{nullptr, 60000}, {"2000", 2000}, {"1", 1},    {"3600000", 3600000}, {"0", 60000},
                  {"-5", 60000},    {"12x", 60000}, {"", 60000}, {"3600001", 60000},   {"99999999999999999999", 60000}};
  for (const auto& d : durumlar) {
    if (d.deger) ::setenv(DAKIKA_AYARI, d.deger, 1);
    else ::unsetenv(DAKIKA_AYARI);
    EXPECT_EQ(GitArkaPlanDurum_yeni()->dakika.count(), d.ms) << (d.deger ? d.deger : "(absent)");
  }
  ::unsetenv(DAKIKA_AYARI);
}

}  // namespace
}  // namespace tessaravondel_test
