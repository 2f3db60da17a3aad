// Monitoring's test for a lost connection.
#include <gtest/gtest.h>

#include "cekirdek/mesajlar.hpp"
#include "izleme/izleme.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

// Each message is tried with the language flag at both values, and the answer must not change.
// Codes match by case: ORA-03113 counts as a lost connection, ora-03113 does not.
TEST(BaglantiKopukMu, KodlarVeSidecarMetni) {
  struct Durum {
    std::string metin;
    bool kopuk;
  } durumlar[] = {
      {"ORA-03113: end-of-file on communication channel", true},
      {"x NJS-501: connection to host was closed", true},
      {"ORA-00028: your session has been killed", true},
      {"ORA-02396: exceeded maximum idle time", false},
      {"ora-03113", false},
      {"ORA-00942: table or view does not exist", false},
      {"", false},
      {ceviri_bicimle("sidecar.baglanti-yok", {"HR::izle"}), true},
  };
  for (bool tr : {false, true}) {
    DIL_TURKCE = tr;
    for (const auto& d : durumlar) EXPECT_EQ(izleme::baglanti_kopuk_mu(d.metin), d.kopuk) << d.metin;
    // The sidecar's text in the other language counts too.
    DIL_TURKCE = !tr;
    // Row 7 got its text once, when the table was built, so in one of the two passes the flag now
    // differs from the language of that text. The index follows the row order.
    EXPECT_TRUE(izleme::baglanti_kopuk_mu(durumlar[7].metin));
  }
}

}  // namespace
}  // namespace tessaravondel_test
