#pragma once
// Data import: the rows the UI read from a CSV or XLSX file go into an existing table in one
// transaction on the connection's import session. Only the one statement form the import dialog
// builds is accepted, so the command cannot be used to run any other SQL.
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/veri_kalibi.hpp"

namespace tessaravondel_lib::veri {

// veri_ice_aktar {baglanti, sql, satirlar}: the sidecar's reply ({eklenen, sureMs}) when every
// row went in and was committed; otherwise nothing was inserted and the error names the row.
Sonuc<Json> veri_ice_aktar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& yan, std::string_view baglanti,
                           std::string_view sql, const Json& satirlar);

}  // namespace tessaravondel_lib::veri
