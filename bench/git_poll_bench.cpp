// One DDL poll cycle (izlenenleri_denetle, the merge save, the queued announcements) over 5,000
// tracked objects on the real sidecar and the simulated database, against the same statements sent
// through sidecar_cagir alone:
//   - 20 owners × 250 objects, the first cycle: every object moved (its source, its HEAD digest,
//     its file, one save, one queued event each), against the 13 list queries and the 5,000
//     ALL_SOURCE statements; the thread count after it against the count before;
//   - the same objects, nothing moved: the 13 list queries alone;
//   - 5,000 objects of one owner, nothing moved: one owner query.
// With the argument "izlenen", the tracked objects' commands on the same 5,000 objects instead:
//   - git_proje_senkronla of all of them (their files, and their texts into the connection's open
//     catalogue) against their ALL_SOURCE statements alone;
//   - git_durum_detay in a tree of 20,000 committed files right after HEAD moved (the full path,
//     one tree walk), and again with nothing changed (the quick path) against the 13 list queries.
// Run from the build folder: bench/git_poll_bench [izlenen].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/test_anahtarligi.hpp"
#include "git/depo.hpp"
#include "git/git_poll.hpp"
#include "git/izlenen.hpp"
#include "git/izlenen_ddl.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "katalog/indeks.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
using namespace tessaravondel_test;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

double ms_since(Saat::time_point bas) { return std::chrono::duration<double, std::milli>(Saat::now() - bas).count(); }

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

std::size_t ip_sayisi() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

GitProje proje(const std::string& klasor, const std::vector<std::pair<std::string, std::string>>& objeler) {
  GitProje p;
  p.ad = "B";
  p.baglanti = "DEV";
  p.klasor_yolu = klasor;
  p.surum = PROJE_SURUMU;
  for (const auto& [owner, ad] : objeler) {
    GitTrackedObject o;
    o.owner = owner;
    o.tip = "PROCEDURE";
    o.ad = ad;
    o.repo_yolu = obje_repo_yolu(o);
    p.tracked_objects.push_back(std::move(o));
  }
  return p;
}

// The statements of the check alone, as the poll sends them on its session.
double yalniz_sorgular(sidecar::SidecarDurum& sc, const GitProje& p, bool kaynaklar, bool listeler = true) {
  std::vector<IzlenenAnahtar> anahtarlar;
  for (const auto& o : p.tracked_objects) anahtarlar.push_back({o.owner, o.tip, o.ad});
  const auto bas = Saat::now();
  for (auto& s : listeler ? sorgu_plani(anahtarlar) : std::vector<PlanliSorgu>{}) {
    auto r = sidecar::sidecar_cagir(sc, "sorgula",
                                    {{"ad", "DEV::git-poll"},
                                     {"sql", s.sql},
                                     {"degiskenler", s.baglar},
                                     {"maxSatir", s.satir},
                                     {"tampon", GIT_POLL_TAMPON}});
    if (!r) dur("sorgula", r.error());
  }
  if (kaynaklar)
    for (const auto& a : anahtarlar) {
      auto r = sidecar::sidecar_cagir(
          sc, "sorgula",
          {{"ad", "DEV"},
           {"sql", "SELECT text FROM all_source WHERE owner = :o AND name = :n AND type = :t ORDER BY line"},
           {"degiskenler", {{"o", a.owner}, {"n", a.ad}, {"t", a.tip}}},
           {"maxSatir", 0},
           {"tampon", 5000}});
      if (!r) dur("all_source", r.error());
    }
  return ms_since(bas);
}

// One cycle as a poll thread runs it on a loaded record.
double tur(const cerceve::Uygulama& app, GitProje& p, std::size_t& degisen) {
  const auto bas = Saat::now();
  const auto kopya = p.tracked_objects;
  std::vector<IzlenenAnahtar> d;
  if (auto r = izlenenleri_denetle(app, p, d); !r) dur("izlenenleri_denetle", r.error());
  if (const auto k = degisen_izlenenleri_topla(p.tracked_objects, kopya); !k.empty())
    if (auto r = poll_alanlarini_kaydet(app, p.ad, p.tracked_objects, k); !r) dur("kaydet", r.error());
  auto& arka = app.durum<GitArkaPlanDurum>();
  const auto kayit = git_durum_kaydi_bul(arka, p.ad);
  for (const auto& a : d) degisiklik_bildir(arka.saat, kayit, p.ad, a, [](std::string_view, Json) {});
  degisen = d.size();
  return ms_since(bas);
}

}  // namespace

