#pragma once
// Schema export: the current run, and the request waiting for the export window.
// ("export" is a C++ keyword, hence the trailing underscore of the namespace.)
#include <memory>
#include <mutex>
#include <optional>

#include "cekirdek/json.hpp"

namespace tessaravondel_lib::export_ {

struct ExportKosusu;  // a running schema export; defined by the export runner

struct ExportDurum {
  std::mutex kilit;
  std::shared_ptr<ExportKosusu> kosu;
  // A start between its check and the registration of its run: another start is refused.
  bool baslatiliyor = false;
};

struct ExportPencereIstek {
  std::mutex kilit;
  std::optional<Json> istek;
};

}  // namespace tessaravondel_lib::export_
