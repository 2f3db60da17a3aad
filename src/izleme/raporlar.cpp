#include "izleme/raporlar.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "izleme/depo.hpp"

namespace tessaravondel_lib::izleme {

namespace fs = std::filesystem;
using sqlite::SutunTuru;

std::int64_t pencere_dakika(std::optional<std::int64_t> dakika) noexcept {
  if (!dakika) return 60;
  return std::clamp<std::int64_t>(*dakika, 1, 43200);
}

std::int64_t kova_sn(std::int64_t dakika) noexcept {
  const double w = std::ceil(static_cast<double>(dakika) * 60.0 / 300.0);
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(w));
}

double yuvarla(double x, int basamak) noexcept {
  const double k = std::pow(10.0, basamak);
  return std::round(x * k) / k;
}

std::int64_t simdi_epoch_sn() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

bool dosya_var(const fs::path& yol) {
  std::error_code ec;
  (void)fs::status(yol, ec);
  return !ec && fs::exists(yol, ec);
}

bool tam(const sqlite::Deyim& d, int i) { return d.sutun_turu(i) == SutunTuru::tamsayi; }
bool sayi(const sqlite::Deyim& d, int i) {
  const auto t = d.sutun_turu(i);
  return t == SutunTuru::tamsayi || t == SutunTuru::kayan;
}
bool yazi(const sqlite::Deyim& d, int i) { return d.sutun_turu(i) == SutunTuru::metin; }
Json tam_ya_da_null(const sqlite::Deyim& d, int i) {
  if (d.null_mu(i)) return nullptr;
  return d.tamsayi(i);
}

// Prepares a statement and binds ?1 the connection, ?2 the window start and ?3 the bucket
// width, as many of them as it has.
Sonuc<sqlite::Deyim> hazirla(sqlite::Baglanti& db, std::string_view sql, std::string_view baglanti, std::int64_t p2 = 0,
                             std::int64_t p3 = 0) {
  auto d = db.hazirla(sql);
  if (!d) return hata(std::move(d.error()));
  const int n = sqlite3_bind_parameter_count(d->tutamac());
  if (n >= 1)
    if (auto r = d->bagla(1, baglanti); !r) return hata(std::move(r.error()));
  if (n >= 2)
    if (auto r = d->bagla(2, p2); !r) return hata(std::move(r.error()));
  if (n >= 3)
    if (auto r = d->bagla(3, p3); !r) return hata(std::move(r.error()));
  return d;
}

// Rows until the end or a failing step; each row goes to oku, which skips what it cannot read.
template <class F>
void satirlari_oku(sqlite::Deyim& d, F&& oku) {
  for (;;) {
    auto a = d.adim();
    if (!a || !*a) return;
    oku();
  }
}

}  // namespace

// ---- status and clearing --------------------------------------------------------------------

Json izleme_durum(IzlemeDurum& durum, const fs::path& yol, const std::optional<std::string>& baglanti) {
  std::lock_guard k(durum.kilit);
  Json aktifler = Json::array();
  for (const auto& [ad, girdi] : durum.izleyiciler) {
    if (baglanti && ad != *baglanti) continue;
    if (!girdi) continue;
    aktifler.push_back(izleme_durum_json(*girdi->sayaclar, ad));
  }
  Json depo = {{"ilk", nullptr}, {"ornek", 0}, {"satir", 0}, {"son", nullptr}};
  [&] {
    if (!dosya_var(yol)) return;
    auto db = telemetri_depo_ac(yol);
    if (!db) return;
    std::string sql = "SELECT count(*), min(zaman), max(zaman) FROM telemetri_ornek ";
    if (baglanti) sql += "WHERE baglanti = ?1";
    auto d = hazirla(*db, sql, baglanti.value_or(""));
    if (!d) return;
    auto a = d->adim();
    if (!a || !*a || !tam(*d, 0)) return;
    Json tam_depo = {{"ilk", tam_ya_da_null(*d, 1)}, {"ornek", d->tamsayi(0)}, {"son", tam_ya_da_null(*d, 2)}};
    std::int64_t satir = 0;
    auto s = baglanti ? hazirla(*db,
                                "SELECT count(*) FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                                "   WHERE e.baglanti = ?1",
                                *baglanti)
                      : hazirla(*db, "SELECT count(*) FROM telemetri_oturum", "");
    if (s) {
      auto sa = s->adim();
      if (sa && *sa && tam(*s, 0)) satir = s->tamsayi(0);
    }
    tam_depo["satir"] = satir;
    std::error_code ec;
    const auto boyut = fs::file_size(yol, ec);
    tam_depo["boyutBayt"] = ec ? std::uintmax_t{0} : boyut;
    depo = std::move(tam_depo);
  }();
  // some monitor whose samples reach the store
  bool kaydediyor = false;
  for (const auto& a : aktifler)
    if (a["kaydediyor"] == true) kaydediyor = true;
  return Json{{"aktifler", std::move(aktifler)},
              {"butceMs", 100.0},
              {"depo", std::move(depo)},
              {"kaydediyor", kaydediyor},
              {"lisans", durum.lisans.load()}};
}

