#pragma once
// The SQL*Loader pair of a table's rows: the data file holds one "|"-delimited record per row
// (written by the job through the output file writer), the control file tells SQL*Loader how to
// read it and into which table to append the rows.
#include <string>
#include <string_view>
#include <vector>

#include "export/degerler.hpp"

namespace tessaravondel_lib::export_ {

// The field entry of every column, in order: two spaces, the quoted name, and for the
// date, timestamp and character LOB kinds the mask or size the job's SELECT gives them.
std::vector<std::string> zaman_damgasi_turu(const std::vector<ExportKolonu>& kolonlar);

// The code page SQL*Loader must read the data file in: the run's single-byte code pages by their
// Oracle names, everything else UTF8.
std::string_view sqlldr_karakter_kumesi(std::string_view kodlama);

// The control file's ten lines. The table is named as the catalogue holds it, so a quoted
// mixed-case table is loaded into itself; `veri_dosyasi` is the data file's plain name.
std::string sqlldr_kontrol_yaz(std::string_view sema, std::string_view obje, const std::vector<ExportKolonu>& kolonlar,
                               std::string_view veri_dosyasi, std::string_view kodlama);

}  // namespace tessaravondel_lib::export_
