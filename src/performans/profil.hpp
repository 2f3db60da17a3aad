#pragma once
// One PL/SQL block run under the hierarchical profiler in the connection's profiler session
// ("<connection>::profil"): the result tables made when the schema has none, the block run
// between START_PROFILING and STOP_PROFILING, its changes rolled back, the trace analysed and
// the call tree read, one row per subprogram and caller. The readiness probe says whether the
// package is there and whether the tables already are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::performans {

struct ProfilYetenek {
  bool hprof = false;
  bool tablolar = false;
  std::vector<std::string> eksikler;
};
constexpr auto kayit_tanimi(std::type_identity<ProfilYetenek>) {
  using K = ProfilYetenek;
  return kayit<K>("ProfilYetenek", alan("hprof", &K::hprof), alan("tablolar", &K::tablolar),
                  alan("eksikler", &K::eksikler));
}

inline constexpr std::string_view PROFIL_YETENEK_SORGUSU =
    "SELECT (SELECT COUNT(*) FROM all_objects WHERE owner='SYS' AND object_name='DBMS_HPROF' AND "
    "object_type='PACKAGE') hprof, (SELECT COUNT(*) FROM user_tables WHERE table_name IN "
    "('DBMSHP_RUNS','DBMSHP_FUNCTION_INFO','DBMSHP_PARENT_CHILD_INFO')) tablolar FROM dual";

// The tables are made only in a schema that has none of them: CREATE_TABLES with force_it
// would drop every earlier run of a schema that has some. A partial set is left as it is, and
// the run meets the database's own error about the missing table.
inline constexpr std::string_view PROFIL_TABLO_DENETIMI =
    "DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM user_tables WHERE table_name IN "
    "('DBMSHP_RUNS','DBMSHP_TRACE_DATA','DBMSHP_FUNCTION_INFO','DBMSHP_PARENT_CHILD_INFO'); IF n = 0 THEN "
    "DBMS_HPROF.CREATE_TABLES(force_it => FALSE); END IF; END;";

// "<connection>::profil".
std::string profil_oturum_adi(std::string_view baglanti);
// The call tree of one run, largest subtree first.
std::string profil_agac_sorgusu(std::int64_t runid);
// The readiness of one probe row (null: none).
ProfilYetenek hprof_yetenegi(const Json& satir);
// A row member as text: "" for a missing member or null, a string as it is, anything else its
// compact JSON text.
std::string json_metin_al(const Json& satir, std::string_view anahtar);

// START_PROFILING's function form (18c): its sqlmonitor argument, TRUE by default, ends the run
// with a real-time SQL Monitor report, a feature of the Tuning Pack. It is turned off unless the
// user's licence setting allows the pack.
std::string profil_baslat_blogu(bool lisans);

Sonuc<Json> profil_kos(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                       std::string_view blok, bool lisans);
Sonuc<ProfilYetenek> profil_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti);

}  // namespace tessaravondel_lib::performans
