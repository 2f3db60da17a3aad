#pragma once
// The user's own report queries: a statement checked to be one SELECT (or WITH) query, run in a
// session of its own inside a read-only transaction, so that the database itself refuses any
// change or row lock such a query might try.
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

// The statement that runs: trimmed, trailing semicolons removed, trimmed again; nothing when it
// does not begin with SELECT or WITH (in any letter case).
std::optional<std::string> rapor_sorgusu(std::string_view sql);

Sonuc<Json> dba_rapor_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, std::string_view sql);

}  // namespace tessaravondel_lib::dba
