#pragma once
// The compile report of a worksheet statement that the database accepted only with compile
// errors: which unit the statement created or compiled (read from its head alone), that unit's
// error rows and its status, read in the worksheet's own session.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "derle/derleme_basi.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::derle {

// Whether a reply carries the sidecar's mark of stored code created with compile errors
// (member uyari, an object whose derleme is true).
bool derleme_uyarisi_mi(const Json& yanit);

// {tip, owner, ad, kip, durum, hataVar, hatalar}. Never fails: what cannot be found stays empty.
Json ws_derleme_sonucu(sidecar::SidecarDurum& sidecar, std::string_view oturum, std::string_view sql);

}  // namespace tessaravondel_lib::derle
