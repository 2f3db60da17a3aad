#pragma once
// The DDL preview of the export window: what a run would write for the scope's first table (or
// first object), every job of it under its folder and path, on a session of its own.
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "export/isler.hpp"
#include "export/metadata.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"

namespace tessaravondel_lib::export_ {

// The jobs' DDL, each under "-- <folder> · <path>", rewritten as a run writes it; the rules'
// warnings last, one "-- ! " line each. The first failing request's error ends it.
Sonuc<std::string> ddl_onizleme_uret(const IsciOturumu& o, std::string_view owner, std::string_view ad,
                                     const std::vector<KosuIsi>& isler, const ExportAyarlari& ayarlar);

// The command's work: {"ddl", "obje"} ({"ddl": "", "obje": null} for an empty scope, with no
// session opened). Previews of one connection run one after another, since they share the
// session "<connection>::expOnizle", which is closed after each.
Sonuc<Json> export_ddl_onizleme(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, const VeriDizini& dizin,
                                std::string_view baglanti, const ExportAyarlari& ayarlar);

// Whose DDL the connection can read, asked before a run on the preview's session (under the same
// lock): {"kullanici": USER, "tumSemalar": whether other schemas' metadata is readable}.
Sonuc<Json> export_erisim(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti);

}  // namespace tessaravondel_lib::export_
