// The secret type: moves leave nothing behind, it has no text form, and a password read from a
// command's arguments does not stay in them.
#include "cekirdek/gizli.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <type_traits>

#include "destek/basliksiz.hpp"
#include "ipc/komut.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"
#include "uygulama/komutlar.hpp"

namespace tessaravondel_test {
namespace {

template <class T>
concept Yazdirilabilir = requires(std::ostream& o, const T& t) { o << t; };

static_assert(!Yazdirilabilir<Gizli>, "a secret has no text form");
static_assert(!std::is_convertible_v<Gizli, std::string> && !std::is_convertible_v<Gizli, std::string_view>);
static_assert(!std::is_copy_constructible_v<Gizli> && !std::is_copy_assignable_v<Gizli>);

TEST(Gizli, TasimaKaynagiBosaltir) {
  // Short (kept inside the string) and long (on the heap) texts alike.
  for (std::string metin : {std::string("kisa"), std::string(100, 'u')}) {
    Gizli a(metin);
    Gizli b(std::move(a));
    EXPECT_TRUE(a.bos()) << metin;
    EXPECT_EQ(b.ac(), metin);
    Gizli c;
    c = std::move(b);
    EXPECT_TRUE(b.bos()) << metin;
    EXPECT_EQ(c.ac(), metin);
    const Gizli d = c.kopya();
    EXPECT_TRUE(d == metin && c == metin);
    c.sil();
    EXPECT_TRUE(c.bos());
    EXPECT_EQ(d.ac(), metin) << "a copy has its own bytes";
  }
}

TEST(Gizli, ArgumandanAlinanSifreArgumandaKalmaz) {
  BasliksizUygulama app(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  for (std::string sifre : {std::string("hr"), std::string(64, 's')}) {
    cerceve::Cagri c{"baglanti_sifre_degistir", Json{{"ad", "DEV"}, {"eskiSifre", sifre}, {"yeniSifre", "y"}}, "main",
                     app.uygulama(), cerceve::Yanitlayici(nullptr)};
    auto a = ipc::argumanlari_oku(*uygulama_komutlari().bul("baglanti_sifre_degistir"), c);
    ASSERT_TRUE(a) << a.error();
    const Gizli g = a->gizli("eskiSifre");
    EXPECT_EQ(g.ac(), sifre);
    EXPECT_EQ(a->metin("eskiSifre"), "") << "the text read from the request is overwritten";
  }
}

}  // namespace
}  // namespace tessaravondel_test
