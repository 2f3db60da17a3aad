#pragma once
// Running one checked statement of the wizards' channel, and the existence test of the new-object
// wizard. Statements run in the connection's side session "<connection>::ddl", opened on first
// use and then reused, so that the session lookup can find a wizard statement while it runs.
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::sema {

inline constexpr std::string_view DDL_OTURUMU_EKI = "::ddl";

// Sends the text (already through its check) in "<baglanti>::ddl", writes one log line under
// `etiket` with the summary, and answers with the translated "executed (n ms)" message. A failure
// of the database comes back as the sidecar gave it, and logs nothing.
Sonuc<std::string> ifade_calistir_kaydet(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                         std::string_view baglanti, std::string_view etiket, std::string_view sql);

// Whether the object exists: a directory by name alone, anything else by owner, name and type in
// all_objects (owner and name as given, the type upper-cased; no owner matches nothing). Asks in
// the connection's own session and opens none; a failed query is an error, never false.
Sonuc<bool> nesne_var_mi_gorevi(sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                                const std::optional<std::string>& owner, std::string_view ad, std::string_view tip);

}  // namespace tessaravondel_lib::sema