int izlenen_komutlari(const cerceve::Uygulama& app, sidecar::SidecarDurum& sc, GitProje p) {
  const std::string& klasor = p.klasor_yolu;
  // The connection's catalogue holds the 5,000 objects, open as the program keeps it: every fresh
  // fetch of the sync writes its text into the catalogue's source cache as well.
  {
    auto y = katalog::indeks_yolu(app, "DEV");
    if (!y) dur("indeks_yolu", y.error());
    auto db = katalog::indeks_ac(*y);
    if (!db) dur("indeks_ac", db.error());
    std::string satirlar;
    std::int64_t id = 1;
    for (const auto& o : p.tracked_objects)
      satirlar += std::string(satirlar.empty() ? "" : ",") + "(" + std::to_string(id++) + ", '" + o.owner + "', '" + o.ad +
                  "', '" + o.tip + "')";
    if (auto r = db->calistir("INSERT INTO objects (id, owner, name, type) VALUES " + satirlar); !r)
      dur("objects", r.error());
    if (auto r = katalog::indeks_baglantisi(app, app.durum<Indeks>(), "DEV"); !r) dur("indeks_baglantisi", r.error());
  }
  const double senkron_ref = yalniz_sorgular(sc, p, true, false);
  auto bas = Saat::now();
  auto s = git_proje_senkronla(app, p.ad);
  if (!s) dur("git_proje_senkronla", s.error());
  const double senkron = ms_since(bas);
  {
    auto k = katalog::indeks_kilitle(app, app.durum<Indeks>(), "DEV");
    if (!k) dur("indeks_kilitle", k.error());
    auto d = k->db().hazirla("SELECT count(*) FROM kaynaklar");
    if (!d || !d->adim() || d->tamsayi(0) != static_cast<std::int64_t>(s->yazilan)) dur("kaynaklar", "cache rows");
  }
  std::printf(
      "git_proje_senkronla of %llu objects: %.0f ms (limit 15000), ALL_SOURCE statements alone %.0f ms, ratio %.2f "
      "(limit 2.5)\n",
      static_cast<unsigned long long>(s->yazilan), senkron, senkron_ref, senkron / senkron_ref);
  // the first state check records every DDL time (5,000 fresh reads); it is not what is measured
  if (auto r = izlenen_durumlari_hesapla(app, p.ad); !r) dur("git_durum_detay", r.error());
  // 15,000 further files beside the 5,000 objects' files, all committed
  for (int i = 0; i < 15000; ++i) {
    const auto f = fs::path(klasor) / "diger" / std::to_string(i % 50) / ("dosya_" + std::to_string(i) + ".txt");
    fs::create_directories(f.parent_path());
    std::ofstream(f) << "satir " << i << "\n";
  }
  const std::string git = "git -c user.name=b -c user.email=b@e -C '" + klasor + "' ";
  if (std::system((git + "add -A && " + git + "commit -qm agac").c_str()) != 0) dur("commit", klasor);
  bas = Saat::now();
  auto tam = izlenen_durumlari_hesapla(app, p.ad);
  if (!tam) dur("git_durum_detay", tam.error());
  const double tam_ms = ms_since(bas);
  double hizli = 1e18, ref = 1e18;
  for (int i = 0; i < 5; ++i) {
    bas = Saat::now();
    auto r = izlenen_durumlari_hesapla(app, p.ad);
    if (!r) dur("git_durum_detay", r.error());
    hizli = std::min(hizli, ms_since(bas));
    ref = std::min(ref, yalniz_sorgular(sc, p, false));
  }
  std::printf(
      "git_durum_detay over %zu objects in 20,000 files: after HEAD moved %.0f ms (limit 2500); nothing changed "
      "%.0f ms, the 13 list queries alone %.0f ms, ratio %.2f (limit 1.15); tree walks %llu\n",
      tam->size(), tam_ms, hizli, ref, hizli / ref, static_cast<unsigned long long>(head_yurume_sayisi()));
  return 0;
}

