#include "export/ayarlar.hpp"

namespace tessaravondel_lib::export_ {

Sonuc<ExportAyarlari> export_ayarlari_coz(const Json& deger) { return json_degerden_oku<ExportAyarlari>(deger); }

}  // namespace tessaravondel_lib::export_
