#pragma once
// Looks past the local store into the database: SQL texts from v$sql, and the queries on the
// separately licensed diagnostics views, sent only while the user's switch allows them.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::izleme {

// The statement of a query kind, or none for a name that is not exactly one of the five.
std::optional<std::string_view> lisansli_sorgu_sql(std::string_view tur);

Sonuc<Json> izleme_lisansli_sorgu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, bool lisans,
                                  std::string_view baglanti, std::string_view tur);

// The ids a text query asks for: 1..13 ASCII letters and digits, the first 30 that pass.
std::vector<std::string> sql_id_suz(std::span<const std::string> idler);
std::string sql_metni_sorgusu(std::span<const std::string> idler);

Sonuc<Json> izleme_sql_metni(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                             std::span<const std::string> idler);

}  // namespace tessaravondel_lib::izleme
