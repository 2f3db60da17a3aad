#pragma once
// One data-dictionary query about one object, on the connection's own session, with the owner
// bound to :o and the name to :n. The describe, sequence and column-list readers send every query
// of theirs through it, so none of them puts a name into the SQL text.
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

inline constexpr std::int64_t BAGLAMLI_MAX_SATIR = 2000;
inline constexpr std::int64_t BAGLAMLI_TAMPON = 1000;

// The reply's rows (null when it has none) or the sidecar's error text. Blocking: called from
// workers only. The session must be open already; a lost link is retried once after reopening it.
Sonuc<Json> baglamli_sorgu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                           std::string_view sql, std::string_view o, std::string_view n);

}  // namespace tessaravondel_lib
