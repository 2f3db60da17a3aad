#pragma once
// The metadata session of a connection ("<connection>::meta") and what reads through it: the
// DDL of an object as the database itself writes it, with a table's indexes and the object's
// grants, and the instance parameters and queues of the DBA views.
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::kaynak {

// The session name, opened with its DBMS_METADATA transforms when the sidecar does not hold it.
// The one opener of that session: every metadata reader goes through here, so a session is never
// used without the transforms.
Sonuc<std::string> meta_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti);

// {"ddl", "ek", "grantlar", "hata"}: fails only when the session cannot be made ready. A failed
// DDL query leaves its comment text in `ddl` (what the statement views have always shown) and the
// cut error text in `hata` (null otherwise), so that no caller takes the comment for DDL.
Sonuc<Json> ddl_al_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                          std::string_view owner, std::string_view tip, std::string_view obje);

// The reply's rows (null when it has none) or the error text.
Sonuc<Json> parametreler_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti);
Sonuc<Json> aq_kuyruklar_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti);

inline constexpr std::string_view PARAMETRE_SQL =
    "SELECT name, value, display_value, isdefault, ismodified, isses_modifiable, issys_modifiable, description FROM "
    "v$parameter ORDER BY isdefault, name";
inline constexpr std::string_view KUYRUK_SQL =
    "SELECT q.owner, q.name kuyruk, q.queue_table, q.queue_type, q.enqueue_enabled, q.dequeue_enabled, "
    "nvl(a.ready,0) hazir, nvl(a.waiting,0) bekleyen, nvl(a.expired,0) suresi_gecmis, nvl(a.total_wait,0) "
    "toplam_bekleme FROM all_queues q LEFT JOIN v$aq a ON a.qid = q.qid WHERE q.queue_type <> 'EXCEPTION_QUEUE' OR "
    "nvl(a.ready,0) > 0 ORDER BY nvl(a.ready,0) DESC, nvl(a.expired,0) DESC, q.owner, q.name FETCH FIRST 300 ROWS ONLY";

}  // namespace tessaravondel_lib::kaynak