Sonuc<std::int64_t> izleme_temizle(const fs::path& yol, const std::optional<std::string>& baglanti) {
  if (!dosya_var(yol)) return 0;
  auto db = telemetri_depo_ac(yol);
  if (!db) return hata(std::move(db.error()));
  static constexpr std::string_view BIRI[] = {
      "DELETE FROM telemetri_metrik WHERE ornek_id IN (SELECT id FROM telemetri_ornek WHERE baglanti = ?1)",
      "DELETE FROM telemetri_oturum WHERE ornek_id IN (SELECT id FROM telemetri_ornek WHERE baglanti = ?1)",
      "DELETE FROM telemetri_ornek WHERE baglanti = ?1",
  };
  static constexpr std::string_view HEPSI[] = {"DELETE FROM telemetri_metrik", "DELETE FROM telemetri_oturum",
                                               "DELETE FROM telemetri_ornek"};
  std::int64_t silinen = 0;
  for (const auto sql : baglanti ? std::span<const std::string_view>(BIRI) : std::span<const std::string_view>(HEPSI)) {
    auto d = db->hazirla(sql);
    if (!d) return hata(std::move(d.error()));
    if (baglanti) {
      if (sqlite3_bind_parameter_count(d->tutamac()) != 1) return hata("bind or column index out of range");
      if (auto r = d->bagla_metin(1, *baglanti); !r) return hata(std::move(r.error()));
    }
    if (auto r = d->calistir(); !r) return hata(std::move(r.error()));
    silinen = db->degisen_satir_sayisi();
  }
  return silinen;
}

// ---- summary --------------------------------------------------------------------------------

