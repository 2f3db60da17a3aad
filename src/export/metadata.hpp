#pragma once
// Object DDL as an export writes it, asked of DBMS_METADATA on an export worker's own session:
// the session's transform parameters, the object's DDL with what goes with it (bodies, triggers,
// indexes, comments, grants), and a table's constraints, indexes and foreign keys on their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "export/isler.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::export_ {

struct Sozluk;

// A sidecar method and its parameters → the reply's result, or the failure as the UI's text.
using CagriIslevi = std::function<Sonuc<Json>(std::string_view metod, Json params)>;

// The call function of one run or preview, shared by its workers: the sidecar client's call with
// a time-out of 120 seconds; a failure is its message alone, without the offset into the SQL. It
// keeps nothing of any session.
std::shared_ptr<const CagriIslevi> export_cagri_islevi(sidecar::SidecarDurum& durum);

// Whose metadata the session may read: DBMS_METADATA shows another schema's objects only to SYS
// and to a user with SELECT_CATALOG_ROLE; anyone reads their own objects and public synonyms.
struct MetadataErisimi {
  std::string kullanici;     // USER; empty when the probe failed, which takes every owner as readable
  bool tum_semalar = true;
  bool okunur(std::string_view owner, std::string_view tip) const;
  bool operator==(const MetadataErisimi&) const = default;
};
inline constexpr std::string_view ERISIM_SQL =
    "SELECT USER kullanici, (SELECT COUNT(*) FROM session_roles WHERE role = 'SELECT_CATALOG_ROLE') katalog FROM dual";

// One worker's session: its sidecar name, the shared call function and, once probed, whose
// metadata it may read (until then every owner is taken as readable).
struct IsciOturumu {
  std::string ad;
  std::shared_ptr<const CagriIslevi> cagir;
  MetadataErisimi erisim{};
};

// One statement on the session ("sorgula"): binds as given (an empty object for none), at most
// `max_satir` rows, fetched 200 at a time. The reply's result unchanged.
Sonuc<Json> oturum_sorgula(const IsciOturumu& o, std::string_view sql, const Json& degiskenler, std::uint64_t max_satir);

// The session's DBMS_METADATA transform parameters from the DDL settings, then its date formats.
// A statement that fails does not stop the others; each failure is one of the notes returned
// (in the UI's language), since the setting it carried would otherwise be lost unsaid. A
// tablespace mapping is not among them: the session transform takes no remap parameter, so the
// mapping is a rewrite of the text.
std::vector<std::string> meta_ayarlari_uygula(const IsciOturumu& o, const DdlAyar& ayar);

// The session's answer to ERISIM_SQL.
Sonuc<MetadataErisimi> metadata_erisimi_oku(const IsciOturumu& o);

// GET_DDL of one object ("" for no row); GET_DEPENDENT_DDL the same, with "nothing of that
// kind" (ORA-31608, ORA-31603) an empty text.
Sonuc<std::string> metadata_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner);
Sonuc<std::string> bagimli_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner);

// The DDL of a table's indexes, LOB indexes never, those behind its primary and unique keys
// only when `kisitli` is false (with constraints they come with the constraints). An index of an
// owner whose metadata the session cannot read is left out, with a note in `notlar`.
Sonuc<std::string> tablo_indexleri_al(const IsciOturumu& o, std::string_view tablo, std::string_view owner, bool kisitli,
                                      std::vector<std::string>& notlar);

// The DDL text of one job, before the rewrite rules; comments and grants from `sozluk`. What an
// asked-for option could not add (a table's statistics) is said in `notlar`, in the UI's language.
Sonuc<std::string> obje_ddl_al(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& ayarlar, const Sozluk& sozluk,
                               std::vector<std::string>& notlar);

// A table's statistics as the DBMS_STATS.SET_TABLE_STATS block that sets them on the target
// (DBMS_METADATA has no statistics object of its own); "" when they were never gathered.
inline constexpr std::string_view ISTATISTIK_SQL =
    "SELECT num_rows, blocks, avg_row_len FROM all_tab_statistics WHERE owner = :o AND table_name = :t AND "
    "object_type = 'TABLE' AND partition_name IS NULL";
Sonuc<std::string> tablo_istatistigi_al(const IsciOturumu& o, const KosuIsi& is, const DdlAyar& ayar);

// The DBMS_METADATA type a planned object is asked under.
std::string metadata_tipi(std::string_view tip);

}  // namespace tessaravondel_lib::export_
