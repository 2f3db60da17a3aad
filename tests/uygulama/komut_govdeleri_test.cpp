// Every body of every area, called once with exactly the arguments its row declares: a body that
// reads a key or a type its row does not give ends the process here, not at a user's first call.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "dba/dba_komutlari.hpp"
#include "describe/describe_komutlari.hpp"
#include "debug/debug_komutlari.hpp"
#include "derle/derle_komutlari.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "eklentiler/eklentiler_komutlari.hpp"
#include "export/export_komutlari.hpp"
#include "git/git_komutlari.hpp"
#include "hata_raporu/hata_raporu_komutlari.hpp"
#include "ipc/komut.hpp"
#include "izleme/izleme_komutlari.hpp"
#include "kabuk/kabuk_komutlari.hpp"
#include "kabuk/yapilandirma.hpp"
#include "katalog/katalog_komutlari.hpp"
#include "kaynak/kaynak_komutlari.hpp"
#include "nesne/nesne_komutlari.hpp"
#include "oracle/oracle_komutlari.hpp"
#include "performans/performans_komutlari.hpp"
#include "sema/sema_komutlari.hpp"
#include "uygulama/calistir.hpp"
#include "uygulama/komutlar.hpp"
#include "worksheet/worksheet_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using ipc::ArgTuru;

// A value of each kind the readers accept; optional kinds get a value too, so that their
// reading is exercised. Texts are a path inside the temporary HOME: a body that writes where it
// is told writes there.
Json ornek_deger(const ipc::ArgTanimi& a, const std::string& metin) {
  switch (a.tur) {
    case ArgTuru::Metin:
    case ArgTuru::SecimliMetin: return metin;
    case ArgTuru::Bool:
    case ArgTuru::SecimliBool: return false;
    case ArgTuru::I64:
    case ArgTuru::SecimliI64:
    case ArgTuru::U64:
    case ArgTuru::SecimliU64:
    case ArgTuru::Usize:
    case ArgTuru::SecimliUsize: return 1;
    case ArgTuru::F64: return 1.5;
    case ArgTuru::Json:
    case ArgTuru::SecimliJson:
    case ArgTuru::MetinHaritasi:
    case ArgTuru::SecimliMetinHaritasi: return Json::object();
    case ArgTuru::MetinListesi:
    case ArgTuru::SecimliMetinListesi:
    case ArgTuru::JsonListesi:
    case ArgTuru::KayitListesi: return Json::array();
    case ArgTuru::Kayit:
      if (a.kayit == "BaglantiTanim")
        return Json{{"ad", "ornek"},   {"host", "127.0.0.1"}, {"port", 1},       {"servis", "XE"},
                    {"kullanici", "U"}, {"tip", "test"},       {"tns_yol", nullptr}, {"grup", nullptr}};
      if (a.kayit == "Kapsam") return Json::object();
      if (a.kayit == "Profil") return Json{{"ad", "ornek"}, {"ayarlar", Json::object()}};
      if (a.kayit == "GitProje")
        return Json{{"ad", "ornek"}, {"baglanti", "B"}, {"klasor_yolu", metin}, {"owner_listesi", Json::array()}};
      if (a.kayit == "Form") return Json{{"baslik", ""}};
      if (a.kayit == "ToplaGirdi") return Json::object();
      if (a.kayit == "BaslatIstegi") return Json{{"blok", "BEGIN NULL; END;"}};
      if (a.kayit == "Breakpoint") return Json{{"owner", "HR"}, {"ad", "P"}, {"tip", "PROCEDURE"}, {"satir", 1}};
      return nullptr;
  }
  return nullptr;
}

struct Alan {
  std::string_view ad;
  std::span<const ipc::KomutTanimi> (*satirlar)() noexcept;
};

// The test log names the area rather than dumping the record's bytes.
void PrintTo(const Alan& a, std::ostream* os) { *os << a.ad; }

