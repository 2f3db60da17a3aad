// The large replies held for the page: read once, only by the program's own pages, and not
// kept past their time.
#include <gtest/gtest.h>

#include <set>

#include "cerceve/qt/yanit_deposu.hpp"

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::cerceve::qt::KENDI_KOKENI;
using tessaravondel_lib::cerceve::qt::YanitDeposu;
using Ret = YanitDeposu::Ret;

struct ElleSaat {
  YanitDeposu::Saat::time_point simdi{};
  YanitDeposu::SaatOku oku() {
    return [this] { return simdi; };
  }
};

std::string govdesi(const std::variant<std::string, Ret>& r) {
  const auto* g = std::get_if<std::string>(&r);
  return g ? *g : "<yok>";
}

TEST(YanitDeposu, BirKezVerirSonraYokSayar) {
  ElleSaat saat;
  YanitDeposu d(saat.oku());
  const std::string yol = d.koy(R"({"satirlar":[]})");
  EXPECT_EQ(govdesi(d.al(yol, KENDI_KOKENI)), R"({"satirlar":[]})");
  EXPECT_EQ(d.al(yol, KENDI_KOKENI), (std::variant<std::string, Ret>(Ret::Yok)));
  EXPECT_EQ(d.bekleyen(), 0u);
}

TEST(YanitDeposu, BilinmeyenYolYok) {
  ElleSaat saat;
  YanitDeposu d(saat.oku());
  const std::string yol = d.koy("[1]");
  const std::string jeton = yol.substr(YanitDeposu::YOL_ONEKI.size());
  for (const std::string& baska : {std::string(YanitDeposu::YOL_ONEKI) + std::string(32, '0'),
                                   std::string(YanitDeposu::YOL_ONEKI), yol + "x", yol.substr(0, yol.size() - 1),
                                   "/" + jeton, std::string("/index.html")}) {
    EXPECT_EQ(d.al(baska, KENDI_KOKENI), (std::variant<std::string, Ret>(Ret::Yok))) << baska;
  }
  EXPECT_EQ(govdesi(d.al(yol, KENDI_KOKENI)), "[1]");
}

TEST(YanitDeposu, SuresiGecenAtilir) {
  ElleSaat saat;
  YanitDeposu d(saat.oku());
  const std::string geciken = d.koy("\"eski\"");
  saat.simdi += YanitDeposu::OMUR - std::chrono::milliseconds(1);
  const std::string zamaninda = d.koy("\"yeni\"");
  saat.simdi += std::chrono::milliseconds(1);
  EXPECT_EQ(d.al(geciken, KENDI_KOKENI), (std::variant<std::string, Ret>(Ret::Yok)));
  // the later reply keeps its own time
  EXPECT_EQ(d.bekleyen(), 1u);
  EXPECT_EQ(govdesi(d.al(zamaninda, KENDI_KOKENI)), "\"yeni\"");
}

TEST(YanitDeposu, BaskaKokeneVerilmezVeSayfasinaKalir) {
  ElleSaat saat;
  YanitDeposu d(saat.oku());
  const std::string yol = d.koy("{\"gizli\":1}");
  for (std::string_view koken : {"", "null", "tsvdl://app2", "tsvdl://ap", "https://app", "tsvdl://evil",
                                 "tsvdl://app:80", "file://", "TSVDL://APP"}) {
    EXPECT_EQ(d.al(yol, koken), (std::variant<std::string, Ret>(Ret::Yabanci))) << koken;
  }
  EXPECT_EQ(govdesi(d.al(yol, KENDI_KOKENI)), "{\"gizli\":1}");
}

TEST(YanitDeposu, JetonlarTahminEdilemezVeAyri) {
  ElleSaat saat;
  YanitDeposu d(saat.oku());
  std::set<std::string> gorulen;
  for (int i = 0; i < 200; ++i) {
    const std::string yol = d.koy("x");
    ASSERT_TRUE(yol.starts_with(YanitDeposu::YOL_ONEKI));
    const std::string jeton = yol.substr(YanitDeposu::YOL_ONEKI.size());
    ASSERT_EQ(jeton.size(), 32u);
    ASSERT_EQ(jeton.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(gorulen.insert(jeton).second);
  }
}

}  // namespace
}  // namespace tessaravondel_test
