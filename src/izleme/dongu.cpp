#include "izleme/dongu.hpp"

#include <algorithm>
#include <limits>
#include <thread>

namespace tessaravondel_lib::izleme {

DonguSaati gercek_saat() {
  return {
      .monoton_ms =
          [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
          },
      .epoch_sn =
          [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
          },
      .bekle = [](std::chrono::milliseconds sure) { std::this_thread::sleep_for(sure); },
  };
}

std::uint64_t aralik_ikiye_katla(std::uint64_t aralik_ms, std::uint64_t temel_ms) noexcept {
  const std::uint64_t iki_kat =
      aralik_ms > std::numeric_limits<std::uint64_t>::max() / 2 ? std::numeric_limits<std::uint64_t>::max() : aralik_ms * 2;
  return std::max(std::min(iki_kat, EN_UZUN_ARALIK_MS), temel_ms);
}

std::uint64_t aralik_yarila(std::uint64_t aralik_ms, std::uint64_t temel_ms) noexcept {
  return std::max(aralik_ms / 2, temel_ms);
}

namespace {

std::string ek(std::string_view baglanti, std::string_view ayrac, std::string_view metin) {
  std::string s(baglanti);
  s += ayrac;
  s += metin;
  return s;
}

}  // namespace

void izleme_dongusu(const std::string& baglanti, const std::filesystem::path& depo_yolu,
                    const std::shared_ptr<IzlemeSayaclari>& sayaclar, const std::shared_ptr<std::atomic<bool>>& dur,
                    const DonguCagrilari& cagrilar, const DonguSaati& saat) {
  auto& s = *sayaclar;
  const auto log = [&](std::string_view etiket, double ms, const std::string& detay) {
    if (cagrilar.log) cagrilar.log(etiket, ms, detay);
  };
  {
    auto depo = telemetri_depo_ac(depo_yolu);
    if (!depo) {
      log("izleme_depo_hatasi", 0, ek(baglanti, " ", depo.error()));
      s.son_hata_yaz(depo.error());
      dur->store(true);
      // A sampler that cannot store anything is not recording: it takes its entry away, so the
      // status stops reporting it and the next start tries again.
      if (cagrilar.kendiliginden_bitti) cagrilar.kendiliginden_bitti();
      s.bitti_isaretle();
      return;
    }
    (void)izleme_buda(*depo, s.saklamaGun, saat.epoch_sn());

    while (!dur->load()) {
      const std::uint64_t aralik = s.aralikMs.load();
      const double butce = ornek_butcesi_ms(aralik);
      const double bas = saat.monoton_ms();
      auto ornek = cagrilar.ornek_al();
      if (!ornek) {
        s.hata.fetch_add(1);
        s.kopuk.store(true);
        s.son_hata_yaz(ornek.error());
        const auto yeni = aralik_ikiye_katla(aralik, s.temelAralikMs);
        s.aralikMs.store(yeni);
        s.backoff.store(yeni > s.temelAralikMs);
        log("izleme_hata", 0, ek(baglanti, " ", ornek.error()));
      } else {
        std::vector<Metrik> metrikler;
        const std::uint64_t her = s.metrikHer.load() == 0 ? 1 : s.metrikHer.load();
        if (cagrilar.metrik && s.ornek.load() % her == 0) {
          const double mbas = saat.monoton_ms();
          auto m = cagrilar.metrik();
          const double r = saat.monoton_ms() - mbas;
          s.metrikSureUs.store(sure_us(r));
          std::uint64_t yeni_her = her;
          if (r > butce * 0.5)
            yeni_her = std::min(her + 1, EN_BUYUK_METRIK_HER);
          else if (r < butce * 0.25)
            yeni_her = her > 1 ? her - 1 : 1;
          if (yeni_her != her) {
            s.metrikHer.store(yeni_her);
            log("izleme_metrik_kadans", r, ek(baglanti, " her=", std::to_string(yeni_her)));
          }
          if (!m) {
            s.metrikHata.fetch_add(1);
            log("izleme_metrik_hata", 0, ek(baglanti, " ", m.error()));
          } else {
            metrikler = std::move(*m);
          }
        }
        const double o = saat.monoton_ms() - bas;
        // the database answered; what is counted as sampled is what the store kept
        s.kopuk.store(false);
        std::uint64_t yeni_ornek = 0;
        if (auto w = izleme_ornek_yaz(*depo, baglanti, saat.epoch_sn(), *ornek, o, metrikler); !w) {
          s.yazmaHata.fetch_add(1);
          s.yazamiyor.store(true);
          s.son_hata_yaz(w.error());
          log("izleme_yazma_hatasi", 0, ek(baglanti, " ", w.error()));
        } else {
          yeni_ornek = s.ornek.fetch_add(1) + 1;
          s.satir.fetch_add(ornek->size());
          s.sonSureUs.store(sure_us(o));
          s.toplamSureUs.fetch_add(sure_us(o));
          s.yazamiyor.store(false);
          s.son_hata_yaz(std::nullopt);
        }
        std::uint64_t yeni = aralik;
        if (o > butce)
          yeni = aralik_ikiye_katla(aralik, s.temelAralikMs);
        else if (aralik > s.temelAralikMs && o < butce * 0.5)
          yeni = aralik_yarila(aralik, s.temelAralikMs);
        s.aralikMs.store(yeni);
        s.backoff.store(yeni > s.temelAralikMs);
        log("izleme_ornek", o,
            baglanti + " satir=" + std::to_string(ornek->size()) + " aralik=" + std::to_string(yeni) + "ms");
        if (yeni_ornek != 0 && yeni_ornek % BUDAMA_HER == 0) {
          if (auto b = izleme_buda(*depo, s.saklamaGun, saat.epoch_sn()))
            log("izleme_budama", 0, ek(baglanti, " silinen=", std::to_string(*b)));
          else
            log("izleme_budama_hatasi", 0, ek(baglanti, " ", b.error()));
        }
      }
      // Wait in steps, the stop flag checked after each; the interval is read again before
      // every step, so a change shows at once.
      std::uint64_t beklenen = 0;
      while (!dur->load() && beklenen < s.aralikMs.load()) {
        saat.bekle(std::chrono::milliseconds(BEKLEME_ADIMI_MS));
        beklenen += BEKLEME_ADIMI_MS;
      }
    }
    log("izleme_durdu", 0, ek(baglanti, " ornek=", std::to_string(s.ornek.load())));
  }
  s.bitti_isaretle();
}

}  // namespace tessaravondel_lib::izleme
