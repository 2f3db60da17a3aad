#pragma once
// Reading a workbook back with tools that share no code with the writer: unzip for the package
// and the raw worksheet text, openpyxl for the cells as a spreadsheet reader sees them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cekirdek/json.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test::xlsx {

struct Cikti {
  int durum = -1;
  std::string metin;
};

inline std::string tirnakla(const std::filesystem::path& p) {
  std::string s = "'";
  for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return s + "'";
}

inline Cikti calistir(const std::string& komut) {
  Cikti c;
  std::FILE* f = ::popen(komut.c_str(), "r");
  if (!f) return c;
  char tampon[65536];
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) c.metin.append(tampon, n);
  const int d = ::pclose(f);
  c.durum = WIFEXITED(d) ? WEXITSTATUS(d) : -1;
  return c;
}

inline std::string dosya_oku(const std::filesystem::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}

// unzip -t: every entry's CRC and sizes check out.
inline Cikti unzip_dene(const std::filesystem::path& p) { return calistir("unzip -t " + tirnakla(p) + " 2>&1"); }

inline std::string sayfa_xml(const std::filesystem::path& p) {
  return calistir("unzip -p " + tirnakla(p) + " xl/worksheets/sheet1.xml").metin;
}

// {"ad": sheet title, "satirlar": [{"A1": [type, value], ...}, ...]}; null when openpyxl failed.
inline tessaravondel_lib::Json openpyxl_oku(const std::filesystem::path& p) {
  const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "export/xlsx_oku.py";
  auto c = calistir("/usr/bin/python3 " + tirnakla(betik) + " " + tirnakla(p) + " 2>&1");
  if (c.durum != 0) return tessaravondel_lib::Json(c.metin.empty() ? "openpyxl failed" : c.metin);
  return tessaravondel_lib::Json::parse(c.metin, nullptr, false);
}

}  // namespace tessaravondel_test::xlsx
