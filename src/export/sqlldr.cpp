#include "export/sqlldr.hpp"

#include "cekirdek/metin.hpp"
#include "export/betik_metni.hpp"

namespace tessaravondel_lib::export_ {

std::vector<std::string> zaman_damgasi_turu(const std::vector<ExportKolonu>& kolonlar) {
  std::vector<std::string> r;
  r.reserve(kolonlar.size());
  for (const auto& [ad, tip] : kolonlar) {
    const std::string T = metin_buyut(tip);
    std::string s = "  \"" + sqlldr_tirnak_ici(ad, '"') + "\"";
    const bool zaman = T.starts_with("TIMESTAMP");
    const bool yerel = T.find("WITH LOCAL TIME ZONE") != std::string::npos;
    const bool dilimli = T.find("WITH TIME ZONE") != std::string::npos && T.find("LOCAL") == std::string::npos;
    if (T == "DATE")
      s += " DATE 'YYYY-MM-DD HH24:MI:SS'";
    else if (zaman && (dilimli || yerel))
      s += " TIMESTAMP WITH TIME ZONE 'YYYY-MM-DD HH24:MI:SS.FF6 TZR'";
    else if (zaman)
      s += " TIMESTAMP 'YYYY-MM-DD HH24:MI:SS.FF6'";
    else if (T == "CLOB" || T == "NCLOB")
      s += " CHAR(1000000)";
    r.push_back(std::move(s));
  }
  return r;
}

std::string_view sqlldr_karakter_kumesi(std::string_view kodlama) {
  if (kodlama == "Windows-1254") return "TR8MSWIN1254";
  if (kodlama == "ISO-8859-9") return "WE8ISO8859P9";
  return "UTF8";
}

std::string sqlldr_kontrol_yaz(std::string_view sema, std::string_view obje, const std::vector<ExportKolonu>& kolonlar,
                               std::string_view veri_dosyasi, std::string_view kodlama) {
  std::string m = "OPTIONS (DIRECT=TRUE, ROWS=10000)\nLOAD DATA\nCHARACTERSET ";
  // The control file's strings take the backslash as their escape: a name holding one, or a file
  // name holding a quote, is written escaped, so that SQL*Loader reads the name it was given.
  m.append(sqlldr_karakter_kumesi(kodlama)).append("\nINFILE '").append(sqlldr_tirnak_ici(veri_dosyasi, '\'')).append("'\n");
  m.append("APPEND INTO TABLE \"").append(sqlldr_tirnak_ici(sema, '"')).append("\".\"");
  m.append(sqlldr_tirnak_ici(obje, '"')).append("\"\n");
  m += "FIELDS TERMINATED BY '|' OPTIONALLY ENCLOSED BY '\"'\nTRAILING NULLCOLS\n(\n";
  const auto alanlar = zaman_damgasi_turu(kolonlar);
  for (std::size_t i = 0; i < alanlar.size(); ++i) m.append(alanlar[i]).append(i + 1 < alanlar.size() ? ",\n" : "\n");
  m += ")\n";
  return m;
}

}  // namespace tessaravondel_lib::export_
