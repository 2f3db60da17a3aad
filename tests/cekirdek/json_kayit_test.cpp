#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"

using namespace tessaravondel_lib;

namespace {

// A record with a member of every kind the mechanism knows.
struct Ornek {
  std::string ad;
  std::uint16_t port = 0;
  bool acik = false;
  std::optional<std::string> not_;
  std::vector<std::string> etiketler;
  std::optional<std::map<std::string, std::string>> basliklar;
  Json ek;
  double oran = 0;
  std::int64_t sayi = 0;
  std::optional<std::string> bekleyen;
  std::uint32_t surum = 0;
  bool operator==(const Ornek&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Ornek>) {
  using O = Ornek;
  return kayit<O>("Ornek", alan("ad", &O::ad), alan("port", &O::port),
                  alan("acik", &O::acik).varsayilan([] { return true; }), alan("not", &O::not_),
                  alan("etiketler", &O::etiketler).varsayilan(), alan("basliklar", &O::basliklar),
                  alan("ek", &O::ek).varsayilan(), alan("oran", &O::oran).varsayilan(),
                  alan("sayi", &O::sayi).varsayilan(), alan("bekleyen", &O::bekleyen).yoksa_yazilmaz(),
                  alan("surum", &O::surum).varsayilan([] { return std::uint32_t{1}; }));
}

// Members 0 to 2 required, 3 with a default, 4 required, 5 optional but needed in array form.
struct Arali {
  std::string a, b, c;
  std::string d;
  std::string e;
  std::optional<std::int64_t> f;
  bool operator==(const Arali&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Arali>) {
  using A = Arali;
  return kayit<A>("Arali", alan("a", &A::a), alan("b", &A::b), alan("c", &A::c), alan("d", &A::d).varsayilan(),
                  alan("e", &A::e), alan("f", &A::f).dizide_zorunlu());
}

// A tagged record.
struct Anahtar {
  std::string kullanici, ozel;
  std::optional<std::string> genel;
  bool operator==(const Anahtar&) const = default;
};
struct Ajan {
  std::string kullanici;
  bool operator==(const Ajan&) const = default;
};
struct Yardimci {
  bool operator==(const Yardimci&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Anahtar>) {
  return kayit<Anahtar>("Anahtar", alan("kullanici", &Anahtar::kullanici), alan("ozel", &Anahtar::ozel),
                        alan("genel", &Anahtar::genel));
}
constexpr auto kayit_tanimi(std::type_identity<Ajan>) {
  return kayit<Ajan>("Ajan", alan("kullanici", &Ajan::kullanici));
}
constexpr auto kayit_tanimi(std::type_identity<Yardimci>) { return kayit<Yardimci>("Yardimci"); }

using Yontem = std::variant<Anahtar, Ajan, Yardimci>;
constexpr auto kayit_tanimi(std::type_identity<Yontem>) {
  return etiketli<Yontem>("Yontem", "yontem", "internally tagged enum Yontem", "anahtar", "ajan", "yardimci");
}

// A record holding nested records, a list of records and a tagged member with a default.
struct Proje {
  std::string ad;
  Yontem auth;
  std::vector<Ajan> ogeler;
  std::optional<Ornek> ornek;
  bool operator==(const Proje&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Proje>) {
  using P = Proje;
  return kayit<P>("Proje", alan("ad", &P::ad), alan("auth", &P::auth).varsayilan([] { return Yontem{Yardimci{}}; }),
                  alan("ogeler", &P::ogeler).varsayilan(), alan("ornek", &P::ornek));
}

// A record that travels as a fixed-length array.
struct Uclu {
  std::string ad, deger;
  std::int64_t kod = 0;
  bool operator==(const Uclu&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Uclu>) {
  return kayit<Uclu>("Uclu", alan("ad", &Uclu::ad), alan("deger", &Uclu::deger), alan("kod", &Uclu::kod))
      .dizi_olarak_yazilir();
}

template <class T>
std::string metin_hatasi(std::string_view metin) {
  auto s = json_metinden_oku<T>(metin);
  return s ? "(read)" : s.error();
}

template <class T>
std::string deger_hatasi(std::string_view metin) {
  auto s = json_degerden_oku<T>(Json::parse(metin));
  return s ? "(read)" : s.error();
}

TEST(JsonKayit, EksikAlanlarVeVarsayilanlar) {
  auto o = json_metinden_oku<Ornek>(R"({"port":1,"ad":"x"})");
  ASSERT_TRUE(o) << o.error();
  EXPECT_TRUE(o->acik);
  EXPECT_EQ(o->not_, std::nullopt);
  EXPECT_TRUE(o->etiketler.empty());
  EXPECT_TRUE(o->ek.is_null());
  EXPECT_EQ(o->surum, 1u);
  // Written back: every member in declaration order, none as null, except the one left out.
  EXPECT_EQ(json_metni(*o),
            R"({"ad":"x","port":1,"acik":true,"not":null,"etiketler":[],"basliklar":null,"ek":null,"oran":0.0,)"
            R"("sayi":0,"surum":1})");

  struct Durum {
    const char* metin;
    const char* hata;
  };
  const Durum durumlar[] = {
      // The first required member absent in declaration order, after the whole object.
      {R"({"surum":2})", "missing field `ad` at line 1 column 11"},
      {R"({"Ad":"x","port":1})", "missing field `ad` at line 1 column 19"},
      {R"({"ad":"x"})", "missing field `port` at line 1 column 10"},
      // A wrong value is reported where it stands, before any missing member.
      {R"({"surum":"2"})", "invalid type: string \"2\", expected u32 at line 1 column 12"},
      {R"({"ad":null,"port":1})", "invalid type: null, expected a string at line 1 column 10"},
      {R"({"ad":"x","port":1,"acik":null})", "invalid type: null, expected a boolean at line 1 column 30"},
      {R"({"ad":"x","port":1,"etiketler":null})", "invalid type: null, expected a sequence at line 1 column 35"},
      {R"({"ad":"x","port":1,"etiketler":[1]})", "invalid type: integer `1`, expected a string at line 1 column 33"},
      {R"({"ad":"x","port":1,"basliklar":{"a":null}})", "invalid type: null, expected a string at line 1 column 40"},
      {R"({"ad":"x","port":1,"oran":"1"})", "invalid type: string \"1\", expected f64 at line 1 column 29"},
      {R"({"ad":"x","port":1,"ad":"x"})", "duplicate field `ad` at line 1 column 24"},
      {R"({"ad":"x","port":1,"not":[1,]})", "invalid type: sequence, expected a string at line 1 column 26"},
      {R"({"ad":"x","port":1,"zz":[1,]})", "trailing comma at line 1 column 28"},
      {R"("x")", "invalid type: string \"x\", expected struct Ornek at line 1 column 3"},
      {"[]", "invalid length 0, expected struct Ornek with 11 elements at line 1 column 2"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(metin_hatasi<Ornek>(d.metin), d.hata) << d.metin;
}

TEST(JsonKayit, SecimliVeSerbestDegerler) {
  auto o = json_metinden_oku<Ornek>(
      R"({"ad":"x","port":1,"not":null,"basliklar":{"b":"2","a":"1","b":"3"},"ek":{"z":1,"a":[null]},)"
      R"("bekleyen":null,"oran":3,"sayi":-4,"bilinmeyen":{"ad":5,"x":[[[]]]},"bilinmeyen":7,"not":"yine"})");
  // "not" given twice: the second occurrence is the error.
  EXPECT_FALSE(o);
  EXPECT_EQ(o.error().substr(0, 22), "duplicate field `not` ");

  o = json_metinden_oku<Ornek>(
      R"({"ad":"x","port":1,"not":null,"basliklar":{"b":"2","a":"1","b":"3"},"ek":{"z":1,"a":[null]},)"
      R"("bekleyen":null,"oran":3,"sayi":-4,"bilinmeyen":{"ad":5,"x":[[[]]]},"bilinmeyen":1e999})");
  ASSERT_TRUE(o) << o.error();
  EXPECT_EQ(o->not_, std::nullopt);
  EXPECT_EQ(o->basliklar, (std::map<std::string, std::string>{{"a", "1"}, {"b", "3"}}));
  EXPECT_EQ(o->ek, Json::parse(R"({"a":[null],"z":1})"));
  EXPECT_EQ(o->oran, 3.0);
  EXPECT_EQ(o->sayi, -4);
  EXPECT_EQ(o->bekleyen, std::nullopt);
  EXPECT_EQ(json_metni(*o).find("bekleyen"), std::string::npos);
  o->bekleyen = "";
  EXPECT_NE(json_metni(*o).find(R"("bekleyen":"",)"), std::string::npos);
  EXPECT_EQ(json_degere(*o)["bekleyen"], "");
  o->bekleyen.reset();
  EXPECT_FALSE(json_degere(*o).contains("bekleyen"));

  // A free value member keeps null as a value, and takes any value, nested deep.
  o = json_metinden_oku<Ornek>(R"({"ad":"x","port":1,"ek":null})");
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->ek.is_null());
}

TEST(JsonKayit, TamsayiAraliklari) {
  struct Durum {
    const char* port;
    const char* hata;
  };
  const Durum durumlar[] = {
      {"0", nullptr},
      {"65535", nullptr},
      {"65536", "invalid value: integer `65536`, expected u16"},
      {"-1", "invalid value: integer `-1`, expected u16"},
      {"5.0", "invalid type: floating point `5.0`, expected u16"},
      {"1521.0", "invalid type: floating point `1521.0`, expected u16"},
      {"1e3", "invalid type: floating point `1000.0`, expected u16"},
      {"\"5\"", "invalid type: string \"5\", expected u16"},
      {"true", "invalid type: boolean `true`, expected u16"},
      {"null", "invalid type: null, expected u16"},
      {"[5]", "invalid type: sequence, expected u16"},
      {"{}", "invalid type: map, expected u16"},
  };
  for (const auto& d : durumlar) {
    const std::string nesne = std::string(R"({"ad":"x","port":)") + d.port + "}";
    const auto metinden = json_metinden_oku<Ornek>(nesne);
    const auto degerden = json_degerden_oku<Ornek>(Json::parse(nesne));
    if (!d.hata) {
      EXPECT_TRUE(metinden && degerden) << d.port;
      continue;
    }
    ASSERT_FALSE(metinden) << d.port;
    EXPECT_EQ(metinden.error().substr(0, metinden.error().find(" at line ")), d.hata);
    ASSERT_FALSE(degerden) << d.port;
    EXPECT_EQ(degerden.error(), d.hata);
  }
  EXPECT_EQ(deger_hatasi<Ornek>(R"({"ad":"x","port":1,"surum":4294967296})"),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(deger_hatasi<Ornek>(R"({"ad":"x","port":1,"sayi":9223372036854775808})"),
            "invalid value: integer `9223372036854775808`, expected i64");
  EXPECT_EQ(metin_hatasi<Ornek>(R"({"ad":"x","port":1,"sayi":-9223372036854775809})"),
            "invalid type: floating point `-9.223372036854776e+18`, expected i64 at line 1 column 46");
}

TEST(JsonKayit, DiziBicimiUzunluklari) {
  // "" is a record that reads; the argument reader is asked only where the text is JSON.
  struct Durum {
    const char* dizi;
    std::string metin_hatasi;  // text reader, without the position
    std::string deger_hatasi;  // argument reader
  };
  const std::string alti = "expected struct Arali with 6 elements";
  const std::vector<Durum> durumlar = {
      {R"([])", "invalid length 0, " + alti, "invalid length 0, " + alti},
      {R"(["a","b"])", "invalid length 2, " + alti, "invalid length 2, " + alti},
      // A member with a default between the last element given and a required one: the error
      // names the required one's position.
      {R"(["a","b","c"])", "invalid length 4, " + alti, "invalid length 4, " + alti},
      {R"(["a","b","c","d"])", "invalid length 4, " + alti, "invalid length 4, " + alti},
      // An optional member alone does not let the array stop before it.
      {R"(["a","b","c","d","e"])", "invalid length 5, " + alti, "invalid length 5, " + alti},
      {R"(["a","b","c","d","e",null])", "", ""},
      {R"(["a","b","c","d","e",1,2])", "trailing characters", "invalid length 7, expected fewer elements in array"},
      {R"(["a",1,"c","d","e",1,2])", "invalid type: integer `1`, expected a string",
       "invalid type: integer `1`, expected a string"},
  };
  for (const auto& d : durumlar) {
    const auto metinden = json_metinden_oku<Arali>(d.dizi);
    EXPECT_EQ(metinden ? "" : metinden.error().substr(0, metinden.error().find(" at line ")), d.metin_hatasi) << d.dizi;
    const auto degerden = json_degerden_oku<Arali>(Json::parse(d.dizi));
    EXPECT_EQ(degerden ? "" : degerden.error(), d.deger_hatasi) << d.dizi;
  }
  EXPECT_EQ(metin_hatasi<Arali>(R"(["a","b","c","d","e",1,])"), "trailing comma at line 1 column 24");
  const auto a = json_metinden_oku<Arali>(R"(["a","b","c","d","e",7])");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (Arali{"a", "b", "c", "d", "e", 7}));
  EXPECT_EQ(json_degerden_oku<Arali>(Json::parse(R"({"a":"a","b":"b","c":"c","e":"e"})")).value(),
            (Arali{"a", "b", "c", "", "e", std::nullopt}));

  // Defaults fill a short array; an optional member at the end gives none.
  auto o = json_metinden_oku<Ornek>(R"(["x",8])");
  ASSERT_TRUE(o) << o.error();
  EXPECT_EQ(*o, json_metinden_oku<Ornek>(R"({"ad":"x","port":8})").value());
}

TEST(JsonKayit, ArgumanNesnesiAdSirasindaOkunur) {
  // Two wrong members: the one whose name sorts first is reported, whatever the text order.
  EXPECT_EQ(deger_hatasi<Ornek>(R"({"port":"p","ad":5})"), "invalid type: integer `5`, expected a string");
  // The text reader meets them in text order.
  EXPECT_EQ(metin_hatasi<Ornek>(R"({"port":"p","ad":5})"), "invalid type: string \"p\", expected u16 at line 1 column 11");
  // A parsed argument already keeps the later of two equal names.
  EXPECT_EQ(json_degerden_oku<Ornek>(Json::parse(R"({"ad":"a","port":1,"ad":"b"})"))->ad, "b");
  // Members with other names are skipped without looking at their values.
  EXPECT_TRUE(json_degerden_oku<Ornek>(Json::parse(R"({"ad":"a","port":1,"Port":"x","zz":null})")));
}

TEST(JsonKayit, BilinmeyenUyelerIcIceSinirinaSayilir) {
  // The record is level 1, so an ignored member may hold 126 more levels.
  auto nesne = [](int ic) { return R"({"ad":"x","port":1,"b":)" + std::string(ic, '[') + std::string(ic, ']') + "}"; };
  EXPECT_TRUE(json_metinden_oku<Ornek>(nesne(126)));
  EXPECT_EQ(metin_hatasi<Ornek>(nesne(127)).substr(0, 24), "recursion limit exceeded");
  EXPECT_EQ(metin_hatasi<std::vector<Ornek>>("[" + nesne(126) + "]").substr(0, 24), "recursion limit exceeded");
}

TEST(JsonKayit, EtiketliKayit) {
  struct Durum {
    const char* metin;
    const char* hata;  // null: reads
  };
  const Durum durumlar[] = {
      {R"({"kullanici":"k","yontem":"ajan"})", nullptr},
      {R"(["ajan","k"])", nullptr},
      {R"(["yardimci"])", nullptr},
      {R"({"yontem":"yardimci","kullanici":"dropped"})", nullptr},
      {R"(["yardimci","held","ignored"])", nullptr},
      {R"({"yontem":"anahtar","kullanici":"k","ozel":"o"})", nullptr},
      {R"({"kullanici":"k"})", "missing field `yontem`"},
      {R"([])", "missing field `yontem`"},
      {R"({"yontem":"AJAN"})", "unknown variant `AJAN`, expected one of `anahtar`, `ajan`, `yardimci`"},
      {R"({"yontem":1})", "invalid type: integer `1`, expected variant identifier"},
      {R"([1])", "invalid type: integer `1`, expected variant identifier"},
      {R"("yardimci")", "invalid type: string \"yardimci\", expected internally tagged enum Yontem"},
      {R"(null)", "invalid type: null, expected internally tagged enum Yontem"},
      {R"({"yontem":"ajan"})", "missing field `kullanici`"},
      {R"({"yontem":"anahtar","ozel":"o"})", "missing field `kullanici`"},
      {R"({"yontem":"anahtar","kullanici":"k"})", "missing field `ozel`"},
      {R"({"yontem":"ajan","kullanici":5})", "invalid type: integer `5`, expected a string"},
      {R"(["ajan"])", "invalid length 0, expected struct variant Yontem::Ajan with 1 element"},
      {R"(["anahtar","k"])", "invalid length 1, expected struct variant Yontem::Anahtar with 3 elements"},
      {R"(["ajan","k","fazla"])", "invalid length 2, expected fewer elements in array"},
  };
  for (const auto& d : durumlar) {
    const auto metinden = json_metinden_oku<Yontem>(d.metin);
    const auto degerden = json_degerden_oku<Yontem>(Json::parse(d.metin));
    if (!d.hata) {
      ASSERT_TRUE(metinden) << d.metin << ": " << metinden.error();
      ASSERT_TRUE(degerden) << d.metin << ": " << degerden.error();
      EXPECT_EQ(*metinden, *degerden);
      continue;
    }
    ASSERT_FALSE(metinden) << d.metin;
    EXPECT_EQ(metinden.error().substr(0, metinden.error().find(" at line ")), d.hata) << d.metin;
    ASSERT_FALSE(degerden) << d.metin;
    EXPECT_EQ(degerden.error(), d.hata) << d.metin;
  }
  // Only text can repeat a name: the tag, and a member of the alternative held twice.
  EXPECT_EQ(metin_hatasi<Yontem>(R"({"yontem":"ajan","yontem":"ajan"})"), "duplicate field `yontem` at line 1 column 26");
  EXPECT_EQ(metin_hatasi<Yontem>(R"({"yontem":"ajan","kullanici":"a","kullanici":"b"})").substr(0, 27),
            "duplicate field `kullanici`");

  // The tag is written first whatever its place in the text; the value writer sorts.
  const auto y = json_metinden_oku<Yontem>(R"({"ozel":"o","kullanici":"k","yontem":"anahtar"})").value();
  EXPECT_EQ(json_metni(y), R"({"yontem":"anahtar","kullanici":"k","ozel":"o","genel":null})");
  EXPECT_EQ(json_deger_govdesi(json_degere(y)), R"({"genel":null,"kullanici":"k","ozel":"o","yontem":"anahtar"})");
  EXPECT_EQ(json_metni(Yontem{Yardimci{}}), R"({"yontem":"yardimci"})");
  EXPECT_EQ(json_guzel_metni(Yontem{Ajan{"k"}}), "{\n  \"yontem\": \"ajan\",\n  \"kullanici\": \"k\"\n}");
}

TEST(JsonKayit, IzinliEtiketListesi) {
  const std::string_view bir[] = {"a"}, iki[] = {"a", "b"}, uc[] = {"a", "b", "c"};
  EXPECT_EQ(json_bilinmeyen_secenek("x", bir), "unknown variant `x`, expected `a`");
  EXPECT_EQ(json_bilinmeyen_secenek("x", iki), "unknown variant `x`, expected `a` or `b`");
  EXPECT_EQ(json_bilinmeyen_secenek("x", uc), "unknown variant `x`, expected one of `a`, `b`, `c`");
}

TEST(JsonKayit, IcIceKayitlarVeListeler) {
  auto p = json_metinden_oku<Proje>(R"({"ad":"p","ogeler":[{"kullanici":"a"},["b"]],"ornek":["x",1]})");
  ASSERT_TRUE(p) << p.error();
  EXPECT_TRUE(std::holds_alternative<Yardimci>(p->auth));
  ASSERT_EQ(p->ogeler.size(), 2u);
  EXPECT_EQ(p->ogeler[1].kullanici, "b");
  EXPECT_EQ(p->ornek->surum, 1u);
  // The first bad element of a nested list fails the whole record.
  EXPECT_EQ(metin_hatasi<Proje>(R"({"ad":"p","ogeler":[{"kullanici":"a"},"b"]})"),
            "invalid type: string \"b\", expected struct Ajan at line 1 column 41");
  EXPECT_EQ(deger_hatasi<Proje>(R"({"ad":"p","auth":null})"), "invalid type: null, expected internally tagged enum Yontem");
}

TEST(JsonKayit, DiziOlarakYazilanKayit) {
  const std::vector<Uclu> liste = {{"x", "hata", -1}};
  EXPECT_EQ(json_metni(liste), R"([["x","hata",-1]])");
  EXPECT_EQ(json_degere(liste[0]), Json::parse(R"(["x","hata",-1])"));
  EXPECT_EQ(json_metinden_oku<std::vector<Uclu>>(json_metni(liste)).value(), liste);
}

// ---------------------------------------------------------------------------------------------
// Round trip: whatever the writers write, the readers read back to an equal value.

class Uretici {
 public:
  explicit Uretici(std::uint32_t tohum) : r_(tohum) {}

  std::uint64_t sayi(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(r_); }

  std::string metin() {
    static const std::vector<std::string> parcalar = {
        "a", "Z", " ", "\"", "\\", "/", "\b", "\f", "\n", "\r", "\t", std::string(1, '\0'), "\x01", "\x1F",
        "\x7F", "\xC3\xA9", "\xC2\x85", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\\u0041",
        "abcdefghijklmnop", "1e400", "null"};
    std::string m;
    const auto n = sayi(12);
    for (std::uint64_t i = 0; i < n; ++i) m += parcalar[sayi(parcalar.size())];
    return m;
  }

  double kayan() {
    switch (sayi(4)) {
      case 0: {
        // Any finite bit pattern: subnormals, huge, tiny, negative zero.
        for (;;) {
          const double d = std::bit_cast<double>(static_cast<std::uint64_t>(r_()) << 32 | r_());
          if (std::isfinite(d)) return d;
        }
      }
      case 1: return static_cast<double>(static_cast<std::int64_t>(sayi(2000001)) - 1000000) / 8;
      case 2: return std::pow(10.0, static_cast<double>(sayi(40)) - 20);
      default: return sayi(2) ? -0.0 : 1e16;
    }
  }

  Json deger(int derinlik) {
    switch (sayi(derinlik > 0 ? 9 : 7)) {
      case 0: return nullptr;
      case 1: return sayi(2) == 1;
      case 2: return sayi(2) ? std::numeric_limits<std::uint64_t>::max() - sayi(3) : sayi(1000);
      case 3: return -1 - static_cast<std::int64_t>(sayi(std::numeric_limits<std::int64_t>::max()));
      case 4: return kayan();
      case 5:
      case 6: return metin();
      case 7: {
        Json d = Json::array();
        for (auto n = sayi(4); n > 0; --n) d.push_back(deger(derinlik - 1));
        return d;
      }
      default: {
        Json d = Json::object();
        for (auto n = sayi(4); n > 0; --n) d[metin()] = deger(derinlik - 1);
        return d;
      }
    }
  }

  Ornek ornek() {
    Ornek o;
    o.ad = metin();
    o.port = static_cast<std::uint16_t>(sayi(65536));
    o.acik = sayi(2);
    if (sayi(2)) o.not_ = metin();
    for (auto n = sayi(3); n > 0; --n) o.etiketler.push_back(metin());
    if (sayi(2)) {
      o.basliklar.emplace();
      for (auto n = sayi(3); n > 0; --n) (*o.basliklar)[metin()] = metin();
    }
    o.ek = deger(3);
    o.oran = kayan();
    o.sayi = static_cast<std::int64_t>(r_()) << 32 | r_();
    if (sayi(2)) o.bekleyen = metin();
    o.surum = static_cast<std::uint32_t>(r_());
    return o;
  }

  Proje proje() {
    Proje p;
    p.ad = metin();
    switch (sayi(3)) {
      case 0: p.auth = Anahtar{metin(), metin(), sayi(2) ? std::optional<std::string>(metin()) : std::nullopt}; break;
      case 1: p.auth = Ajan{metin()}; break;
      default: p.auth = Yardimci{};
    }
    for (auto n = sayi(3); n > 0; --n) p.ogeler.push_back(Ajan{metin()});
    if (sayi(2)) p.ornek = ornek();
    return p;
  }

 private:
  std::mt19937 r_;
};

TEST(JsonKayit, YazilaniOkurGidisDonus) {
  Uretici u(20240611);
  for (int i = 0; i < 400; ++i) {
    const std::vector<Proje> liste = {u.proje(), u.proje()};
    const auto sikisik = json_metni(liste);
    const auto geri = json_metinden_oku<std::vector<Proje>>(sikisik);
    ASSERT_TRUE(geri) << geri.error() << "\n" << sikisik;
    EXPECT_EQ(*geri, liste) << sikisik;

    const auto guzel = json_guzel_metni(liste);
    const auto guzelden = json_metinden_oku<std::vector<Proje>>(guzel);
    ASSERT_TRUE(guzelden) << guzelden.error() << "\n" << guzel;
    EXPECT_EQ(*guzelden, liste);

    const auto degerden = json_degerden_oku<std::vector<Proje>>(json_degere(liste));
    ASSERT_TRUE(degerden) << degerden.error();
    EXPECT_EQ(*degerden, liste);

    // A free value: written, read back, the same value and the same text again.
    const Json d = u.deger(4);
    std::string yazi;
    json_deger_yaz(yazi, d);
    const auto okunan = json_deger_oku(yazi);
    ASSERT_TRUE(okunan) << okunan.error() << "\n" << yazi;
    EXPECT_EQ(*okunan, d) << yazi;
    std::string yine;
    json_deger_yaz(yine, *okunan);
    EXPECT_EQ(yine, yazi);
    std::string guzel_deger;
    JsonGuzelYazici y(guzel_deger);
    json_guzel_deger_yaz(y, d);
    EXPECT_EQ(json_deger_oku(guzel_deger).value(), d);
  }
}

}  // namespace