const Alan ALANLAR[] = {
    {"kabuk", kabuk_komutlari},         {"oracle", oracle_komutlari},   {"worksheet", worksheet_komutlari},
    {"katalog", katalog_komutlari},     {"nesne", nesne_komutlari},     {"debug", debug_komutlari},
    {"performans", performans_komutlari}, {"dba", dba_komutlari},       {"izleme", izleme_komutlari},
    {"export", export_komutlari},       {"git", git_komutlari},         {"eklentiler", eklentiler_komutlari},
    {"hata_raporu", hata_raporu_komutlari},
    {"sema", sema_komutlari}, {"kaynak", kaynak_komutlari}, {"derle", derle_komutlari}, {"describe", describe_komutlari},
};

class KomutGovdeleri : public ::testing::TestWithParam<Alan> {};

TEST_P(KomutGovdeleri, HerGovdeSatirininArgumanlariylaCalisir) {
  GeciciEv ev;
  BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  const std::string metin = (ev.kok() / "ornek.txt").string();
  const auto satirlar = GetParam().satirlar();
  if (std::none_of(satirlar.begin(), satirlar.end(), [](const auto& s) { return s.govde != nullptr; }))
    GTEST_SKIP() << "no body in this area yet";
  for (const auto& satir : satirlar) {
    if (!satir.govde) continue;
    Json yuk = Json::object();
    for (const auto& a : satir.argumanlar) yuk[std::string(a.anahtar)] = ornek_deger(a, metin);
    // Printed first: if the body ends the process, the last line names it.
    std::cerr << "[govde] " << satir.ad << ' ' << yuk.dump() << std::endl;
    cerceve::Cagri c{std::string(satir.ad), yuk, "main", app.uygulama(), cerceve::Yanitlayici(nullptr)};
    auto arg = ipc::argumanlari_oku(satir, c);
    ASSERT_TRUE(arg) << satir.ad << ": " << arg.error();
    EXPECT_EQ(arg->boyut(), satir.argumanlar.size()) << satir.ad;
    ipc::KomutBaglami b{app.uygulama(), "main", std::move(*arg)};
    const auto r = satir.govde(b);
    // A success is the compact JSON text of the result; a failure says something.
    if (r) EXPECT_TRUE(Json::accept(*r)) << satir.ad << ": " << *r;
    else EXPECT_FALSE(r.error().empty()) << satir.ad;
  }
}

INSTANTIATE_TEST_SUITE_P(Alanlar, KomutGovdeleri, ::testing::ValuesIn(ALANLAR),
                         [](const ::testing::TestParamInfo<Alan>& i) { return std::string(i.param.ad); });

// The areas above are the ones the spine merges, all of them.
TEST(KomutGovdeleriKapsam, HerAlanDenetlenir) {
  std::size_t satir = 0;
  for (const auto& a : ALANLAR) satir += a.satirlar().size();
  EXPECT_EQ(satir, uygulama_komutlari().satirlar().size());
}

// What the check above relies on: reading a key the row does not declare ends the process.
TEST(KomutGovdeleriOlum, SatirdaOlmayanAnahtarSureciBitirir) {
  static constexpr ipc::ArgTanimi ARG[] = {{"ws", ArgTuru::I64}};
  static constexpr ipc::KomutTanimi SATIR = {"ws_kapat", ipc::Kip::Esz, ARG, ipc::Enjekte::Hic, "null"};
  BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  cerceve::Cagri c{"ws_kapat", Json{{"ws", 1}, {"baglanti", "DEV"}}, "main", app.uygulama(),
                   cerceve::Yanitlayici(nullptr)};
  auto arg = ipc::argumanlari_oku(SATIR, c);
  ASSERT_TRUE(arg);
  EXPECT_DEATH(arg->metin("baglanti"), "baglanti");
  EXPECT_DEATH(arg->metin("ws"), "ws");
}

}  // namespace
}  // namespace tessaravondel_test