Sonuc<Json> izleme_ozet(const fs::path& yol, std::string_view baglanti, std::optional<std::int64_t> dakika,
                        std::int64_t simdi) {
  if (!dosya_var(yol))
    return Json{{"ornek", 0}, {"seri", Json::array()}, {"siniflar", Json::array()}, {"sqller", Json::array()}};
  auto db = telemetri_depo_ac(yol);
  if (!db) return hata(std::move(db.error()));
  const std::int64_t m = pencere_dakika(dakika);
  const std::int64_t bas = simdi - m * 60;
  const std::int64_t w = kova_sn(m);
  Json c = Json::object();
  c["dakika"] = m;

  {  // S1
    auto d = hazirla(*db,
                     "SELECT count(*), coalesce(avg(aktif),0), coalesce(max(aktif),0), coalesce(avg(sure_ms),0)\n"
                     "  FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a || !tam(*d, 0) || !sayi(*d, 1) || !tam(*d, 2) || !sayi(*d, 3)) return hata("telemetri_ornek: no summary row");
    c["ornek"] = d->tamsayi(0);
    c["aktifOrt"] = d->kayan(1);
    c["aktifTepe"] = d->tamsayi(2);
    c["sureOrtMs"] = d->kayan(3);
  }
  {  // S2
    auto d = hazirla(*db,
                     "SELECT coalesce(o.sinif,'?') sinif, count(*) adet\n"
                     "  FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "  WHERE e.baglanti = ?1 AND e.zaman >= ?2\n"
                     "  GROUP BY 1 ORDER BY 2 DESC LIMIT 10",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (yazi(*d, 0) && tam(*d, 1)) l.push_back(Json{{"adet", d->tamsayi(1)}, {"sinif", std::string(d->metin(0))}});
    });
    c["siniflar"] = std::move(l);
  }
  {  // S3
    auto d = hazirla(*db,
                     "SELECT o.sql_id, count(*) adet, count(DISTINCT o.sid) oturum,\n"
                     "  coalesce(max(o.kullanici),'') kullanici\n"
                     "  FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "  WHERE e.baglanti = ?1 AND e.zaman >= ?2 AND o.sql_id IS NOT NULL\n"
                     "  GROUP BY o.sql_id ORDER BY 2 DESC LIMIT 10",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (yazi(*d, 0) && tam(*d, 1) && tam(*d, 2) && yazi(*d, 3))
        l.push_back(Json{{"adet", d->tamsayi(1)},
                         {"kullanici", std::string(d->metin(3))},
                         {"oturum", d->tamsayi(2)},
                         {"sqlId", std::string(d->metin(0))}});
    });
    c["sqller"] = std::move(l);
  }
  {  // S4
    auto d = hazirla(*db,
                     "SELECT (zaman / ?3) * ?3 k, avg(aktif), max(aktif), avg(sure_ms)\n"
                     "  FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2\n"
                     "  GROUP BY 1 ORDER BY 1",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (tam(*d, 0) && sayi(*d, 1) && tam(*d, 2) && sayi(*d, 3))
        l.push_back(Json{{"aktif", d->kayan(1)}, {"sureMs", d->kayan(3)}, {"tepe", d->tamsayi(2)}, {"zaman", d->tamsayi(0)}});
    });
    c["seri"] = std::move(l);
  }
  std::optional<std::int64_t> son_id;
  {  // S5
    auto d = hazirla(*db, "SELECT max(id) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2", baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) return hata("telemetri_ornek: no row for the latest sample");
    if (tam(*d, 0))
      son_id = d->tamsayi(0);
    else if (!d->null_mu(0))
      return hata("telemetri_ornek: the latest sample's id is not an integer");
  }
  {  // S6
    auto d = db->hazirla(
        "SELECT o.sid, coalesce(o.kullanici,''), coalesce(o.modul,''), coalesce(o.makine,''),\n"
        "  coalesce(o.program,''), coalesce(o.sql_id,''), coalesce(o.sinif,''),\n"
        "  coalesce(o.olay,''), o.bloklayan, o.bekleme_sn\n"
        "  FROM telemetri_oturum o WHERE o.ornek_id = ?1 ORDER BY o.sid");
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    if (son_id) {
      if (auto r = d->bagla(1, *son_id); !r) return hata(std::move(r.error()));
      satirlari_oku(*d, [&] {
        if (!tam(*d, 0)) return;
        for (int i = 1; i <= 7; ++i)
          if (!yazi(*d, i)) return;
        for (int i = 8; i <= 9; ++i)
          if (!d->null_mu(i) && !tam(*d, i)) return;
        l.push_back(Json{{"beklemeSn", tam_ya_da_null(*d, 9)},
                         {"bloklayan", tam_ya_da_null(*d, 8)},
                         {"durum", "ACTIVE"},
                         {"kullanici", std::string(d->metin(1))},
                         {"makine", std::string(d->metin(3))},
                         {"modul", std::string(d->metin(2))},
                         {"olay", std::string(d->metin(7))},
                         {"program", std::string(d->metin(4))},
                         {"sid", d->tamsayi(0)},
                         {"sinif", std::string(d->metin(6))},
                         {"sqlId", std::string(d->metin(5))}});
      });
    }
    c["canli"] = std::move(l);
  }
  std::unordered_map<std::int64_t, std::int64_t> kova_ornek;
  {  // S7
    auto d = hazirla(*db,
                     "SELECT (zaman / ?3) * ?3 k, count(*)\n"
                     "  FROM telemetri_ornek WHERE baglanti = ?1 AND zaman >= ?2 GROUP BY 1",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    satirlari_oku(*d, [&] {
      if (tam(*d, 0) && tam(*d, 1)) kova_ornek[d->tamsayi(0)] = d->tamsayi(1);
    });
  }
  {  // S8
    auto d = hazirla(*db,
                     "SELECT (e.zaman / ?3) * ?3 k, coalesce(o.sinif,'?') sinif, count(*) adet\n"
                     "  FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "  WHERE e.baglanti = ?1 AND e.zaman >= ?2\n"
                     "  GROUP BY 1, 2 ORDER BY 1",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    std::map<std::int64_t, Json> kovalar;
    satirlari_oku(*d, [&] {
      if (!tam(*d, 0) || !yazi(*d, 1) || !tam(*d, 2)) return;
      const auto k = d->tamsayi(0);
      const auto it = kova_ornek.find(k);
      const std::int64_t n = it == kova_ornek.end() ? 1 : std::max<std::int64_t>(it->second, 1);
      auto& nesne = kovalar.try_emplace(k, Json::object()).first->second;
      nesne[std::string(d->metin(1))] = yuvarla(static_cast<double>(d->tamsayi(2)) / static_cast<double>(n), 2);
    });
    Json l = Json::array();
    for (auto& [k, siniflar] : kovalar) l.push_back(Json{{"siniflar", std::move(siniflar)}, {"zaman", k}});
    c["siniflarSeri"] = std::move(l);
  }
  {  // S9
    auto d = hazirla(*db,
                     "SELECT o.sid, coalesce(max(o.kullanici),''), coalesce(max(o.program),''),\n"
                     "  coalesce(max(o.makine),''), count(*) adet\n"
                     "  FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "  WHERE e.baglanti = ?1 AND e.zaman >= ?2 AND o.sid IS NOT NULL\n"
                     "  GROUP BY o.sid ORDER BY 5 DESC LIMIT 10",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (tam(*d, 0) && yazi(*d, 1) && yazi(*d, 2) && yazi(*d, 3) && tam(*d, 4))
        l.push_back(Json{{"adet", d->tamsayi(4)},
                         {"kullanici", std::string(d->metin(1))},
                         {"makine", std::string(d->metin(3))},
                         {"program", std::string(d->metin(2))},
                         {"sid", d->tamsayi(0)}});
    });
    c["oturumlar"] = std::move(l);
  }
  return c;
}

