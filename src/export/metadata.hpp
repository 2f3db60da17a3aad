#pragma once
// Object DDL as an export writes it, asked of DBMS_METADATA on an export worker's own session:
// the session's transform parameters, the object's DDL with what goes with it (bodies, triggers,
// indexes, comments, grants), and a table's constraints, indexes and foreign keys on their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
// a time-out of 120 seconds; it keeps nothing of any session.
std::shared_ptr<const CagriIslevi> export_cagri_islevi(sidecar::SidecarDurum& durum);

// One worker's session: its sidecar name and the shared call function.
struct IsciOturumu {
  std::string ad;
  std::shared_ptr<const CagriIslevi> cagir;
};

// One statement on the session ("sorgula"): binds as given (an empty object for none), at most
// `max_satir` rows, fetched 200 at a time. The reply's result unchanged.
Sonuc<Json> oturum_sorgula(const IsciOturumu& o, std::string_view sql, const Json& degiskenler, std::uint64_t max_satir);

// The session's DBMS_METADATA transform parameters and tablespace remapping from the DDL
// settings, then its date formats. Never fails: a statement that fails is passed over.
void meta_ayarlari_uygula(const IsciOturumu& o, const DdlAyar& ayar);

// GET_DDL of one object ("" for no row); GET_DEPENDENT_DDL the same, with "nothing of that
// kind" (ORA-31608, ORA-31603) an empty text.
Sonuc<std::string> metadata_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner);
Sonuc<std::string> bagimli_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner);

// The DDL of a table's indexes, LOB indexes never, those behind its primary and unique keys
// only when `kisitli` is false (with constraints they come with the constraints).
Sonuc<std::string> tablo_indexleri_al(const IsciOturumu& o, std::string_view tablo, std::string_view owner, bool kisitli);

// The DDL text of one job, before the rewrite rules; comments and grants from `sozluk`.
Sonuc<std::string> obje_ddl_al(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& ayarlar, const Sozluk& sozluk);

// The DBMS_METADATA type a planned object is asked under.
std::string metadata_tipi(std::string_view tip);

}  // namespace tessaravondel_lib::export_
