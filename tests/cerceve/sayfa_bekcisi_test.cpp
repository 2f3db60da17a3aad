// What happens when the process behind a page ends: reload, ask, or end the program, on a clock
// of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cerceve/sayfa_bekcisi.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::cerceve;
using std::chrono::milliseconds;

struct Adim {
  enum Tur { Coktu, CikisIstendi, KullaniciYukledi } tur;
  const char* etiket;
  long ms;                                  // since the start of the case
  CokmeKarari beklenen = CokmeKarari::YenidenYukle;  // for a death
};

struct Durum {
  const char* ad;
  std::vector<Adim> adimlar;
};

void adimlari_isle(SayfaBekcisi& b, const Durum& d) {
  SCOPED_TRACE(d.ad);
  const auto t0 = SayfaSaati::time_point{} + std::chrono::hours(1);
  for (std::size_t i = 0; i < d.adimlar.size(); ++i) {
    const auto& a = d.adimlar[i];
    SCOPED_TRACE(i);
    const auto an = t0 + milliseconds(a.ms);
    switch (a.tur) {
      case Adim::Coktu:
        EXPECT_EQ(b.coktu(a.etiket, an), a.beklenen);
        break;
      case Adim::CikisIstendi:
        b.cikis_istendi(an);
        break;
      case Adim::KullaniciYukledi:
        b.yeniden_yuklendi(a.etiket, an);
        break;
    }
  }
}

TEST(SayfaBekcisi, KararlarSirayla) {
  const long hizli = std::chrono::duration_cast<milliseconds>(HIZLI_COKME_ARALIGI).count();
  const long cikis = CIKIS_YANIT_SURESI.count();
  using K = CokmeKarari;
  const std::vector<Durum> durumlar{
      {"a first death reloads", {{Adim::Coktu, "main", 0, K::YenidenYukle}}},
      {"dying again at once asks",
       {{Adim::Coktu, "main", 0, K::YenidenYukle}, {Adim::Coktu, "main", hizli - 1, K::Sor}}},
      {"dying again later reloads again",
       {{Adim::Coktu, "main", 0, K::YenidenYukle},
        {Adim::Coktu, "main", hizli, K::YenidenYukle},
        {Adim::Coktu, "main", hizli + 10, K::Sor}}},
      {"asking leaves the last reload's time: still asks",
       {{Adim::Coktu, "main", 0, K::YenidenYukle}, {Adim::Coktu, "main", 100, K::Sor}, {Adim::Coktu, "main", 200, K::Sor}}},
      {"the user's reload counts as one",
       {{Adim::Coktu, "main", 0, K::YenidenYukle},
        {Adim::Coktu, "main", 100, K::Sor},
        {Adim::KullaniciYukledi, "main", hizli + 50},
        {Adim::Coktu, "main", hizli + 60, K::Sor},
        {Adim::Coktu, "main", 2 * hizli + 60, K::YenidenYukle}}},
      {"each window on its own (one renderer takes them all down together)",
       {{Adim::Coktu, "main", 0, K::YenidenYukle},
        {Adim::Coktu, "ayarlar", 0, K::YenidenYukle},
        {Adim::Coktu, "ws-1", 5, K::YenidenYukle},
        {Adim::Coktu, "ayarlar", 10, K::Sor}}},
      {"a death while an exit request waits ends the program",
       {{Adim::CikisIstendi, "main", 1000}, {Adim::Coktu, "main", 1000 + cikis, K::Cik}, {Adim::Coktu, "ayarlar", 1000, K::Cik}}},
      {"a death long after an exit request reloads",
       {{Adim::CikisIstendi, "main", 0}, {Adim::Coktu, "main", cikis + 1, K::YenidenYukle}}},
      {"a death before the exit request reloads",
       {{Adim::Coktu, "main", 0, K::YenidenYukle}, {Adim::CikisIstendi, "main", 1}, {Adim::Coktu, "main", 2, K::Cik}}},
  };
  for (const auto& d : durumlar) {
    SayfaBekcisi b;
    adimlari_isle(b, d);
  }
  // A wider window (what the end-to-end tests set) moves the line between the two.
  SayfaBekcisi genis(std::chrono::minutes(10));
  adimlari_isle(genis, {"a wider window", {{Adim::Coktu, "main", 0, K::YenidenYukle}, {Adim::Coktu, "main", 9 * 60 * 1000, K::Sor}}});
}

}  // namespace
}  // namespace tessaravondel_test