// ---- series ---------------------------------------------------------------------------------

namespace {

constexpr std::string_view SAYACLAR[] = {"exec",       "parse",     "hard_parse",      "commit",     "rollback",
                                         "logons",     "phys_read", "phys_read_bytes", "redo_bytes", "user_calls",
                                         "db_time",    "cpu_time",  "os_busy",         "os_idle"};
bool sayac_mi(std::string_view ad) { return std::find(std::begin(SAYACLAR), std::end(SAYACLAR), ad) != std::end(SAYACLAR); }

}  // namespace

Sonuc<Json> izleme_seri(const fs::path& yol, std::string_view baglanti, std::optional<std::int64_t> dakika,
                        std::int64_t simdi) {
  if (!dosya_var(yol))
    return Json{{"aktif", Json::array()}, {"anlik", nullptr},          {"bloklu", Json::array()},
                {"metrik", Json::object()}, {"siniflar", Json::object()}, {"zaman", Json::array()}};
  auto db = telemetri_depo_ac(yol);
  if (!db) return hata(std::move(db.error()));
  return izleme_instance_raporu(*db, baglanti, pencere_dakika(dakika), simdi);
}

Sonuc<Json> izleme_instance_raporu(sqlite::Baglanti& db, std::string_view baglanti, std::int64_t dakika,
                                   std::int64_t simdi) {
  const std::int64_t bas = simdi - dakika * 60;
  const std::int64_t w = kova_sn(dakika);
  std::unordered_map<std::int64_t, std::size_t> konum;
  std::unordered_map<std::int64_t, double> adet;
  Json zaman = Json::array(), aktif = Json::array(), bloklu = Json::array();
  {
    auto d = hazirla(db,
                     "SELECT (zaman / ?3) * ?3 k, count(*), avg(aktif), avg(bloklu) FROM telemetri_ornek WHERE baglanti = "
                     "?1 AND zaman >= ?2 GROUP BY 1 ORDER BY 1",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    satirlari_oku(*d, [&] {
      if (!tam(*d, 0) || !tam(*d, 1) || !sayi(*d, 2) || !sayi(*d, 3)) return;
      const auto k = d->tamsayi(0);
      konum[k] = zaman.size();
      adet[k] = static_cast<double>(d->tamsayi(1));
      zaman.push_back(k);
      aktif.push_back(yuvarla(d->kayan(2), 2));
      bloklu.push_back(yuvarla(d->kayan(3), 2));
    });
  }
  const std::size_t n = zaman.size();
  std::map<std::string, std::vector<double>> siniflar;
  {
    auto d = hazirla(db,
                     "SELECT (e.zaman / ?3) * ?3 k, coalesce(o.sinif,'?'), count(*) FROM telemetri_oturum o JOIN "
                     "telemetri_ornek e ON e.id = o.ornek_id WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY 1, 2",
                     baglanti, bas, w);
    if (!d) return hata(std::move(d.error()));
    satirlari_oku(*d, [&] {
      if (!tam(*d, 0) || !yazi(*d, 1) || !tam(*d, 2)) return;
      const auto it = konum.find(d->tamsayi(0));
      if (it == konum.end()) return;
      auto& v = siniflar.try_emplace(std::string(d->metin(1)), std::vector<double>(n, 0.0)).first->second;
      v[it->second] = yuvarla(static_cast<double>(d->tamsayi(2)) / std::max(adet[d->tamsayi(0)], 1.0), 2);
    });
  }
  std::map<std::string, std::vector<std::pair<std::int64_t, double>>> noktalar;
  {
    auto d = hazirla(db,
                     "SELECT m.ad, e.zaman, m.deger FROM telemetri_metrik m JOIN telemetri_ornek e ON e.id = m.ornek_id "
                     "WHERE e.baglanti = ?1 AND e.zaman >= ?2 ORDER BY m.ad, e.zaman, e.id",
                     baglanti, bas - 3600);
    if (!d) return hata(std::move(d.error()));
    // the rows come ordered by name: the map is looked up once per name, not once per row
    std::vector<std::pair<std::int64_t, double>>* hedef = nullptr;
    std::string son_ad;
    satirlari_oku(*d, [&] {
      if (!yazi(*d, 0) || !tam(*d, 1) || !sayi(*d, 2)) return;
      const auto ad = d->metin(0);
      if (!hedef || ad != son_ad) {
        son_ad = ad;
        hedef = &noktalar[son_ad];
      }
      hedef->emplace_back(d->tamsayi(1), d->kayan(2));
    });
  }
  Json metrik = Json::object();
  for (const auto& [ad, p] : noktalar) {
    std::vector<double> toplam(n, 0.0);
    std::vector<std::int64_t> sayi_(n, 0);
    const bool sayac = sayac_mi(ad);
    for (std::size_t i = 0; i < p.size(); ++i) {
      double deger = p[i].second;
      if (sayac) {
        if (i == 0) continue;
        const auto fark = p[i].first - p[i - 1].first;
        if (fark < 1 || p[i - 1].second > p[i].second) continue;
        deger = (p[i].second - p[i - 1].second) / static_cast<double>(fark);
      }
      const auto t = p[i].first;
      const auto kova = t - t % w;
      const auto it = konum.find(kova);
      if (it == konum.end()) continue;
      toplam[it->second] += deger;
      ++sayi_[it->second];
    }
    Json seri = Json::array();
    std::optional<double> son;
    for (std::size_t k = 0; k < n; ++k) {
      if (sayi_[k] > 0) {
        son = yuvarla(toplam[k] / static_cast<double>(sayi_[k]), 3);
        seri.push_back(*son);
      } else {
        seri.push_back(son.value_or(0.0));
      }
    }
    metrik[ad] = std::move(seri);
  }
  Json sinif_json = Json::object();
  for (auto& [ad, v] : siniflar) sinif_json[ad] = std::move(v);

  Json anlik = nullptr;
  std::optional<std::int64_t> son_id;
  [&] {
    auto d = hazirla(db, "SELECT id, zaman, aktif, bloklu FROM telemetri_ornek WHERE baglanti = ?1 ORDER BY id DESC LIMIT 1",
                     baglanti);
    if (!d) return;
    auto a = d->adim();
    if (!a || !*a) return;
    for (int i = 0; i < 4; ++i)
      if (!tam(*d, i)) return;
    son_id = d->tamsayi(0);
    anlik = Json{{"aktif", d->tamsayi(2)}, {"bloklu", d->tamsayi(3)}, {"zaman", d->tamsayi(1)}};
  }();
  if (son_id) {
    Json son_metrik = Json::object();
    {
      auto d = hazirla(db,
                       "SELECT m.ad, m.deger FROM telemetri_metrik m\n"
                       "                      WHERE m.rowid IN (SELECT max(m2.rowid) FROM telemetri_metrik m2 JOIN "
                       "telemetri_ornek e ON e.id = m2.ornek_id\n"
                       "                                         WHERE e.baglanti = ?1 AND e.zaman >= ?2 GROUP BY m2.ad)",
                       baglanti, bas);
      if (!d) return hata(std::move(d.error()));
      satirlari_oku(*d, [&] {
        if (yazi(*d, 0) && sayi(*d, 1)) son_metrik[std::string(d->metin(0))] = d->kayan(1);
      });
    }
    Json olaylar = Json::array();
    {
      auto d = db.hazirla(
          "SELECT coalesce(olay, 'ON CPU'), coalesce(sinif,'?'), count(*) FROM telemetri_oturum WHERE ornek_id = ?1 GROUP "
          "BY 1, 2 ORDER BY 3 DESC LIMIT 8");
      if (!d) return hata(std::move(d.error()));
      if (auto r = d->bagla(1, *son_id); !r) return hata(std::move(r.error()));
      satirlari_oku(*d, [&] {
        if (yazi(*d, 0) && yazi(*d, 1) && tam(*d, 2))
          olaylar.push_back(
              Json{{"adet", d->tamsayi(2)}, {"olay", std::string(d->metin(0))}, {"sinif", std::string(d->metin(1))}});
      });
    }
    anlik["metrik"] = std::move(son_metrik);
    anlik["olaylar"] = std::move(olaylar);
  }
  return Json{{"aktif", std::move(aktif)},   {"anlik", std::move(anlik)},         {"bloklu", std::move(bloklu)},
              {"kovaSn", w},                 {"metrik", std::move(metrik)},       {"siniflar", std::move(sinif_json)},
              {"zaman", std::move(zaman)}};
}

// ---- top lists ------------------------------------------------------------------------------

Sonuc<Json> izleme_top(const fs::path& yol, std::string_view baglanti, std::int64_t bas, std::int64_t son) {
  if (!dosya_var(yol)) return Json{{"oturumlar", Json::array()}, {"ornek", 0}, {"sqller", Json::array()}};
  auto db = telemetri_depo_ac(yol);
  if (!db) return hata(std::move(db.error()));
  const auto a = std::min(bas, son), b = std::max(bas, son);
  Json c = {{"bas", a}, {"son", b}};
  {
    auto d = hazirla(*db, "SELECT count(*) FROM telemetri_ornek WHERE baglanti = ?1 AND zaman BETWEEN ?2 AND ?3", baglanti,
                     a, b);
    if (!d) return hata(std::move(d.error()));
    auto r = d->adim();
    if (!r) return hata(std::move(r.error()));
    c["ornek"] = *r && tam(*d, 0) ? d->tamsayi(0) : 0;
  }
  {
    auto d = hazirla(*db,
                     "SELECT o.sql_id, count(*) adet, count(DISTINCT o.sid) oturum, coalesce(max(o.kullanici),'') kullanici,\n"
                     "                    sum(CASE WHEN o.sinif = 'ON CPU' THEN 1 ELSE 0 END) cpu, sum(CASE WHEN o.sinif "
                     "IN ('User I/O','System I/O') THEN 1 ELSE 0 END) io\n"
                     "               FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "              WHERE e.baglanti = ?1 AND e.zaman BETWEEN ?2 AND ?3 AND o.sql_id IS NOT NULL\n"
                     "              GROUP BY o.sql_id ORDER BY 2 DESC LIMIT 15",
                     baglanti, a, b);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (yazi(*d, 0) && tam(*d, 1) && tam(*d, 2) && yazi(*d, 3) && tam(*d, 4) && tam(*d, 5))
        l.push_back(Json{{"adet", d->tamsayi(1)},
                         {"cpu", d->tamsayi(4)},
                         {"io", d->tamsayi(5)},
                         {"kullanici", std::string(d->metin(3))},
                         {"oturum", d->tamsayi(2)},
                         {"sqlId", std::string(d->metin(0))}});
    });
    c["sqller"] = std::move(l);
  }
  {
    auto d = hazirla(*db,
                     "SELECT o.sid, coalesce(max(o.kullanici),''), coalesce(max(o.program),''), coalesce(max(o.modul),''), "
                     "count(*) adet,\n"
                     "                    sum(CASE WHEN o.sinif = 'ON CPU' THEN 1 ELSE 0 END) cpu\n"
                     "               FROM telemetri_oturum o JOIN telemetri_ornek e ON e.id = o.ornek_id\n"
                     "              WHERE e.baglanti = ?1 AND e.zaman BETWEEN ?2 AND ?3 AND o.sid IS NOT NULL\n"
                     "              GROUP BY o.sid ORDER BY 5 DESC LIMIT 15",
                     baglanti, a, b);
    if (!d) return hata(std::move(d.error()));
    Json l = Json::array();
    satirlari_oku(*d, [&] {
      if (tam(*d, 0) && yazi(*d, 1) && yazi(*d, 2) && yazi(*d, 3) && tam(*d, 4) && tam(*d, 5))
        l.push_back(Json{{"adet", d->tamsayi(4)},
                         {"cpu", d->tamsayi(5)},
                         {"kullanici", std::string(d->metin(1))},
                         {"modul", std::string(d->metin(3))},
                         {"program", std::string(d->metin(2))},
                         {"sid", d->tamsayi(0)}});
    });
    c["oturumlar"] = std::move(l);
  }
  return c;
}

}  // namespace tessaravondel_lib::izleme