int main(int argc, char** argv) {
  const bool izlenen = argc > 1 && std::string_view(argv[1]) == "izlenen";
  GeciciEv ev;
  ::setenv("NODE_OPTIONS", "--conditions=benzetim", 1);
  ::setenv("TSVDL_BENZETIM_DIZIN", (ev.kok() / "db").c_str(), 1);
  ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  const auto& app = u.uygulama;
  app.durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(std::make_shared<TestAnahtarligi>());
  auto& sc = app.durum<sidecar::SidecarDurum>();
  sc.komut_ezme = {"node", fs::canonical(fs::path(TSVDL_KAYNAK) / "sidecar/index.mjs").string()};
  BaglantiTanim t{.ad = "DEV",
                  .host = "localhost",
                  .port = 1521,
                  .servis = "TSVDL",
                  .kullanici = "system",
                  .tip = "dev",
                  .rol = "normal",
                  .baglanti_turu = "servis",
                  .tns_yol = {},
                  .grup = {}};
  if (auto r = baglantilar::baglanti_kaydet(app, t, std::string("manager"), std::nullopt); !r)
    dur("baglanti_kaydet", r.error());
  if (auto r = baglanti_komutlari::baglanti_ac(app, "DEV", std::nullopt); !r) dur("baglanti_ac", r.error());
  const auto tohum = fs::path(TSVDL_KAYNAK) / "bench/git_poll_tohum.mjs";
  if (std::system(("node '" + tohum.string() + "' TSVDL 20 250").c_str()) != 0) dur("tohum", tohum.string());
  const auto tohumla = fs::path(TSVDL_KAYNAK) / "sidecar/benzetim/tohumla.mjs";
  if (std::system(("node '" + tohumla.string() + "' TSVDL 5000 0 0 >/dev/null").c_str()) != 0)
    dur("tohumla", tohumla.string());
  libgit2_baslat();
  const std::string klasor = (ev.kok() / "depo").string();
  if (auto r = git_depo_hazirla(klasor, true); !r) dur("depo", r.error());

  std::vector<std::pair<std::string, std::string>> cok;
  for (int s = 1; s <= 20; ++s)
    for (int i = 0; i < 250; ++i)
      cok.emplace_back((s < 10 ? "GB0" : "GB") + std::to_string(s), "GP_" + std::to_string(i));
  auto p = proje(klasor, cok);
  if (auto r = git_projeleri_yaz(app, {p}); !r) dur("yaz", r.error());
  if (izlenen) return izlenen_komutlari(app, sc, p);

  // the session is opened once, outside every measured part
  if (auto r = degisen_objeleri_bul(app, sc, "DEV", {{"GB01", "PROCEDURE", "GP_0"}}); !r) dur("oturum", r.error());

  const auto ipler = ip_sayisi();
  std::size_t degisen = 0;
  const double ilk = tur(app, p, degisen);
  const auto ipler_sonra = ip_sayisi();
  const double ilk_ref = yalniz_sorgular(sc, p, true);
  std::printf(
      "first cycle, 20 owners x 250, every object moved: %.0f ms (%zu changed), statements alone %.0f ms, "
      "ratio %.2f (limit 2.5); threads %zu -> %zu (limit +8)\n",
      ilk, degisen, ilk_ref, ilk / ilk_ref, ipler, ipler_sonra);

  double en_iyi = 1e18, en_iyi_ref = 1e18;
  for (int i = 0; i < 5; ++i) {
    en_iyi = std::min(en_iyi, tur(app, p, degisen));
    if (degisen) dur("unchanged", std::to_string(degisen));
    en_iyi_ref = std::min(en_iyi_ref, yalniz_sorgular(sc, p, false));
  }
  std::printf("nothing moved, 20 owners x 250: %.0f ms, the 13 list queries alone %.0f ms, ratio %.2f (limit 1.15)\n",
              en_iyi, en_iyi_ref, en_iyi / en_iyi_ref);

  // 5,000 procedures of HR: one owner query
  std::vector<std::pair<std::string, std::string>> tek;
  {
    auto r = sidecar::sidecar_cagir(
        sc, "sorgula",
        {{"ad", "DEV"},
         {"sql", "SELECT object_name FROM all_objects WHERE owner = 'HR' AND object_name LIKE 'TPR_%'"},
         {"maxSatir", 0},
         {"tampon", 5000}});
    if (!r) dur("tpr", r.error());
    for (const auto& s : (*r)["satirlar"]) tek.emplace_back("HR", s["OBJECT_NAME"].get<std::string>());
  }
  auto q = proje(klasor, tek);
  q.ad = "B";
  if (auto r = git_projeleri_yaz(app, {q}); !r) dur("yaz", r.error());
  (void)tur(app, q, degisen);
  double tek_iyi = 1e18, tek_ref = 1e18;
  for (int i = 0; i < 5; ++i) {
    tek_iyi = std::min(tek_iyi, tur(app, q, degisen));
    tek_ref = std::min(tek_ref, yalniz_sorgular(sc, q, false));
  }
  std::printf("nothing moved, one owner x %zu: %.0f ms (limit 500), the owner query alone %.0f ms\n", tek.size(),
              tek_iyi, tek_ref);
  return 0;
}
