#pragma once
// Everything monitoring sends to the database, all on the connection's monitoring session
// "<connection>::izle": the session sample, the seven metric groups with their probe at start
// and the combined metric query.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "izleme/depo.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::izleme {

inline constexpr std::string_view IZLEME_OTURUMU_EKI = "::izle";
std::string izleme_oturumu(std::string_view baglanti);

extern const std::string OTURUM_SORGUSU;

struct MetrikGrubu {
  std::string_view ad;
  std::string_view sql;
};
// In their fixed order: sysstat, sga, pga, oturum, waitclass, sgacomp, osstat.
std::span<const MetrikGrubu> metrik_gruplari();

struct GrupDenemesi {
  std::vector<std::string> var;       // group names, in table order
  std::vector<std::string> eksikler;  // "group: first line of its error"
};

// One session sample, opening the monitoring session when the sidecar does not hold it; a lost
// link closes the session with `kopuk`.
Sonuc<std::vector<Json>> izleme_ornek_al(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                         std::string_view baglanti);
GrupDenemesi izleme_metrik_grubu_dene(sidecar::SidecarDurum& sc, std::string_view baglanti);
std::optional<std::string> izleme_metrik_sql_kur(std::span<const std::string> var);
Sonuc<std::vector<Metrik>> izleme_metrik_sorgula(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                                 const std::string& sql);
std::optional<Metrik> metrik_satiri_oku(const Json& satir);

// Whether an error shows the link under the monitoring session lost.
bool baglanti_kopuk_mu(const Hata& h);

}  // namespace tessaravondel_lib::izleme
