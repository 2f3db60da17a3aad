// The monitoring store: the insert's member rules, whole-or-nothing samples, pruning, and the
// readers' answers on a seeded store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "izleme/depo.hpp"
#include "izleme/raporlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::izleme;
namespace fs = std::filesystem;

class Depo : public ::testing::Test {
 protected:
  sqlite::Baglanti ac() {
    auto db = telemetri_depo_ac(yol);
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  std::int64_t say(sqlite::Baglanti& db, std::string_view sql) {
    auto d = db.hazirla(sql);
    EXPECT_TRUE(d) << d.error();
    EXPECT_TRUE(d->adim().value_or(false));
    return d->tamsayi(0);
  }

  GeciciEv ev_;
  fs::path yol = ev_.kok() / "telemetri.db";
};

TEST_F(Depo, IlkAcilisSemayiKurarIkincisiDegistirmez) {
  for (int i = 0; i < 2; ++i) {
    auto db = ac();
    EXPECT_EQ(say(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('telemetri_ornek','telemetri_oturum',"
                      "'telemetri_metrik','ix_telemetri_ornek','ix_telemetri_oturum','ix_telemetri_metrik')"),
              6);
    EXPECT_EQ(say(db, "SELECT count(*) FROM sqlite_master"), 7) << "the six and the AUTOINCREMENT sequence";
    auto d = db.hazirla("PRAGMA journal_mode");
    ASSERT_TRUE(d->adim().value());
    EXPECT_EQ(d->metin(0), "wal");
  }
}

TEST_F(Depo, SatirUyeKurallari) {
  struct Durum {
    const char* ad;
    Json satir;
    const char* sutun;
    Json beklenen;  // the stored value, null for NULL
    bool bloklu;
  };
  const std::vector<Durum> durumlar = {
      {"integer SID", {{"SID", 17}}, "sid", 17, false},
      {"SID written with a fraction", Json::parse(R"({"SID": 17.0})"), "sid", nullptr, false},
      {"SID as text", {{"SID", "17"}}, "sid", 17, false},
      {"SID above the signed range", Json::parse(R"({"SID": 18446744073709551615})"), "sid", nullptr, false},
      {"text that is no number", {{"SID", "x17"}}, "sid", nullptr, false},
      {"decimal text truncated", {{"SERIAL_NO", " -3.9 "}}, "serial_no", -3, false},
      {"text beyond a double's largest value saturates", {{"SID", "1e400"}}, "sid", std::numeric_limits<std::int64_t>::max(), false},
      {"negative text beyond it saturates low", {{"SID", "-2.5e400"}}, "sid", std::numeric_limits<std::int64_t>::min(), false},
      {"text below a double's smallest value truncates to 0", {{"SID", "1e-400"}}, "sid", 0, false},
      {"negative text below it truncates to 0", {{"SERIAL_NO", "-0.00012e-330"}}, "serial_no", 0, false},
      {"many digits before a far negative exponent still below 1", {{"SID", "123456.7e-400"}}, "sid", 0, false},
      {"blocker as padded text", {{"BLOKLAYAN", " 42 "}}, "bloklayan", 42, true},
      {"blocker null", {{"BLOKLAYAN", nullptr}}, "bloklayan", nullptr, false},
      {"blocker true is no integer", {{"BLOKLAYAN", true}}, "bloklayan", nullptr, false},
      {"empty user name", {{"USERNAME", ""}}, "kullanici", nullptr, false},
      {"numeric user name as its text", {{"USERNAME", 5}}, "kullanici", "5", false},
      {"module", {{"MODUL", "SQL*Plus"}}, "modul", "SQL*Plus", false},
      {"lower-case member is not looked up", {{"sql_id", "abc"}}, "sql_id", nullptr, false},
  };
  auto db = ac();
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::vector<Json> satirlar{d.satir};
    auto id = izleme_ornek_yaz(db, "DEV", 1000, satirlar, 1.5, {});
    ASSERT_TRUE(id) << id.error();
    auto o = db.hazirla("SELECT aktif, bloklu FROM telemetri_ornek WHERE id = ?1");
    ASSERT_TRUE(o->bagla(1, *id));
    ASSERT_TRUE(o->adim().value());
    EXPECT_EQ(o->tamsayi(0), 1);
    EXPECT_EQ(o->tamsayi(1), d.bloklu ? 1 : 0);
    auto s = db.hazirla("SELECT " + std::string(d.sutun) + " FROM telemetri_oturum WHERE ornek_id = ?1");
    ASSERT_TRUE(s->bagla(1, *id));
    ASSERT_TRUE(s->adim().value());
    if (d.beklenen.is_null())
      EXPECT_TRUE(s->null_mu(0));
    else if (d.beklenen.is_string())
      EXPECT_EQ(s->metin(0), d.beklenen.get<std::string>());
    else
      EXPECT_EQ(s->tamsayi(0), d.beklenen.get<std::int64_t>());
  }
}

TEST_F(Depo, OrnekYaBututunYaHicSaklanir) {
  auto db = ac();
  // the tenth session row of a sample fails
  ASSERT_TRUE(db.calistir("CREATE TEMP TRIGGER onuncu BEFORE INSERT ON telemetri_oturum "
                          "WHEN (SELECT count(*) FROM telemetri_oturum WHERE ornek_id = NEW.ornek_id) = 9 "
                          "BEGIN SELECT RAISE(ABORT, 'onuncu satir'); END"));
  std::vector<Json> satirlar;
  for (int i = 0; i < 12; ++i) satirlar.push_back(Json{{"SID", i}});
  const std::vector<Metrik> metrikler{{"exec", 1.0}};
  auto r = izleme_ornek_yaz(db, "DEV", 1000, satirlar, 1.0, metrikler);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("onuncu satir"), std::string::npos) << r.error();
  for (auto t : {"telemetri_ornek", "telemetri_oturum", "telemetri_metrik"})
    EXPECT_EQ(say(db, std::string("SELECT count(*) FROM ") + t), 0) << t;
  EXPECT_FALSE(db.islemde());

