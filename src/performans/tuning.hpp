#pragma once
// The SQL Tuning Advisor on one statement: a task of the program's own name created, executed
// under a time limit, its text report and dictionary findings read, and the task dropped again
// unless a recommended statement needs it (accepting a SQL profile names the task). The report
// is parsed into findings with their recommended statements. Whether the user may run the
// advisor at all is asked by one probe beforehand.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::performans {

// One finding of the advisor's text report.
struct TuningBulgusu {
  std::string baslik;             // the heading without its number
  std::string mesaj;              // the first paragraph of the body, its lines joined by blanks
  std::optional<double> kazanc;   // the largest "estimated benefit:" percentage of the body
  std::vector<std::string> ifadeler;  // the recommended statements, in body order
};
constexpr auto kayit_tanimi(std::type_identity<TuningBulgusu>) {
  using K = TuningBulgusu;
  return kayit<K>("TuningBulgusu", alan("baslik", &K::baslik), alan("mesaj", &K::mesaj),
                  alan("kazanc", &K::kazanc), alan("ifadeler", &K::ifadeler));
}

// What the connected user has of the advisor, and what is missing in the user's terms.
struct TuningYetenek {
  bool paket = false;
  bool advisor_yetkisi = false;
  bool tuning_pack = false;
  std::vector<std::string> eksikler;
};
constexpr auto kayit_tanimi(std::type_identity<TuningYetenek>) {
  using K = TuningYetenek;
  return kayit<K>("TuningYetenek", alan("paket", &K::paket), alan("advisorYetkisi", &K::advisor_yetkisi),
                  alan("tuningPack", &K::tuning_pack), alan("eksikler", &K::eksikler));
}

// The package and the privilege, which every user can read. The pack access is asked apart:
// V$PARAMETER needs SELECT_CATALOG_ROLE (or SELECT on it), which a developer often lacks, and a
// view the session may not read fails the whole statement it is in.
inline constexpr std::string_view TUNING_YETENEK_SORGUSU =
    "SELECT (SELECT COUNT(*) FROM all_objects WHERE owner='SYS' AND object_name='DBMS_SQLTUNE' AND "
    "object_type='PACKAGE') paket, (SELECT COUNT(*) FROM session_privs WHERE privilege = 'ADVISOR') advisor "
    "FROM dual";
inline constexpr std::string_view PAKET_ERISIMI_SORGUSU =
    "SELECT value paket_erisim FROM v$parameter WHERE name = 'control_management_pack_access'";

// The report's findings, in report order. Never fails; one pass over the lines.
std::vector<TuningBulgusu> tuning_raporu_ayristir(std::string_view rapor);

// "TSVDL_TUNE_" and the last six digits of the milliseconds since 1970 (0 before 1970).
std::string tuning_gorev_adi(std::int64_t unix_ms);
// The advisor's time limit in seconds: 60 when none is given, else clamped to 10..3600.
std::int64_t tuning_zaman_limiti(std::optional<std::int64_t> istenen);
// Whether a recommended statement, upper-cased, holds the task's name.
bool icerenleri_bul(const std::vector<TuningBulgusu>& bulgular, std::string_view gorev);
// The readiness of one probe row (null: none) with the pack access as its PAKET_ERISIM member.
// When the session could not read the pack access, `okunamadi_lisans` is the user's own licence
// setting, which then stands for it.
TuningYetenek tuning_yetenek_kaydi(const Json& satir, std::optional<bool> okunamadi_lisans = std::nullopt);

// "<connection>::tuning": the readiness probe's session, kept open between probes.
std::string tuning_oturum_adi(std::string_view baglanti);
// The session of one run: its own, so that a probe or another run of the connection never
// replaces the session a run's calls are made in.
std::string tuning_kosu_oturumu(std::string_view baglanti, std::uint64_t kosu_no);

// The commands.
Sonuc<Json> tuning_kos(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                       std::string_view sql, std::optional<std::int64_t> zaman_limiti_sn);
// `lisans`: the user's setting that the Diagnostics and Tuning Packs are licensed, used when the
// session may not read the database's own pack access.
Sonuc<TuningYetenek> tuning_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti, bool lisans);

}  // namespace tessaravondel_lib::performans
