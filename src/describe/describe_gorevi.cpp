#include "describe/describe_gorevi.hpp"

#include <chrono>
#include <string>

#include "kabuk/gunluk.hpp"
#include "oracle/baglamli_sorgu.hpp"

namespace tessaravondel_lib::describe {

namespace {

Json liste(Json satirlar) { return satirlar.is_array() ? std::move(satirlar) : Json::array(); }

Json ilk_satir(const Json& satirlar) {
  return satirlar.is_array() && !satirlar.empty() ? satirlar[0] : Json(nullptr);
}

}  // namespace

Sonuc<Json> describe_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                            std::string_view owner, std::string_view ad) {
  const auto bas = std::chrono::steady_clock::now();
  const auto sor = [&](std::string_view sql) { return baglamli_sorgu(acici, sidecar, baglanti, sql, owner, ad); };

  auto kolonlar = sor(KOLON_SQL);
  if (!kolonlar) return hata(std::move(kolonlar.error()));
  // A database that refuses the constraint query (an old dictionary, a missing privilege)
  // still describes the rest of the table.
  auto kisitlar = sor(KISIT_SQL);
  Json kisit_listesi = kisitlar ? liste(std::move(*kisitlar)) : Json::array();
  auto indeksler = sor(INDEKS_SQL);
  if (!indeksler) return hata(std::move(indeksler.error()));
  auto triggerlar = sor(TRIGGER_SQL);
  if (!triggerlar) return hata(std::move(triggerlar.error()));
  auto grantlar = sor(GRANT_SQL);
  if (!grantlar) return hata(std::move(grantlar.error()));
  auto istatistik = sor(ISTATISTIK_SQL);
  if (!istatistik) return hata(std::move(istatistik.error()));
  auto segment = sor(SEGMENT_SQL);
  if (!segment) return hata(std::move(segment.error()));
  auto ozet = sor(PARTITION_OZET_SQL);
  if (!ozet) return hata(std::move(ozet.error()));
  // The partition list is asked for only when the summary says the table is partitioned.
  Json partitionlar = Json::array();
  if (ozet->is_array() && !ozet->empty()) {
    auto p = sor(PARTITION_SQL);
    if (!p) return hata(std::move(p.error()));
    partitionlar = liste(std::move(*p));
  }

  Json sonuc = Json::object();
  sonuc["kolonlar"] = liste(std::move(*kolonlar));
  sonuc["kisitlar"] = std::move(kisit_listesi);
  sonuc["indeksler"] = liste(std::move(*indeksler));
  sonuc["triggerlar"] = liste(std::move(*triggerlar));
  sonuc["grantlar"] = liste(std::move(*grantlar));
  sonuc["istatistik"] = ilk_satir(*istatistik);
  sonuc["segment"] = ilk_satir(*segment);
  sonuc["partitionOzet"] = ilk_satir(*ozet);
  sonuc["partitionlar"] = std::move(partitionlar);

  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), "describe", ms, std::string(owner) + "." + std::string(ad));
  return sonuc;
}

}  // namespace tessaravondel_lib::describe
