/*
 * Starts and stops the background monitor of a connection. A start claims the connection's entry,
 * takes and stores a first sample in the caller's thread so that errors reach the caller, and only
 * then hands the work to a detached thread running izleme_dongusu. The thread and the registered
 * entry share two objects, the counters and the stop flag; nobody joins the thread, so raising the
 * flag is how izleme_durdur ends it.
 */
#include "izleme/yonetim.hpp"

#include <pthread.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "izleme/depo.hpp"
#include "izleme/izleme.hpp"
#include "izleme/sorgular.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::izleme {

// The clamp comes before the multiplication, so even the largest input cannot overflow: it becomes
// 3600 and then 3600000. An interval of 0 gives 2000.
std::uint64_t aralik_ms_sinirla(std::optional<std::uint64_t> aralik_sn) noexcept {
  if (!aralik_sn) return 10000;
  return std::clamp<std::uint64_t>(*aralik_sn, 2, 3600) * 1000;
}

// Zero and negative values become 1 day, 1000 becomes 365.
std::int64_t saklama_gun_sinirla(std::optional<std::int64_t> saklama_gun) noexcept {
  if (!saklama_gun) return 7;
  return std::clamp<std::int64_t>(*saklama_gun, 1, 365);
}

namespace {

std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ayrac) {
  std::string s;
  for (const auto& p : parcalar) {
    if (!s.empty()) s += ayrac;
    s += p;
  }
  return s;
}

}  // namespace

Sonuc<Json> izleme_baslat(const cerceve::Uygulama& app, std::string_view baglanti,
                          std::optional<std::uint64_t> aralik_sn, std::optional<std::int64_t> saklama_gun,
                          const DonguSaati& saat) {
  auto& durum = app.durum<IzlemeDurum>();
  auto& sc = app.durum<sidecar::SidecarDurum>();
  const oturum::OturumAcici acici(app);
  const Gunluk gunluk(app);
  const VeriDizini dizin(app);

  // From here on the entry is held for this start, so each failure has to leave through
  // `basarisiz`; a plain return would keep the connection claimed.
  auto acma = izleme_kaydi_ac(durum, baglanti);
  if (!acma) return hata(std::move(acma.error()));
  if (acma->calisan) return std::move(*acma->calisan);
  const auto basarisiz = [&](std::string metin) -> Sonuc<Json> {
    izleme_kaydi_sil(durum, baglanti);
    return hata(std::move(metin));
  };

  const double bas = saat.monoton_ms();
  // Must come before the probe and the metric query, which use the session it opens.
  auto ornek = izleme_ornek_al(acici, sc, baglanti);
  if (!ornek) return basarisiz(std::move(ornek.error()));
  const auto deneme = izleme_metrik_grubu_dene(sc, baglanti);
  // Missing groups are logged and do not stop the start; the monitor runs with those that
  // answered.
  if (!deneme.eksikler.empty())
    olcum_yaz(gunluk, "izleme_metrik_eksik", 0, std::string(baglanti) + " " + birlestir(deneme.eksikler, " | "));
  const auto metrik_sql = izleme_metrik_sql_kur(deneme.var);
  std::vector<Metrik> metrikler;
  // A failed metric query leaves the list empty, and the sample is stored without metrics.
  if (metrik_sql)
    if (auto m = izleme_metrik_sorgula(sc, baglanti, *metrik_sql)) metrikler = std::move(*m);
  // Covers the sample, the probe and the first metric query, but not the write to the store.
  const double sure = saat.monoton_ms() - bas;

  auto sayaclar = std::make_shared<IzlemeSayaclari>();
  sayaclar->temelAralikMs = aralik_ms_sinirla(aralik_sn);
  sayaclar->aralikMs = sayaclar->temelAralikMs;
  sayaclar->saklamaGun = saklama_gun_sinirla(saklama_gun);
  sayaclar->baslangic = saat.epoch_sn();
  // The same flag goes to the thread, to the registered entry and to the callback for a monitor
  // that ends by itself, so a stop seen by one is seen by all.
  auto dur = std::make_shared<std::atomic<bool>>(false);

  auto yol = telemetri_yolu(dizin);
  if (!yol) return basarisiz(std::move(yol.error()));
  {
    // This store connection is closed at the end of the block; the thread gets the path, not the
    // connection.
    auto db = telemetri_depo_ac(*yol);
    if (!db) return basarisiz(std::move(db.error()));
    if (auto w = izleme_ornek_yaz(*db, baglanti, saat.epoch_sn(), *ornek, sure, metrikler); !w)
      return basarisiz(std::move(w.error()));
    // The first sample is already stored, so the counters start from it and not from zero.
    sayaclar->ornek = 1;
    sayaclar->satir = ornek->size();
    sayaclar->sonSureUs = sure_us(sure);
    sayaclar->toplamSureUs = sure_us(sure);
  }
  olcum_yaz(gunluk, "izleme_baslat", sure, std::string(baglanti) + " satir=" + std::to_string(ornek->size()));

  const std::string ad(baglanti);
  // These calls outlive this function. The name is therefore copied from the view, while `sc` and
  // `durum` are held by reference and must live as long as the thread runs.
  DonguCagrilari cagrilar{
      .ornek_al = [acici, &sc, ad] { return izleme_ornek_al(acici, sc, ad); },
      .log = [gunluk](std::string_view etiket, double ms, std::string_view detay) { olcum_yaz(gunluk, etiket, ms, detay); },
      .metrik = {},
      .kendiliginden_bitti = [&durum, ad, dur] { izleme_kendi_kaydini_sil(durum, ad, dur); },
  };
  // Left empty when no group answered; the loop then has no metric call to make.
  if (metrik_sql) cagrilar.metrik = [&sc, ad, sql = *metrik_sql] { return izleme_metrik_sorgula(sc, ad, sql); };

  try {
    std::thread t([ad, yol = *yol, sayaclar, dur, cagrilar = std::move(cagrilar), saat] {
      // A name the system refuses leaves the thread unnamed; it never stops the monitor.
      (void)pthread_setname_np(pthread_self(), iplik_adi(ad).c_str());
      izleme_dongusu(ad, yol, sayaclar, dur, cagrilar, saat);
    });
    t.detach();
  } catch (const std::system_error& e) {
    return basarisiz(e.what());
  }
  if (auto j = izleme_kaydet(durum, baglanti, Izleyici{dur, sayaclar})) return std::move(*j);
  return Json{{"baglanti", ad}, {"kaydediyor", false}};
}

// Returns without waiting for the thread to end, and answers the same whether or not a monitor was
// running. The session is closed in both cases, and a failing close is ignored.
Json izleme_durdur(const cerceve::Uygulama& app, std::string_view baglanti) {
  auto& durum = app.durum<IzlemeDurum>();
  if (auto alinan = izleme_kaydini_cikar(durum, baglanti)) {
    alinan->dur->store(true);
    olcum_yaz(Gunluk(app), "izleme_durdur", 0,
              std::string(baglanti) + " ornek=" + std::to_string(alinan->sayaclar->ornek.load()));
  }
  (void)sidecar::kapat(app.durum<sidecar::SidecarDurum>(), {.ad = izleme_oturumu(baglanti)});
  return Json{{"baglanti", std::string(baglanti)}, {"kaydediyor", false}};
}

}  // namespace tessaravondel_lib::izleme
