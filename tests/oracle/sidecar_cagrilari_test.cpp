// The typed sidecar calls: the request forms the sidecar reads, and a failed reply read as a value.
#include "oracle/sidecar_cagrilari.hpp"

#include <gtest/gtest.h>

#include "cekirdek/mesajlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(SidecarCagrilari, IstekBicimleri) {
  struct Durum {
    Json istek;
    Json beklenen;
  };
  const std::vector<Durum> durumlar{
      // Without kopuk the member is left out: the sidecar reads only a true one.
      {json_degere(sidecar::KapatIstegi{.ad = "HR::ws1"}), {{"ad", "HR::ws1"}}},
      {json_degere(sidecar::KapatIstegi{.ad = "HR::ws1", .kopuk = true}), {{"ad", "HR::ws1"}, {"kopuk", true}}},
      {json_degere(sidecar::KapatAileIstegi{.ad = "HR", .haric = {"is", "export"}}),
       {{"ad", "HR"}, {"haric", Json::array({"is", "export"})}}},
      {json_degere(sidecar::KapatAileIstegi{.ad = "HR", .haric = {}}), {{"ad", "HR"}, {"haric", Json::array()}}},
      {json_degere(sidecar::CiktiOkuIstegi{.ad = "HR::ws2"}), {{"ad", "HR::ws2"}}},
      {json_degere(sidecar::CiktiOkuIstegi{.ad = "HR::ws2", .imlec = true}), {{"ad", "HR::ws2"}, {"imlec", true}}},
      // Passwords are no members of the record: they are added only as the request is sent.
      {json_degere(sidecar::BaglanIstegi{.ad = "HR", .kullanici = "hr", .baglanti_dizesi = "h:1521/S", .rol = "normal"}),
       {{"ad", "HR"}, {"kullanici", "hr"}, {"baglantiDizesi", "h:1521/S"}, {"rol", "normal"}}},
      {json_degere(sidecar::SifreDegistirIstegi{.kullanici = "hr", .baglanti_dizesi = "h:1521/S"}),
       {{"kullanici", "hr"}, {"baglantiDizesi", "h:1521/S"}}},
      // Members the caller did not give are not sent.
      {json_degere(sidecar::SorgulaIstegi{.ad = "HR", .sql = "select 1 from dual", .max_satir = 1}),
       {{"ad", "HR"}, {"sql", "select 1 from dual"}, {"maxSatir", 1}}},
      {json_degere(sidecar::SorgulaIstegi{.ad = "HR", .sql = "s", .degiskenler = Json{{"sid", 7u}}, .max_satir = 5,
                                          .tampon = 5000}),
       {{"ad", "HR"}, {"sql", "s"}, {"degiskenler", {{"sid", 7u}}}, {"maxSatir", 5}, {"tampon", 5000}}},
      {json_degere(sidecar::SorgulaIstegi{.ad = "HR", .sql = "s", .degiskenler = Json::object()}),
       {{"ad", "HR"}, {"sql", "s"}, {"degiskenler", Json::object()}}},
      {json_degere(sidecar::SorgulaAkisliIstegi{.ad = "HR::ws1", .sql = "s", .degiskenler = Json::object(), .ilk = 500,
                                                .tampon = 1000}),
       {{"ad", "HR::ws1"}, {"sql", "s"}, {"degiskenler", Json::object()}, {"ilk", 500}, {"tampon", 1000}}},
      {json_degere(sidecar::DevamOkuIstegi{.ad = "HR::ws1", .adet = 500}), {{"ad", "HR::ws1"}, {"adet", 500}}},
      {json_degere(sidecar::NlsAyarlaIstegi{.ad = "HR::ws1", .tarih = "YYYY-MM-DD", .zaman = "HH24"}),
       {{"ad", "HR::ws1"}, {"tarih", "YYYY-MM-DD"}, {"zaman", "HH24"}}},
      // An index named without its owner sends the owner as null.
      {json_degere(sidecar::OnlineIndeksIziIstegi{.ad = "HR::is1", .owner = std::nullopt, .indeks = "IX"}),
       {{"ad", "HR::is1"}, {"owner", nullptr}, {"indeks", "IX"}}},
      {json_degere(sidecar::OnlineIndeksIziIstegi{.ad = "HR::is1", .owner = "HR", .indeks = "IX"}),
       {{"ad", "HR::is1"}, {"owner", "HR"}, {"indeks", "IX"}}},
      {json_degere(sidecar::IslemliOturumlarIstegi{.onek = "HR::"}), {{"onek", "HR::"}}},
      {json_degere(sidecar::TopluEkleIstegi{.ad = "HR::import", .sql = "insert", .satirlar = Json::array({{1, "a"}})}),
       {{"ad", "HR::import"}, {"sql", "insert"}, {"satirlar", Json::array({{1, "a"}})}}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(d.istek, d.beklenen) << d.beklenen.dump();
}

TEST(SidecarCagrilari, HataYanitiDegerOlarakOkunur) {
  DIL_TURKCE = false;
  struct Durum {
    Json yanit;
    HataTuru tur;
    std::string metin;
    std::optional<std::int64_t> ofset;
    std::string ui;
  };
  const std::vector<Durum> durumlar{
      {{{"hata", "NJS-500: broken"}, {"tur", "kopma"}}, HataTuru::Kopma, "NJS-500: broken", {}, "NJS-500: broken"},
      {{{"hata", "ORA-00942: table or view does not exist"}, {"tur", "diger"}, {"ofset", 14}}, HataTuru::Diger,
       "ORA-00942: table or view does not exist", 14, "ORA-00942: table or view does not exist\x1f" "14"},
      // A text of the table replaces the sidecar's own, its parameters filled in.
      {{{"hata", "not connected: HR"}, {"kod", "baglanti-yok"}, {"param", {"HR"}}, {"tur", "baglanti-yok"}},
       HataTuru::BaglantiYok, ceviri_bicimle("sidecar.baglanti-yok", {"HR"}), {},
       ceviri_bicimle("sidecar.baglanti-yok", {"HR"})},
      // The sidecar's health check speaks for itself: a lost link in the program's words, no
      // driver code in them, and a lost link for the kind all the same.
      {{{"hata", "Connection lost: x"}, {"kod", "saglik-koptu-sid"}, {"param", {"57"}}, {"tur", "kopma"}}, HataTuru::Kopma,
       "Connection lost: the link to the database failed its health check (the network may be down), so it was closed "
       "on this side; the session on the server (SID 57) may stay open until the network returns",
       {},
       "Connection lost: the link to the database failed its health check (the network may be down), so it was closed "
       "on this side; the session on the server (SID 57) may stay open until the network returns"},
      {{{"hata", "NJS-123: call timeout"}, {"tur", "zaman-asimi"}}, HataTuru::ZamanAsimi, "NJS-123: call timeout", {},
       "NJS-123: call timeout"},
      // Without a kind, or with one this build does not know, it is another failure.
      {{{"hata", "x"}}, HataTuru::Diger, "x", {}, "x"},
      {{{"hata", "x"}, {"tur", "yeni-bir-tur"}}, HataTuru::Diger, "x", {}, "x"},
      {{{"hata", "x"}, {"tur", 3}}, HataTuru::Diger, "x", {}, "x"},
      // An offset beyond the signed range is no offset.
      {{{"hata", "x"}, {"ofset", 18446744073709551615ull}}, HataTuru::Diger, "x", {}, "x"},
      {{{"hata", "x"}, {"ofset", -1}}, HataTuru::Diger, "x", -1, "x\x1f-1"},
  };
  for (const auto& d : durumlar) {
    const Hata h = sidecar::hata_oku(d.yanit);
    EXPECT_EQ(h.tur, d.tur) << d.yanit.dump();
    EXPECT_EQ(h.metin, d.metin) << d.yanit.dump();
    EXPECT_EQ(h.ofset, d.ofset) << d.yanit.dump();
    EXPECT_EQ(h.ui_metni(), d.ui) << d.yanit.dump();
    EXPECT_EQ(sidecar::hata_metni(d.yanit), d.ui) << d.yanit.dump();
  }
}

}  // namespace
}  // namespace tessaravondel_test
