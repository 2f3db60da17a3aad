// A name as the dictionary holds it: plain names upper-cased, quoted ones and those only quotes
// can hold kept exactly.
#include <gtest/gtest.h>

#include "cekirdek/metin.hpp"

namespace tessaravondel_test {
namespace {

TEST(SozlukAdi, OnlyAPlainNameIsUpperCased) {
  const struct {
    const char* girdi;
    const char* ad;
  } durumlar[] = {
      {"emp", "EMP"},
      {"hr", "HR"},
      {"Emp_1$#", "EMP_1$#"},
      {"çalışan", "ÇALIŞAN"},
      {"EMP", "EMP"},
      {"\"lowerp\"", "lowerp"},
      {"\"MixedCase\"", "MixedCase"},
      {"\"çalışan_İş\"", "çalışan_İş"},
      {"\"a'b\"", "a'b"},
      {"a'b", "a'b"},
      {"T;X", "T;X"},
      {"a b", "a b"},
      {"1abc", "1abc"},
      {"_x", "_x"},
      {"\"", "\""},
      {"\"\"", ""},
      {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(tessaravondel_lib::sozluk_adi(d.girdi), d.ad) << d.girdi;
}

}  // namespace
}  // namespace tessaravondel_test
