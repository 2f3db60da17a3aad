// The DDL rewrite at size: ddl_kurallari_uygula on a 5 MB table DDL with the built-in steps on
// (length semantics, storage clauses outside quotes, the schema prefix, DROP) and 20 user rules,
// beside one pass of the same 20 patterns alone over the text. Bar: under 200 ms.
// Run from the build folder: bench/export_ddl_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "export/kurallar.hpp"

namespace {

using namespace tessaravondel_lib::export_;
using Saat = std::chrono::steady_clock;

std::string tablo_ddl(std::size_t bayt) {
  std::string s = "CREATE TABLE \"HR\".\"GENIS\" \n   (";
  for (int i = 0; s.size() < bayt; ++i) {
    s += "\t\"KOLON_" + std::to_string(i) + "\" VARCHAR2(" + std::to_string(10 + i % 90) + " BYTE) DEFAULT 'NOLOGGING " +
         std::to_string(i) + "', \n";
    if (i % 50 == 0) s += "  PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255\n NOCOMPRESS LOGGING\n";
  }
  return s + "\t\"SON\" NUMBER\n   ) SEGMENT CREATION IMMEDIATE\n  TABLESPACE \"USERS\"";
}

}  // namespace

int main() {
  const std::string ddl = tablo_ddl(5 * 1024 * 1024);
  DdlAyar a;
  a.uzunlukSemantigi = "char";
  a.semaAdi = "yeniden";
  a.hedefSema = "hr_test";
  a.drop = "drop-if-exists";
  for (int i = 0; i < 20; ++i)
    a.kurallar.push_back({"", i % 2 ? "re:KOLON_" + std::to_string(i) + "\\b" : "DEFAULT 'X" + std::to_string(i),
                          i % 2 ? "K$0_" + std::to_string(i) : "DEFAULT 'Y", ""});
  const KosuIsi is{"HR", "GENIS", "TABLE", 3, IsTuru::Ddl};
  std::vector<double> sureler;
  std::size_t boy = 0;
  for (int tur = 0; tur < 5; ++tur) {
    std::vector<std::string> uyarilar;
    const auto bas = Saat::now();
    boy = ddl_kurallari_uygula(ddl, is, a, uyarilar).size();
    sureler.push_back(std::chrono::duration<double, std::milli>(Saat::now() - bas).count());
    if (!uyarilar.empty()) std::fprintf(stderr, "warning: %s\n", uyarilar.front().c_str());
  }
  std::sort(sureler.begin(), sureler.end());
  std::printf("ddl_kurallari_uygula, %.1f MB in, %.1f MB out, 20 rules: median %.1f ms (bar 200 ms)\n",
              static_cast<double>(ddl.size()) / 1048576.0, static_cast<double>(boy) / 1048576.0, sureler[2]);
  return sureler[2] < 200.0 ? 0 : 1;
}
