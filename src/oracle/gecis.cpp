#include "oracle/gecis.hpp"
#include "cekirdek/metin.hpp"

#include <chrono>

#include "kabuk/gunluk.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::gecis {

namespace {

std::atomic<std::uint64_t> ZAMAN_ASIMI_MS{0};

}  // namespace

std::uint64_t sorgu_zaman_asimi_ms() noexcept { return ZAMAN_ASIMI_MS.load(std::memory_order_relaxed); }

std::optional<std::string> metod_reddi(std::string_view metod) {
  std::string izinli;
  for (auto m : IZINLI_METODLAR) {
    if (m == metod) return std::nullopt;
    if (!izinli.empty()) izinli += ", ";
    izinli += m;
  }
  return "oracle_rpc: '" + alintila(metod) + "' metodu bu genel köprüden çağrılamaz (izinli: " + izinli + ")";
}

Sonuc<Json> oracle_rpc(sidecar::SidecarDurum& durum, const Gunluk& gunluk, std::string_view metod,
                                 Json params) {
  if (auto ret = metod_reddi(metod)) return hata(std::move(*ret));
  if (metod == "zamanAsimi") {
    std::uint64_t ms = 0;
    if (params.is_object())
      if (auto it = params.find("ms"); it != params.end()) {
        if (it->is_number_unsigned()) ms = it->get<std::uint64_t>();
        else if (it->is_number_integer() && it->get<std::int64_t>() >= 0) ms = static_cast<std::uint64_t>(it->get<std::int64_t>());
      }
    ZAMAN_ASIMI_MS.store(ms, std::memory_order_relaxed);
  }
  const auto bas = std::chrono::steady_clock::now();
  auto r = sidecar::sidecar_cagir(durum, metod, std::move(params));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(gunluk, "rpc_" + std::string(metod), ms, r ? "ok" : "hata");
  return r;
}

}  // namespace tessaravondel_lib::gecis