  // an empty sample stores its row alone
  auto bos = izleme_ornek_yaz(db, "DEV", 1000, {}, 1.0, {});
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ(say(db, "SELECT count(*) FROM telemetri_ornek WHERE aktif = 0 AND bloklu = 0"), 1);
}

TEST_F(Depo, BudamaHerBaglantidanVeEnAzBirGun) {
  auto db = ac();
  const std::int64_t simdi = 2'000'000'000;
  const std::vector<Json> satir{Json{{"SID", 1}}};
  const std::vector<Metrik> m{{"exec", 1.0}};
  ASSERT_TRUE(izleme_ornek_yaz(db, "A", simdi - 86401, satir, 1, m));
  ASSERT_TRUE(izleme_ornek_yaz(db, "B", simdi - 86401, satir, 1, m));
  ASSERT_TRUE(izleme_ornek_yaz(db, "A", simdi - 86400, satir, 1, m));
  auto n = izleme_buda(db, 0, simdi);
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(*n, 2);
  EXPECT_EQ(say(db, "SELECT count(*) FROM telemetri_ornek"), 1);
  EXPECT_EQ(say(db, "SELECT count(*) FROM telemetri_oturum"), 1);
  EXPECT_EQ(say(db, "SELECT count(*) FROM telemetri_metrik"), 1);
}

