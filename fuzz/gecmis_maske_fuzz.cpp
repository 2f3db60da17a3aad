// The history's password masking on statements built from the fuzz bytes: free text, then an
// IDENTIFIED BY clause with words in any case, any white space between and after them and a
// password bare or quoted, then free text. The password never reaches the stored text, and on
// the bytes taken whole the masking never crashes and never grows a text by more than its masks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "worksheet/gecmis.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul, const std::string& girdi, const std::string& cikti) {
  if (kosul) return;
  std::fputs("input:  ", stderr);
  std::fwrite(girdi.data(), 1, girdi.size(), stderr);
  std::fputs("\noutput: ", stderr);
  std::fwrite(cikti.data(), 1, cikti.size(), stderr);
  std::fputs("\n", stderr);
  std::abort();
}

constexpr std::string_view BOSLUKLAR[] = {" ", "\t", "\n", "\r\n", "  ", "\xC2\xA0", "\xE2\x80\x83", "\xE3\x80\x80"};
constexpr std::string_view SONLAR[] = {" ", ";", ",", ")", "\n", "\t"};
// No "*": the mask itself is made of it.
constexpr std::string_view SIFRE_HARFLERI = "abcXYZ019_$#!@%^&-+=.?/";

std::string bosluk(FuzzedDataProvider& fd) {
  std::string s;
  const int n = fd.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < n; ++i) s += fd.PickValueInArray(BOSLUKLAR);
  return s;
}

std::string karisik_harf(FuzzedDataProvider& fd, std::string_view sozcuk) {
  std::string s(sozcuk);
  for (char& c : s)
    if (fd.ConsumeBool()) c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  {
    const std::string ham(reinterpret_cast<const char*>(veri), boyut);
    const std::string m = gecmis::gecmis_sifre_maskele(ham);
    // A mask replaces at least one byte with five; at most every byte starts a masked value.
    gerekli(m.size() <= 5 * ham.size() + 5, ham, m);
  }

  FuzzedDataProvider fd(veri, boyut);
  // The free text before holds no quote: one left open there would reach into the clause.
  std::string once = fd.ConsumeRandomLengthString(256);
  for (char& c : once)
    if (c == '\'' || c == '"') c = '`';
  std::string sifre;
  const bool tirnakli = fd.ConsumeBool();
  const char tirnak = fd.ConsumeBool() ? '"' : '\'';
  const std::size_t uzunluk = fd.ConsumeIntegralInRange<std::size_t>(tirnakli ? 0 : 1, 24);
  for (std::size_t i = 0; i < uzunluk; ++i) {
    if (tirnakli && fd.ConsumeBool()) sifre += fd.PickValueInArray(BOSLUKLAR);
    else sifre += SIFRE_HARFLERI[fd.ConsumeIntegralInRange<std::size_t>(0, SIFRE_HARFLERI.size() - 1)];
  }
  if (tirnakli) sifre = tirnak + sifre + tirnak;
  const bool values = !tirnakli ? false : fd.ConsumeBool();

  // The free text before ends a statement of its own, so that its words do not reach the clause.
  std::string sql = once + ";\n" + karisik_harf(fd, "identified") + bosluk(fd) + karisik_harf(fd, "by") + bosluk(fd);
  if (values) sql += karisik_harf(fd, "values") + bosluk(fd);
  const std::size_t yer = sql.size();
  sql += sifre;
  sql += fd.PickValueInArray(SONLAR);
  sql += fd.ConsumeRemainingBytesAsString();

  const std::string m = gecmis::gecmis_sifre_maskele(sql);
  // What is looked for is the password without its quotes (the mask brings quotes of its own),
  // and only when it is found nowhere else in the text.
  const std::string_view aranan = tirnakli ? std::string_view(sifre).substr(1, sifre.size() - 2) : std::string_view(sifre);
  const std::size_t aranan_yeri = tirnakli ? yer + 1 : yer;
  if (!aranan.empty() && sql.find(aranan) == aranan_yeri && sql.find(aranan, aranan_yeri + 1) == std::string::npos)
    gerekli(m.find(aranan) == std::string::npos, sql, m);
  return 0;
}
