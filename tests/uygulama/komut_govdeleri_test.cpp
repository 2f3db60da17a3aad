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
#include "destek/ornek_arguman.hpp"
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
