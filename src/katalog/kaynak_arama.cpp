#include "katalog/kaynak_arama.hpp"

#include <chrono>

#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/sutun_oku.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::katalog {

namespace {

std::string satir_metni(const Json& satir, std::string_view ad) {
  if (!satir.is_object()) return {};
  auto it = satir.find(ad);
  if (it == satir.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// A text as it is, an integer in plain decimal, anything else empty.
std::string satir_no(const Json& satir) {
  if (!satir.is_object()) return {};
  auto it = satir.find("LINE");
  if (it == satir.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  return {};
}

}  // namespace

Sonuc<std::vector<KaynakEslesmesi>> kaynak_ara(const VeriDizini& dizin, Indeks& ix,
                                               std::optional<std::string_view> baglanti, std::string_view aranan) {
  auto ki = indeks_kilitle(dizin, ix, baglanti);
  if (!ki) return hata(std::move(ki.error()));
  const auto ifade = kaynak_ifadesi(aranan);
  std::vector<KaynakEslesmesi> sonuc;
  if (ifade.empty()) return sonuc;
  auto d = ki->db().hazirla(KAYNAK_ARA_SQL);
  if (!d) return hata(std::move(d.error()));
  if (auto b = d->bagla_metin(1, ifade); !b) return hata(std::move(b.error()));
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    KaynakEslesmesi e;
    auto id = tamsayi_sutunu(*d, 0);
    if (!id) return hata(std::move(id.error()));
    e.id = *id;
    std::string* metinler[] = {&e.owner, &e.ad, &e.parca};
    for (int i = 0; i < 3; ++i) {
      auto m = metin_sutunu(*d, i + 1);
      if (!m) return hata(std::move(m.error()));
      *metinler[i] = std::move(*m);
    }
    sonuc.push_back(std::move(e));
  }
  return sonuc;
}

std::vector<KaynakEslesmesi> db_satirlarini_cevir(const Json& satirlar) {
  std::vector<KaynakEslesmesi> v;
  if (!satirlar.is_array()) return v;
  std::int64_t id = 0;
  for (const auto& s : satirlar) {
    const auto metin = satir_metni(s, "TEXT");
    std::string parca = satir_metni(s, "TYPE") + " \u00b7 " + satir_no(s) + ": ";
    parca += ilk_karakterler(metin_kirp(metin), PARCA_SINIRI);
    v.push_back({--id, satir_metni(s, "OWNER"), satir_metni(s, "NAME"), std::move(parca)});
  }
  return v;
}

Sonuc<std::vector<KaynakEslesmesi>> kaynak_ara_db(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                                  std::string_view baglanti, std::string_view aranan) {
  const auto desen = kaynak_deseni(aranan);
  const std::string oturum = std::string(baglanti) + std::string(ARA_OTURUMU_EKI);
  // Whatever an earlier search still runs there ends now; its own command reports that.
  (void)sidecar::iptal(durum, {.ad = oturum});
  // The session is kept between searches, so that the cancel above is what ends an earlier
  // one; searches of quick keystrokes open it one at a time instead of racing to connect it.
  if (auto h = oturum::oturum_acik_tut(acici, durum, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto y = sidecar::sorgula(durum,
                            {.ad = oturum,
                             .sql = std::string(KAYNAK_ARA_DB_SQL),
                             .degiskenler = Json{{"desen", desen}},
                             .max_satir = 50,
                             .zaman_asimi_ms = KAYNAK_ARA_DB_ZAMAN_ASIMI_MS},
                            KAYNAK_ARA_DB_BEKLEME);
  if (!y) {
    auto metin = y.error().ui_metni();
    if (sidecar::zaman_asimi_mi(metin)) return hata(std::string(KAYNAK_ARA_ZAMAN_ASIMI));
    return hata(std::move(metin));
  }
  olcum_yaz(acici.gunluk(), "kaynak_ara_db",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count(), baglanti);
  const auto& sonuc = y->sonuc;
  const auto it = sonuc.is_object() ? sonuc.find("satirlar") : sonuc.end();
  return db_satirlarini_cevir(sonuc.is_object() && it != sonuc.end() ? *it : Json());
}

}  // namespace tessaravondel_lib::katalog
