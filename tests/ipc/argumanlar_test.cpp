/*
 * Checks how command-argument readers turn one key of an IPC payload into a typed value or a
 * rejection text. A payload literal is parsed by yuk, handed to a reader together with a command
 * name and a key, and the result is flattened by goster into one string that can be compared
 * directly. The oku wrapper gives readers with different result types one signature, so table rows
 * can hold them side by side. The remaining tests call readers directly for byte payloads and
 * records, and check that oversized input is quoted only in part.
 */
#include "ipc/argumanlar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::ipc;

namespace {

// Sample record for the record and record-list readers. It pairs a text field with an unsigned
// one, so a test can provoke a missing field, a wrong type and a negative number.
struct Parca {
  std::string kimlik;
  std::uint64_t boyut = 0;
  bool operator==(const Parca&) const = default;
};
// The type_identity argument carries no data; it only selects the overload for Parca. Field order
// matters: a record sent as an array is filled by position, so ["k",5] gives kimlik "k" and boyut
// 5, and output follows the same order. The name given here is the one rejections show, as in
// "expected struct Parca".
constexpr auto kayit_tanimi(std::type_identity<Parca>) {
  return kayit<Parca>("Parca", alan("kimlik", &Parca::kimlik), alan("boyut", &Parca::boyut));
}

// A reader's outcome as one text: "none", the value's compact JSON, or the rejection text.
template <class T>
std::string goster(const Sonuc<T>& s) {
  if (!s) return s.error();
  // Text values come out in JSON quotes, so an accepted b reads "b" with its quotes and cannot be
  // mistaken for a rejection, which is returned bare.
  return json_metni(*s);
}
// More specialised than the template above, so overload resolution picks it whenever a reader
// returns an optional.
template <class T>
std::string goster(const Sonuc<std::optional<T>>& s) {
  if (!s) return s.error();
  // An absent optional prints none, while a JSON null that was accepted as a value prints null.
  // The table relies on this difference: komut_arg_json turns null into none,
  // komut_arg_zorunlu_json keeps it.
  return *s ? json_metni(**s) : "none";
}

using Okuyucu = std::function<std::string(std::string_view, std::string_view, const Yuk&)>;
// The reader is a template argument, so the lambda needs no capture. F has to name one concrete
// function, which is why template readers are passed with their type, as in
// komut_arg_kayit<Parca>.
template <auto F>
Okuyucu oku() {
  // The reader's return type decides here which goster overload runs; after this point only a
  // string is left.
  return [](std::string_view k, std::string_view a, const Yuk& y) { return goster(F(k, a, y)); };
}

// Unwraps the parse result, so the literal must be valid JSON even when its shape is wrong on
// purpose.
Yuk yuk(std::string_view metin) { return json_deger_oku(metin).value(); }

// Optional readers give none for a missing key and for null, but the name alone does not tell
// which readers are optional: komut_arg_f64 and komut_arg_json_listesi reject null. Keys match by
// exact case, a repeated key takes its last value, and a payload that is an array counts as
// lacking the key. Integer readers refuse 5.0 although it is whole, while the f64 reader takes 3
// and prints 3.0.
TEST(KomutArg, TurlerVeRetMetinleri) {
  struct Durum {
    Okuyucu okuyucu;
    const char* komut;
    const char* anahtar;
    const char* yuk;
    // Compared in full, so a change to the wording of a rejection breaks the row.
    std::string beklenen;
  };
  // Rows are filled by position: reader, command, key, payload, expected text. The i64 rows sit on
  // the limits: -9223372036854775808 is the smallest value and passes, 9223372036854775808 is one
  // above the largest and is refused as an invalid value, not an invalid type.
  const std::vector<Durum> durumlar = {
      // optional size
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", "{}", "none"},
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", R"({"satirSayisi":null})", "none"},
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", R"({"satirSayisi":20})", "20"},
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", R"({"satirSayisi":-1})",
       "invalid args `satirSayisi` for command `log_oku`: invalid value: integer `-1`, expected usize"},
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", R"({"satirSayisi":5.0})",
       "invalid args `satirSayisi` for command `log_oku`: invalid type: floating point `5.0`, expected usize"},
      {oku<komut_arg_usize>(), "log_oku", "satirSayisi", R"({"SatirSayisi":-1})", "none"},
      // required text
      {oku<komut_arg_zorunlu_metin>(), "baglanti_sil", "ad", "{}",
       "invalid args `ad` for command `baglanti_sil`: command baglanti_sil missing required key ad"},
      {oku<komut_arg_zorunlu_metin>(), "baglanti_sil", "ad", R"({"ad":null})",
       "invalid args `ad` for command `baglanti_sil`: invalid type: null, expected a string"},
      {oku<komut_arg_zorunlu_metin>(), "baglanti_sil", "ad", R"({"ad":5})",
       "invalid args `ad` for command `baglanti_sil`: invalid type: integer `5`, expected a string"},
      {oku<komut_arg_zorunlu_metin>(), "baglanti_sil", "ad", R"(["ad"])",
       "invalid args `ad` for command `baglanti_sil`: command baglanti_sil missing required key ad"},
      {oku<komut_arg_zorunlu_metin>(), "baglanti_sil", "ad", R"({"ad":"a","ad":"b"})", R"("b")"},
      // signed 64-bit
      {oku<komut_arg_zorunlu_i64>(), "ws_commit", "ws", R"({"ws":"3"})",
       "invalid args `ws` for command `ws_commit`: invalid type: string \"3\", expected i64"},
      {oku<komut_arg_zorunlu_i64>(), "ws_commit", "ws", R"({"ws":3.0})",
       "invalid args `ws` for command `ws_commit`: invalid type: floating point `3.0`, expected i64"},
      {oku<komut_arg_zorunlu_i64>(), "ws_commit", "ws", R"({"ws":9223372036854775808})",
       "invalid args `ws` for command `ws_commit`: invalid value: integer `9223372036854775808`, expected i64"},
      {oku<komut_arg_zorunlu_i64>(), "ws_commit", "ws", R"({"ws":-9223372036854775808})", "-9223372036854775808"},
      {oku<komut_arg_zorunlu_i64>(), "ws_commit", "ws", R"({"ws":null})",
       "invalid args `ws` for command `ws_commit`: invalid type: null, expected i64"},
      {oku<komut_arg_i64>(), "ws_calistir", "ilk", R"({"ilk":true})",
       "invalid args `ilk` for command `ws_calistir`: invalid type: boolean `true`, expected i64"},
      // unsigned 64-bit
      {oku<komut_arg_u64>(), "izleme_baslat", "aralikSn", R"({"aralikSn":18446744073709551615})",
       "18446744073709551615"},
      {oku<komut_arg_zorunlu_u64>(), "indeks_olustur", "seed", R"({"seed":-1})",
       "invalid args `seed` for command `indeks_olustur`: invalid value: integer `-1`, expected u64"},
      {oku<komut_arg_zorunlu_usize>(), "indeks_olustur", "obje", R"({"obje":null})",
       "invalid args `obje` for command `indeks_olustur`: invalid type: null, expected usize"},
      // free values
      {oku<komut_arg_zorunlu_json>(), "ws_calistir", "degiskenler", R"({"degiskenler":null})", "null"},
      {oku<komut_arg_zorunlu_json>(), "ws_calistir", "degiskenler", R"({})",
       "invalid args `degiskenler` for command `ws_calistir`: command ws_calistir missing required key degiskenler"},
      {oku<komut_arg_json>(), "eklenti_cagri", "params", R"({"params":null})", "none"},
      {oku<komut_arg_json>(), "eklenti_cagri", "params", R"({"params":{"b":1,"a":[]}})", R"({"a":[],"b":1})"},
      {oku<komut_arg_json_listesi>(), "toplu_derle", "objeler", R"({"objeler":[1,{"a":2}]})", R"([1,{"a":2}])"},
      {oku<komut_arg_json_listesi>(), "toplu_derle", "objeler", R"({"objeler":null})",
       "invalid args `objeler` for command `toplu_derle`: invalid type: null, expected a sequence"},
      {oku<komut_arg_json_listesi>(), "toplu_derle", "objeler", R"({"objeler":{}})",
       "invalid args `objeler` for command `toplu_derle`: invalid type: map, expected a sequence"},
      // lists and maps of text
      {oku<komut_arg_metin_listesi>(), "agac_objeler", "favoriler", R"({"favoriler":["a","b"]})", R"(["a","b"])"},
      {oku<komut_arg_metin_listesi>(), "agac_objeler", "favoriler", R"({"favoriler":"a"})",
       "invalid args `favoriler` for command `agac_objeler`: invalid type: string \"a\", expected a sequence"},
      {oku<komut_arg_zorunlu_metin_listesi>(), "git_stage", "yollar", R"({"yollar":["a",1]})",
       "invalid args `yollar` for command `git_stage`: invalid type: integer `1`, expected a string"},
      {oku<komut_arg_zorunlu_metin_listesi>(), "git_stage", "yollar", R"({"yollar":null})",
       "invalid args `yollar` for command `git_stage`: invalid type: null, expected a sequence"},
      {oku<komut_arg_metin_haritasi>(), "eklenti_model_indir", "basliklar", R"({"basliklar":{"b":"2","a":"1"}})",
       R"({"a":"1","b":"2"})"},
      {oku<komut_arg_metin_haritasi>(), "eklenti_model_indir", "basliklar", R"({"basliklar":[]})",
       "invalid args `basliklar` for command `eklenti_model_indir`: invalid type: sequence, expected a map"},
      {oku<komut_arg_zorunlu_metin_haritasi>(), "native_kisayollari_guncelle", "harita", R"({"harita":{"a":null}})",
       "invalid args `harita` for command `native_kisayollari_guncelle`: invalid type: null, expected a string"},
      // booleans and floats
      {oku<komut_arg_bool>(), "ws_calistir", "onayli", R"({"onayli":"true"})",
       "invalid args `onayli` for command `ws_calistir`: invalid type: string \"true\", expected a boolean"},
      {oku<komut_arg_zorunlu_bool>(), "dba_kill", "hemen", R"({"hemen":false})", "false"},
      {oku<komut_arg_f64>(), "olcum_kaydet", "sureMs", R"({"sureMs":3})", "3.0"},
      {oku<komut_arg_f64>(), "olcum_kaydet", "sureMs", R"({"sureMs":-2.5e-7})", "-2.5e-7"},
      {oku<komut_arg_f64>(), "olcum_kaydet", "sureMs", R"({"sureMs":null})",
       "invalid args `sureMs` for command `olcum_kaydet`: invalid type: null, expected f64"},
      // optional text
      {oku<komut_arg_metin>(), "baglanti_kaydet", "eskiAd", R"({"eskiAd":null})", "none"},
      {oku<komut_arg_metin>(), "baglanti_kaydet", "eskiAd", R"({"eskiAd":""})", R"("")"},
      {oku<komut_arg_metin>(), "baglanti_kaydet", "eskiAd", R"({"eskiAd":[]})",
       "invalid args `eskiAd` for command `baglanti_kaydet`: invalid type: sequence, expected a string"},
  };
  // All rows share this one assertion, so the command and payload are streamed to show which row
  // failed. EXPECT lets the later rows still run.
  for (const auto& d : durumlar)
    EXPECT_EQ(d.okuyucu(d.komut, d.anahtar, yuk(d.yuk)), d.beklenen) << d.komut << " " << d.yuk;
}

