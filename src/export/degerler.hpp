#pragma once
// The text forms of one exported cell: an SQL literal for INSERT and MERGE scripts, a field of
// delimited text for CSV and SQL*Loader data, and the JSON value of JSON and XLSX data with
// binary cells summarised. Pure functions of their inputs.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/json.hpp"
#include "export/ayarlar.hpp"

namespace tessaravondel_lib::export_ {

// (column name, data type) as the dictionary gives them.
using ExportKolonu = std::pair<std::string, std::string>;

// "'" + the text with every "'" doubled + "'".
std::string sql_metin_literali(std::string_view metin);
std::string sql_literali_yaz(const Json& deger, std::string_view tip, const VeriAyar& ayar);
// Per column: its literal, a space, the quoted name.
std::vector<std::string> kolon_ifadeleri(const Json& satir, const std::vector<ExportKolonu>& kolonlar, const VeriAyar& ayar);
// A delimited field. The decimal comma touches the fields of numeric columns only: a text
// column's "." (an e-mail address) stays.
std::string csv_degeri_yaz(const Json& deger, std::string_view tip, const VeriAyar& ayar, char ayirici);
Json ikili_deger_ozetle(const Json& deger);
// The text cut into pieces of at most `parca` bytes, never inside a character, each as
// TO_CLOB('…'); the caller joins them with " || ".
std::vector<std::string> clob_parcalari(std::string_view metin, std::size_t parca);
// Per row an object of the named columns (absent: null), binary cells summarised; its members in
// ascending order of their names.
std::vector<Json> satirlari_nesneye_cevir(const Json& satirlar, const std::vector<std::string>& kolonlar);
// Is the value a binary cell of the sidecar (`__ikili` true)?
bool ikili_hucre_mi(const Json& deger);
// Does the INSERT script get the placeholder NULL /* BLOB n B */ for this binary cell (LOBs not
// inline, over the inline limit, over the 2000 bytes an SQL literal holds, or cut by the sidecar)?
bool blob_yer_tutucu_mu(const Json& deger, const VeriAyar& ayar);
// Is this CLOB text over the inline limit, so that the script gets NULL in its place?
bool clob_siniri_asar(const Json& deger, std::string_view tip, const VeriAyar& ayar);
std::vector<ExportKolonu> kolon_adlari_oku(const Json& satirlar);

// Is the type one of the numeric ones (NUMBER, FLOAT, INTEGER, BINARY_…)?
bool sayisal_tip_mi(std::string_view tip);

// The row member of a column; null when absent.
const Json& satir_degeri(const Json& satir, std::string_view kolon);

}  // namespace tessaravondel_lib::export_
