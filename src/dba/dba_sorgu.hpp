#pragma once
// The one road of the administration views to the database: the connection's own DBA session
// ("<connection>::dba"), made ready on first use, one statement with fixed row limits, and a
// measurement entry under the caller's label.
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::int64_t DBA_MAX_SATIR = 2000;
inline constexpr std::int64_t DBA_TAMPON = 1000;

// The rows of the reply (its `satirlar` member, null when it has none) or the error text.
Sonuc<Json> dba_sorgu_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, std::string_view oturum, std::string_view etiket,
                               std::string_view sql, Json degiskenler);

// dba_sorgu_calistir in the session "<baglanti>::dba".
Sonuc<Json> dba_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::string_view etiket, std::string_view sql, Json degiskenler);

// A text that says the user may not read the object (ORA-00942, ORA-01031) becomes the view's own
// message; any other error passes unchanged.
std::string dba_yetki_hatasi(std::string hata, std::string_view anahtar);

// A text member of a row, looked up as named, then upper-cased, then lower-cased; a number
// member gives its decimal text.
std::string satir_metin_al(const Json& satir, std::string_view ad);

}  // namespace tessaravondel_lib::dba