TEST(KomutArg, BaytYukuHerOkuyucuyuReddeder) {
  // The explicit length is needed because the first byte is zero; without it the string would end
  // there and be empty. A std::string becomes the bytes form of the payload, unlike the parsed
  // JSON that yuk returns.
  const Yuk baytlar = std::string("\x00\x01", 2);
  // One text serves all three calls because it names the command and key but not the wanted type.
  // The optional size reader must reject too, not answer none.
  const std::string beklenen =
      "invalid args `satirSayisi` for command `log_oku`: command log_oku expected a value for key satirSayisi but "
      "the IPC call used a bytes payload";
  EXPECT_EQ(goster(komut_arg_usize("log_oku", "satirSayisi", baytlar)), beklenen);
  EXPECT_EQ(goster(komut_arg_zorunlu_metin("log_oku", "satirSayisi", baytlar)), beklenen);
  EXPECT_EQ(goster(komut_arg_kayit<Parca>("log_oku", "satirSayisi", baytlar)), beklenen);
}

TEST(KomutArg, KayitVeKayitListesi) {
  EXPECT_EQ(goster(komut_arg_kayit<Parca>("c", "p", yuk(R"({"p":["k",5]})"))), R"({"kimlik":"k","boyut":5})");
  EXPECT_EQ(goster(komut_arg_kayit<Parca>("c", "p", yuk(R"({"p":null})"))),
            "invalid args `p` for command `c`: invalid type: null, expected struct Parca");
  // The field that is present is valid, so the rejection comes from the absent kimlik alone.
  EXPECT_EQ(goster(komut_arg_kayit<Parca>("c", "p", yuk(R"({"p":{"boyut":1}})"))),
            "invalid args `p` for command `c`: missing field `kimlik`");

  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar", yuk(R"({"parcalar":[]})"))),
            "[]");
  // Object and positional forms may be mixed within one list; both come back as objects.
  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar",
                                                  yuk(R"({"parcalar":[{"kimlik":"a","boyut":1},["b",2]]})"))),
            R"([{"kimlik":"a","boyut":1},{"kimlik":"b","boyut":2}])");
  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar", yuk(R"({"parcalar":{}})"))),
            "invalid args `parcalar` for command `hata_raporu_kaydet`: invalid type: map, expected a sequence");
  // Null is not taken as an empty list; only [] is.
  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar", yuk(R"({"parcalar":null})"))),
            "invalid args `parcalar` for command `hata_raporu_kaydet`: invalid type: null, expected a sequence");
  // One bad element rejects the whole list, even after a good one. The text names the argument but
  // not the element's position.
  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar",
                                                  yuk(R"({"parcalar":[["a",1],"x"]})"))),
            "invalid args `parcalar` for command `hata_raporu_kaydet`: invalid type: string \"x\", expected struct "
            "Parca");
  EXPECT_EQ(goster(komut_arg_kayit_listesi<Parca>("hata_raporu_kaydet", "parcalar",
                                                  yuk(R"({"parcalar":[{"kimlik":"a","boyut":-1}]})"))),
            "invalid args `parcalar` for command `hata_raporu_kaydet`: invalid value: integer `-1`, expected u64");
}

