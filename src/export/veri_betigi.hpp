#pragma once
// The INSERT, INSERT ALL and MERGE scripts of a table's rows: the text of one block of rows with
// its COMMITs at the row interval, and the closing COMMIT.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "export/ayarlar.hpp"
#include "export/degerler.hpp"

namespace tessaravondel_lib::export_ {

struct InsertDurumu {
  std::string sema;  // as the catalogue holds them: the target is quoted
  std::string obje;
  std::vector<ExportKolonu> kolonlar;
  std::vector<std::string> anahtar;
  std::uint64_t yazilan = 0;
};

// The statements of one block by `insertTuru` ("all": INSERT ALL of at most 100 rows; "merge":
// one MERGE per row; anything else one INSERT per row), COMMIT after each `commitSikligi` rows.
std::string insert_blogu(InsertDurumu& d, const std::vector<Json>& satirlar, const VeriAyar& ayar);
// The closing COMMIT, unless the last statement was already followed by one.
std::string insert_sonu(const InsertDurumu& d, const VeriAyar& ayar);

}  // namespace tessaravondel_lib::export_
