#pragma once
// Running a worksheet's statements on the worksheet's own session: the run with its guard, its
// one recovery from a lost connection, history and DBMS_OUTPUT; and the small commands that act
// on that session (fetch, cancel, commit, rollback, close).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::worksheet {

// Texts the run composes for lost connections end with this marker: the UI shows them as a
// plain message.
inline constexpr std::string_view MESAJ_ISARETI = "\x1fMESAJ";
inline constexpr std::string_view KOPMA_ISARETI = "\x1fKOPMA";

std::string ws_oturum_adi(std::string_view baglanti, std::int64_t ws);

struct WsCalistirIstegi {
  std::string baglanti;
  std::int64_t ws = 0;
  std::string sql;
  Json degiskenler;
  std::optional<std::int64_t> ilk;
  std::optional<std::int64_t> tampon;
  bool onayli = false;
  // False for the program's own reads (a table's data tab, a schema switch): the user's history
  // keeps only what the user ran.
  bool gecmis = true;
};

// Production for the danger check: the saved definition's `tip` is exactly "prod". A list that
// cannot be read counts as production, so the check fails closed; a missing definition does not.
bool uretim_baglantisi_mi(const baglantilar::BaglantiDeposu& depo, std::string_view baglanti);

// Reads the saved definitions, opens the session, logs and keeps the history: the session
// opener carries all of it.
Sonuc<Json> ws_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, const WsCalistirIstegi& istek);

Sonuc<Json> ws_akisli_sorgu(sidecar::SidecarDurum& durum, std::string_view oturum_adi, std::string_view sql,
                                      const Json& degiskenler, std::int64_t ilk, std::int64_t tampon);

// The session is there and prepared; the text of a cleaned-up stale session, if any.
Sonuc<std::optional<std::string>> ws_oturum_ac(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                               std::string_view baglanti, std::string_view oturum_adi, bool bildir);

// A failure's UI text, or after a lost link (as worksheets count it) the lost-session message
// around its first line, with the KOPMA marker.
std::string ws_kopma_mesaji(const Hata& h);

// These need only the sidecar client: they take it, not the application.
Sonuc<Json> ws_devam(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws,
                               std::int64_t adet);
// The same page as JSON text, as the sidecar wrote it: what the command hands the page, its rows
// never read into values on the way.
Sonuc<std::string> ws_devam_metni(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws,
                                  std::int64_t adet);
// The same, the page handed to `ilet` on the thread that reads the sidecar as soon as it came,
// and none returned then; a failure, or a page in another form, is returned instead.
Sonuc<std::optional<std::string>> ws_devam_metni(sidecar::SidecarDurum& durum, std::string_view baglanti,
                                                 std::int64_t ws, std::int64_t adet, sidecar::MetinIletici ilet);
Sonuc<Json> ws_iptal(sidecar::SidecarDurum& durum, const Gunluk& gunluk, std::string_view baglanti,
                               std::int64_t ws);
Sonuc<void> ws_commit(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws);
Sonuc<void> ws_rollback(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws);
void ws_kapat(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws);
Sonuc<Json> islemli_oturumlar(sidecar::SidecarDurum& durum, std::string_view onek);

}  // namespace tessaravondel_lib::worksheet