TEST(KomutArg, UzunGirdiKisaAlintilanir) {
  // A page can send megabytes where a name is expected; the rejection quotes the start of it and
  // keeps the reader's closing words, never the whole input.
  const std::string buyuk(8 << 20, 'x');
  // At 302 bytes this is expected to be shortened, while the 150-character string at the end of
  // the test is quoted whole, so the limit lies between the two.
  const std::string cok_baytli = "ğ" + std::string(300, 'y');  // a two-byte character at the cut
  struct Durum {
    Okuyucu okuyucu;
    // Owns its text, unlike the literals of the first table: dump returns a temporary, and a plain
    // pointer into it would dangle.
    std::string yuk;
    std::string son;  // how the text must end
  };
  // In the record row both fields are wrong. The expected ending is the one for boyut; a complaint
  // about kimlik would end in "expected a string".
  const std::vector<Durum> durumlar = {
      {oku<komut_arg_zorunlu_bool>(), Json{{"a", buyuk}}.dump(), "\", expected a boolean"},
      {oku<komut_arg_usize>(), Json{{"a", buyuk}}.dump(), "\", expected usize"},
      {oku<komut_arg_kayit<Parca>>(), Json{{"a", {{"kimlik", 5}, {"boyut", buyuk}}}}.dump(), "\", expected u64"},
      {oku<komut_arg_metin_listesi>(), Json{{"a", buyuk}}.dump(), "\", expected a sequence"},
      {oku<komut_arg_kayit_listesi<Parca>>(), Json{{"a", Json::array({buyuk})}}.dump(), ", expected struct Parca"},
      {oku<komut_arg_zorunlu_bool>(), Json{{"a", cok_baytli}}.dump(), "\", expected a boolean"},
  };
  for (const auto& d : durumlar) {
    const std::string t = d.okuyucu("komut", "a", yuk(d.yuk));
    // Trims the trace as well, so a failed shortening does not flood the log with megabytes.
    SCOPED_TRACE(t.substr(0, 120));
    // Stops after "invalid " so that both invalid type and invalid value would match.
    EXPECT_TRUE(t.starts_with("invalid args `a` for command `komut`: invalid ")) << "the reader's words come first";
    // The min keeps the subtraction from wrapping below zero: a 50-byte text is printed from
    // offset 0, a 400-byte one from offset 320.
    EXPECT_TRUE(t.ends_with(d.son)) << "and its last words stay: " << t.substr(t.size() - std::min<std::size_t>(t.size(), 80));
    EXPECT_LT(t.size(), 600u);
    EXPECT_NE(t.find("…"), std::string::npos) << "the cut is shown";
    EXPECT_TRUE(json_deger_oku(Json(t).dump())) << "still valid UTF-8";
  }
  // Short inputs are quoted whole, as before.
  EXPECT_EQ(oku<komut_arg_zorunlu_bool>()("k", "a", yuk(Json{{"a", std::string(150, 'z')}}.dump())),
            "invalid args `a` for command `k`: invalid type: string \"" + std::string(150, 'z') +
                "\", expected a boolean");
}

}  // namespace