TEST(IzlemePenceresi, DakikaKovaVeYuvarlama) {
  struct Pencere {
    std::optional<std::int64_t> dakika;
    std::int64_t m, kova;
  };
  for (const auto& p : std::vector<Pencere>{{std::nullopt, 60, 12},
                                            {0, 1, 1},
                                            {-5, 1, 1},
                                            {7, 7, 2},
                                            {1440, 1440, 288},
                                            {50000, 43200, 8640}}) {
    EXPECT_EQ(pencere_dakika(p.dakika), p.m);
    EXPECT_EQ(kova_sn(p.m), p.kova) << p.m;
  }
  EXPECT_DOUBLE_EQ(yuvarla(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(yuvarla(-0.125, 2), -0.13);
  EXPECT_DOUBLE_EQ(yuvarla(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(yuvarla(1.0 / 3.0, 2), 0.33);
  EXPECT_DOUBLE_EQ(yuvarla(2.0 / 3.0, 2), 0.67);
}

// ---- the readers on a seeded store ----------------------------------------------------------

// Window start of a 60-minute window at SIMDI; buckets of 12 s start at multiples of 12, so the
// first one begins 8 s before it.
constexpr std::int64_t B = 1'700'000'000;
constexpr std::int64_t SIMDI = B + 3600;

class Raporlar : public Depo {
 protected:
  void SetUp() override {
    auto db = ac();
    const auto yaz = [&](std::string_view b, std::int64_t z, std::vector<Json> s, double ms, std::vector<Metrik> m) {
      ASSERT_TRUE(izleme_ornek_yaz(db, b, z, s, ms, m));
    };
    const Json bekleme = "db file sequential read";
    // lead-in, before the window
    yaz("DEV", B - 6, {}, 1.0, {{"exec", 100}, {"cursors", 5}});
    yaz("DEV", B,
        {{{"SID", 10}, {"USERNAME", "HR"}, {"MACHINE", "m1"}, {"PROGRAM", "p1"}, {"MODUL", "mod"}, {"SQL_ID", "a1"},
          {"SINIF", "ON CPU"}},
         {{"SID", 11}, {"USERNAME", "SCOTT"}, {"MACHINE", "m2"}, {"PROGRAM", "p1"}, {"SQL_ID", "a1"},
          {"SINIF", "User I/O"}, {"OLAY", bekleme}, {"BLOKLAYAN", 10}, {"BEKLEME_SN", 1}}},
        3.0, {{"exec", 160}, {"cursors", 7}});
    yaz("PROD", B + 1, {{{"SID", 99}, {"SQL_ID", "zz"}, {"SINIF", "ON CPU"}}}, 9.0, {{"exec", 1}});
    yaz("DEV", B + 2,
        {{{"SID", 10}, {"USERNAME", "HR"}, {"MACHINE", "m1"}, {"PROGRAM", "p2"}, {"SQL_ID", "b2"}, {"SINIF", "ON CPU"}}},
        4.0, {});
    yaz("DEV", B + 3, {{{"SID", 12}, {"USERNAME", "HR"}, {"MACHINE", "m3"}}}, 5.0, {});
    // the counter falls here, as after an instance restart
    yaz("DEV", B + 12,
        {{{"SID", 14}, {"USERNAME", "HR"}, {"MACHINE", "m1"}, {"SQL_ID", "a1"}, {"SINIF", "User I/O"}, {"OLAY", bekleme},
          {"BEKLEME_SN", 3}},
         {{"SID", 13}, {"USERNAME", "HR"}, {"MACHINE", "m1"}, {"SQL_ID", "a1"}, {"SINIF", "User I/O"}, {"OLAY", bekleme}}},
        2.5, {{"exec", 150}, {"cursors", 9}});
  }
  // Entries of equal counts come in no defined order: sorted by their key for the comparison.
  static Json esitleri_sirala(Json liste, const char* anahtar) {
    std::stable_sort(liste.begin(), liste.end(), [&](const Json& a, const Json& b) {
      if (a["adet"] != b["adet"]) return a["adet"] > b["adet"];
      return a[anahtar] < b[anahtar];
    });
    return liste;
  }
};

TEST_F(Raporlar, Ozet) {
  auto r = izleme_ozet(yol, "DEV", std::nullopt, SIMDI);
  ASSERT_TRUE(r) << r.error();
  (*r)["oturumlar"] = esitleri_sirala((*r)["oturumlar"], "sid");
  EXPECT_EQ(*r, Json::parse(R"({
    "aktifOrt": 1.5, "aktifTepe": 2,
    "canli": [
      {"beklemeSn": null, "bloklayan": null, "durum": "ACTIVE", "kullanici": "HR", "makine": "m1", "modul": "",
       "olay": "db file sequential read", "program": "", "sid": 13, "sinif": "User I/O", "sqlId": "a1"},
      {"beklemeSn": 3, "bloklayan": null, "durum": "ACTIVE", "kullanici": "HR", "makine": "m1", "modul": "",
       "olay": "db file sequential read", "program": "", "sid": 14, "sinif": "User I/O", "sqlId": "a1"}],
    "dakika": 60, "ornek": 4,
    "oturumlar": [
      {"adet": 2, "kullanici": "HR", "makine": "m1", "program": "p2", "sid": 10},
      {"adet": 1, "kullanici": "SCOTT", "makine": "m2", "program": "p1", "sid": 11},
      {"adet": 1, "kullanici": "HR", "makine": "m3", "program": "", "sid": 12},
      {"adet": 1, "kullanici": "HR", "makine": "m1", "program": "", "sid": 13},
      {"adet": 1, "kullanici": "HR", "makine": "m1", "program": "", "sid": 14}],
    "seri": [
      {"aktif": 1.3333333333333333, "sureMs": 4.0, "tepe": 2, "zaman": 1699999992},
      {"aktif": 2.0, "sureMs": 2.5, "tepe": 2, "zaman": 1700000004}],
    "siniflar": [{"adet": 3, "sinif": "User I/O"}, {"adet": 2, "sinif": "ON CPU"}, {"adet": 1, "sinif": "?"}],
    "siniflarSeri": [
      {"siniflar": {"?": 0.33, "ON CPU": 0.67, "User I/O": 0.33}, "zaman": 1699999992},
      {"siniflar": {"User I/O": 2.0}, "zaman": 1700000004}],
    "sqller": [{"adet": 4, "kullanici": "SCOTT", "oturum": 4, "sqlId": "a1"},
               {"adet": 1, "kullanici": "HR", "oturum": 1, "sqlId": "b2"}],
    "sureOrtMs": 3.625})"));
  // floats keep their fraction in the reply's text
  std::string metin;
  json_deger_yaz(metin, *r);
  EXPECT_NE(metin.find("\"User I/O\":2.0}"), std::string::npos) << metin;

  // a name differing in letter case, and a window without samples
  auto bos = izleme_ozet(yol, "dev", 5, SIMDI);
  ASSERT_TRUE(bos);
  EXPECT_EQ(*bos, Json::parse(R"({"aktifOrt": 0.0, "aktifTepe": 0, "canli": [], "dakika": 5, "ornek": 0,
    "oturumlar": [], "seri": [], "siniflar": [], "siniflarSeri": [], "sqller": [], "sureOrtMs": 0.0})"));
}

TEST_F(Raporlar, Seri) {
  auto r = izleme_seri(yol, "DEV", std::nullopt, SIMDI);
  ASSERT_TRUE(r) << r.error();
  // exec: 60 over 6 s at the window start (the lead-in point counts, being in the first
  // bucket's span), then it falls and contributes nothing: the second bucket carries 10.0
  EXPECT_EQ(*r, Json::parse(R"({
    "aktif": [1.33, 2.0],
    "anlik": {"aktif": 2, "bloklu": 0, "metrik": {"cursors": 9.0, "exec": 150.0},
              "olaylar": [{"adet": 2, "olay": "db file sequential read", "sinif": "User I/O"}], "zaman": 1700000012},
    "bloklu": [0.33, 0.0],
    "kovaSn": 12,
    "metrik": {"cursors": [6.0, 9.0], "exec": [10.0, 10.0]},
    "siniflar": {"?": [0.33, 0.0], "ON CPU": [0.67, 0.0], "User I/O": [0.33, 2.0]},
    "zaman": [1699999992, 1700000004]})"));

  // a 1-minute window after the last sample: no buckets, the names of the lead-in hour with
  // empty series, and the newest sample though it lies before the window
  auto sonra = izleme_seri(yol, "DEV", 0, B + 112);
  ASSERT_TRUE(sonra) << sonra.error();
  EXPECT_EQ(*sonra, Json::parse(R"({
    "aktif": [],
    "anlik": {"aktif": 2, "bloklu": 0, "metrik": {},
              "olaylar": [{"adet": 2, "olay": "db file sequential read", "sinif": "User I/O"}], "zaman": 1700000012},
    "bloklu": [], "kovaSn": 1, "metrik": {"cursors": [], "exec": []}, "siniflar": {}, "zaman": []})"));

  auto yok = izleme_seri(yol, "YOK", 60, SIMDI);
  ASSERT_TRUE(yok);
  EXPECT_TRUE((*yok)["anlik"].is_null());
}

TEST_F(Raporlar, Top) {
  auto r = izleme_top(yol, "DEV", B + 12, B);
  ASSERT_TRUE(r) << r.error();
  (*r)["oturumlar"] = esitleri_sirala((*r)["oturumlar"], "sid");
  EXPECT_EQ(*r, Json::parse(R"({
    "bas": 1700000000, "ornek": 4, "son": 1700000012,
    "oturumlar": [
      {"adet": 2, "cpu": 2, "kullanici": "HR", "modul": "mod", "program": "p2", "sid": 10},
      {"adet": 1, "cpu": 0, "kullanici": "SCOTT", "modul": "", "program": "p1", "sid": 11},
      {"adet": 1, "cpu": 0, "kullanici": "HR", "modul": "", "program": "", "sid": 12},
      {"adet": 1, "cpu": 0, "kullanici": "HR", "modul": "", "program": "", "sid": 13},
      {"adet": 1, "cpu": 0, "kullanici": "HR", "modul": "", "program": "", "sid": 14}],
    "sqller": [{"adet": 4, "cpu": 1, "io": 3, "kullanici": "SCOTT", "oturum": 4, "sqlId": "a1"},
               {"adet": 1, "cpu": 1, "io": 0, "kullanici": "HR", "oturum": 1, "sqlId": "b2"}]})"));

  // one second: only the samples stamped with it
  auto tek = izleme_top(yol, "DEV", B + 2, B + 2);
  ASSERT_TRUE(tek);
  EXPECT_EQ((*tek)["ornek"], 1);
  EXPECT_EQ((*tek)["sqller"], Json::parse(R"([{"adet": 1, "cpu": 1, "io": 0, "kullanici": "HR", "oturum": 1, "sqlId": "b2"}])"));
}

TEST_F(Raporlar, TopOnbesleKesilir) {
  auto db = ac();
  for (int i = 0; i < 20; ++i) {
    std::vector<Json> s;
    // id i seen i + 1 times, so the 15 most frequent are 5..19
    for (int k = 0; k <= i; ++k) s.push_back(Json{{"SID", 1000 + i}, {"SQL_ID", "q" + std::to_string(i)}});
    ASSERT_TRUE(izleme_ornek_yaz(db, "COK", B + 100 + i, s, 1.0, {}));
  }
  auto r = izleme_top(yol, "COK", B, B + 200);
  ASSERT_TRUE(r);
  ASSERT_EQ((*r)["sqller"].size(), 15u);
  ASSERT_EQ((*r)["oturumlar"].size(), 15u);
  EXPECT_EQ((*r)["sqller"][0]["sqlId"], "q19");
  EXPECT_EQ((*r)["sqller"][14]["sqlId"], "q5");
  EXPECT_EQ((*r)["oturumlar"][14]["sid"], 1005);
}

TEST_F(Raporlar, DurumVeTemizle) {
  IzlemeDurum durum;
  auto s = std::make_shared<IzlemeSayaclari>();
  s->baslangic = 1234;
  s->ornek = 1;
  s->satir = 3;
  s->sonSureUs = 2500;
  s->toplamSureUs = 2500;
  durum.izleyiciler["DEV"] = Izleyici{std::make_shared<std::atomic<bool>>(false), s};
  durum.izleyiciler["BASLIYOR"] = std::nullopt;

  const auto d = izleme_durum(durum, yol, std::string("DEV"));
  EXPECT_EQ(d, Json::parse(R"({
    "aktifler": [{"aralikSn": 10.0, "backoff": false, "baglanti": "DEV", "baslangic": 1234, "butceMs": 200.0, "hata": 0,
                  "kaydediyor": true, "kopuk": false, "metrikHata": 0, "metrikHer": 1, "metrikSureMs": 0.0, "ornek": 1,
                  "ortalamaSureMs": 2.5, "saklamaGun": 7, "satir": 3, "sonHata": null, "sonSureMs": 2.5,
                  "temelAralikSn": 10.0, "yazmaHata": 0}],
    "butceMs": 100.0,
    "depo": {"boyutBayt": )" + std::to_string(fs::file_size(yol)) + R"(, "ilk": 1699999994, "ornek": 5, "satir": 6,
             "son": 1700000012},
    "kaydediyor": true, "lisans": false})"));

  // a start in progress is not listed; the letter case selects nothing
  const auto b = izleme_durum(durum, yol, std::string("BASLIYOR"));
  EXPECT_EQ(b["aktifler"], Json::array());
  EXPECT_EQ(b["kaydediyor"], false);
  const auto k = izleme_durum(durum, yol, std::string("dev"));
  EXPECT_EQ(k["depo"]["ornek"], 0);
  EXPECT_TRUE(k["depo"]["ilk"].is_null());
  const auto hepsi = izleme_durum(durum, yol, std::nullopt);
  EXPECT_EQ(hepsi["depo"]["ornek"], 6);
  EXPECT_EQ(hepsi["depo"]["satir"], 7);

  const auto boyut = fs::file_size(yol);
  auto n = izleme_temizle(yol, std::string("DEV"));
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(*n, 5);
  const auto sonra = izleme_durum(durum, yol, std::nullopt);
  EXPECT_EQ(sonra["depo"]["ornek"], 1) << "the other connection's sample stays";
  EXPECT_EQ(sonra["depo"]["satir"], 1);
  EXPECT_GE(sonra["depo"]["boyutBayt"].get<std::uintmax_t>(), boyut);
  auto h = izleme_temizle(yol, std::nullopt);
  ASSERT_TRUE(h);
  EXPECT_EQ(*h, 1);
  auto db = ac();
  for (auto t : {"telemetri_ornek", "telemetri_oturum", "telemetri_metrik"})
    EXPECT_EQ(say(db, std::string("SELECT count(*) FROM ") + t), 0) << t;
}

// A monitor whose samples the store refuses is running but not recording: the status says so
// for it and, when no other monitor stores, for the whole.
TEST_F(Depo, YazamayanIzleyiciKaydetmiyor) {
  IzlemeDurum durum;
  const auto izleyici = [&](const char* ad, bool yazamiyor) {
    auto s = std::make_shared<IzlemeSayaclari>();
    s->yazamiyor = yazamiyor;
    s->yazmaHata = yazamiyor ? 3 : 0;
    durum.izleyiciler[ad] = Izleyici{std::make_shared<std::atomic<bool>>(false), s};
  };
  izleyici("DOLU", true);
  auto d = izleme_durum(durum, yol, std::nullopt);
  ASSERT_EQ(d["aktifler"].size(), 1u);
  EXPECT_EQ(d["aktifler"][0]["kaydediyor"], false);
  EXPECT_EQ(d["aktifler"][0]["yazmaHata"], 3);
  EXPECT_EQ(d["kaydediyor"], false);
  izleyici("DEV", false);
  d = izleme_durum(durum, yol, std::nullopt);
  EXPECT_EQ(d["kaydediyor"], true) << "another monitor stores";
  EXPECT_EQ(izleme_durum(durum, yol, std::string("DOLU"))["kaydediyor"], false);
}

TEST_F(Depo, DosyaYokkenAzaltilmisYanitlarVeDosyaOlusmaz) {
  IzlemeDurum durum;
  const auto d = izleme_durum(durum, yol, std::nullopt);
  EXPECT_EQ(d, Json::parse(R"({"aktifler": [], "butceMs": 100.0,
    "depo": {"ilk": null, "ornek": 0, "satir": 0, "son": null}, "kaydediyor": false, "lisans": false})"));
  EXPECT_EQ(izleme_temizle(yol, std::nullopt), Sonuc<std::int64_t>(0));
  EXPECT_EQ(*izleme_ozet(yol, "DEV", 60, SIMDI),
            Json::parse(R"({"ornek": 0, "seri": [], "siniflar": [], "sqller": []})"));
  EXPECT_EQ(*izleme_seri(yol, "DEV", 60, SIMDI),
            Json::parse(R"({"aktif": [], "anlik": null, "bloklu": [], "metrik": {}, "siniflar": {}, "zaman": []})"));
  EXPECT_EQ(*izleme_top(yol, "DEV", 1, 2), Json::parse(R"({"oturumlar": [], "ornek": 0, "sqller": []})"));
  EXPECT_FALSE(fs::exists(yol));
}

}  // namespace
}  // namespace tessaravondel_test
