/*
 * Checks a JSON reader from the outside: the exact error text and position for bad input, and the
 * value, number class and string bytes for good input. The error tests go through one helper that
 * turns a read into its message, so a table row is just a text and the message expected for it.
 * Other tests look at the value itself, or write it back to text to compare member order. The last
 * two check the wording used for a found value and the functions that take an optional string,
 * value or integer out of one. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"

using namespace tessaravondel_lib;

namespace {

// Gives "(read)" when the text is accepted, so a case that should fail but doesn't shows up as a
// plain mismatch instead of asking a successful result for its error.
std::string hatasi(std::string_view metin) {
  auto s = json_deger_oku(metin);
  return s ? "(read)" : s.error();
}

// Every syntax error, each at a known place. Columns count bytes within the line up to and
// including the byte at which reading stopped; at the end of the text, the whole line.
TEST(JsonOku, SozdizimiHatalariVeKonumlari) {
  // Both fields are built from C literals, which end at the first NUL, so a case with a raw zero
  // byte would need an explicit length.
  struct Durum {
    std::string metin, hata;
  };
  // Which byte counts as the stopping one depends on the error. In "[01]" it is the digit after
  // the zero, column 3, but "1e400" is reported at its own last digit, column 5. A bad UTF-8
  // sequence is reported at the byte that breaks it: C3 28 after the quote gives column 3, while
  // C0 can't start a sequence and gives column 2. A raw control byte is not counted itself: in
  // "a\x01 after a quote the control byte is the third, yet the column is 2.
  const std::vector<Durum> durumlar = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n\t ", "EOF while parsing a value at line 2 column 2"},
      {"[1,\n 2", "EOF while parsing a list at line 2 column 2"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"[\"abc", "EOF while parsing a string at line 1 column 5"},
      {"\"ab\\", "EOF while parsing a string at line 1 column 4"},
      {"[1,\n", "EOF while parsing a value at line 2 column 0"},
      {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"{\n\"a\" 1}", "expected `:` at line 2 column 5"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"\n  trux", "expected ident at line 2 column 6"},
      {"[nulL]", "expected ident at line 1 column 5"},
      {"[1,\n  +1]", "expected value at line 2 column 3"},
      {"True", "expected value at line 1 column 1"},
      {"NaN", "expected value at line 1 column 1"},
      {"'a'", "expected value at line 1 column 1"},
      {"[1] // c", "trailing characters at line 1 column 5"},
      {"\xEF\xBB\xBF[]", "expected value at line 1 column 1"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"[01]", "invalid number at line 1 column 3"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"[1e]", "invalid number at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 5"},
      {"[\n-1.5e309]", "number out of range at line 2 column 8"},
      {"\"\\uDC00\"", "invalid unicode code point at line 1 column 7"},
      {"\"\xC3\x28\"", "invalid unicode code point at line 1 column 3"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 3"},  // a surrogate in UTF-8
      {"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},      // overlong
      {"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 3"},  // above U+10FFFF
      {"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xE2\x82", "EOF while parsing a string at line 1 column 3"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\":1,2:3}", "key must be a string at line 1 column 8"},
      {"\"\\uD800x\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\uD800\\n\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,\n}", "trailing comma at line 2 column 1"},
      {"[\r\n1,]", "trailing comma at line 2 column 3"},
      {"[1] [", "trailing characters at line 1 column 5"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"\"\\u12\"", "unexpected end of hex escape at line 1 column 6"},
      {"\"\\u12G4\"", "unexpected end of hex escape at line 1 column 6"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(hatasi(d.metin), d.hata) << "text: " << d.metin;
}

TEST(JsonOku, IcIceSiniri) {
  // Writes n opening characters and then n closing ones, so ic_ice(3, '[', ']') is "[[[]]]",
  // nested n deep.
  auto ic_ice = [](int n, char ac, char kapa) { return std::string(n, ac) + std::string(n, kapa); };
  EXPECT_TRUE(json_deger_oku(ic_ice(127, '[', ']')));
  // Column 128 is the 128th opening bracket: the limit is met on entering the level, before a
  // closing bracket is read.
  EXPECT_EQ(hatasi(ic_ice(128, '[', ']')), "recursion limit exceeded at line 1 column 128");

  std::string nesneler;
  // Even steps open an object and odd ones an array, so both kinds must count towards the same
  // limit. Step 126 is even, which makes the innermost level an object whose member is the 1.
  for (int i = 0; i < 127; ++i) nesneler += i % 2 ? "[" : "{\"a\":";
  nesneler += "1";
  // Runs backwards so that each closing character matches the opening one made with the same i.
  for (int i = 126; i >= 0; --i) nesneler += i % 2 ? "]" : "}";
  EXPECT_TRUE(json_deger_oku(nesneler));
  // One more array makes 128 levels. The first 24 characters are just the message, which leaves
  // the position out of the comparison.
  EXPECT_EQ(hatasi("[" + nesneler + "]").substr(0, 24), "recursion limit exceeded");

  // Levels are counted at any time, not summed: many siblings at level 127 are fine.
  std::string kardesler = std::string(126, '[') + "[],[],[]" + std::string(126, ']');
  // The deepest point is 126 + 1 = 127 levels. A counter that was not lowered on closing a bracket
  // would reach 129 here and refuse the text.
  EXPECT_TRUE(json_deger_oku(kardesler));
}

// The class follows from the spelling first and the range second. A dot or an exponent makes a
// float even for a whole number such as 5.0 or 1e2; a plain integer is unsigned if it fits 64
// bits, signed if it is negative and fits, and a float beyond that.
TEST(JsonOku, SayiSiniflari) {
  enum Sinif { U, I, F };
  struct Durum {
    const char* metin;
    Sinif sinif;
    // A double can't tell the neighbours at the limits apart: 18446744073709551615 and
    // 18446744073709551616 both round to 2^64. For those rows the class is the real check.
    double deger;
  };
  const Durum durumlar[] = {
      {"0", U, 0},
      {"18446744073709551615", U, 18446744073709551615.0},
      {"18446744073709551616", F, 18446744073709551616.0},
      {"-1", I, -1},
      {"-9223372036854775808", I, -9223372036854775808.0},
      {"-9223372036854775809", F, -9223372036854775809.0},
      {"5.0", F, 5},
      {"1e2", F, 100},
      {"1E-2", F, 0.01},
      {"-0.0", F, -0.0},
      {"1e-400", F, 0.0},
      {"123456789012345678901234567890", F, 123456789012345678901234567890.0},
  };
  for (const auto& d : durumlar) {
    auto j = json_deger_oku(d.metin);
    ASSERT_TRUE(j) << d.metin;
    EXPECT_EQ(j->is_number_unsigned(), d.sinif == U) << d.metin;
    // is_number_integer is also true for unsigned values in nlohmann's type, so they have to be
    // excluded to leave the signed class.
    EXPECT_EQ(j->is_number_integer() && !j->is_number_unsigned(), d.sinif == I) << d.metin;
    EXPECT_EQ(j->is_number_float(), d.sinif == F) << d.metin;
    EXPECT_EQ(j->get<double>(), d.deger) << d.metin;
    // nlohmann's own parser sorts these texts into the same classes.
    const Json n = Json::parse(d.metin);
    EXPECT_EQ(n.type(), j->type()) << d.metin;
  }
  // Read back as integers, because the comparison as doubles above would miss an error in the last
  // digits.
  EXPECT_EQ(json_deger_oku("18446744073709551615")->get<std::uint64_t>(), UINT64_MAX);
  EXPECT_EQ(json_deger_oku("-9223372036854775808")->get<std::int64_t>(), INT64_MIN);
  // -0.0 == 0.0 holds, so the table's comparison passes with either sign; only the sign bit shows
  // that the minus was kept.
  EXPECT_TRUE(std::signbit(json_deger_oku("-0.0")->get<double>()));
  // Zero with a minus sign is not negative, so the rule holds it as the unsigned 0 (nlohmann's
  // parser would make it signed).
  EXPECT_TRUE(json_deger_oku("-0")->is_number_unsigned());
}

TEST(JsonOku, DizelerCozulur) {
  auto j = json_deger_oku(R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\u0000 é")");
  ASSERT_TRUE(j);
  // The length is needed because of the embedded NUL: 8 simple escapes + 2 + 4 + 1 + a space + 2 =
  // 18 bytes.
  EXPECT_EQ(j->get<std::string>(), std::string("\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80\0 \xC3\xA9", 18));
  // Every UTF-8 length, and a string long enough for the eight-byte scan.
  const std::string uzun = "aaaaaaaaaaaaaaaa\xC2\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBFzzzzzzzzzzzzzzzzz";
  EXPECT_EQ(json_deger_oku("\"" + uzun + "\"")->get<std::string>(), uzun);
}

// Non-ASCII text is checked a block of eight bytes at a time: a sequence may start anywhere in
// a block and reach past it, and an irregular one is reported where the byte-wise check would,
// wherever it stands. Each case is read after prefixes of every length up to three blocks,
// made of ASCII and two-byte letters so both kinds of block come before it.
TEST(JsonOku, Utf8BloklarindaKonumlar) {
  const std::string harfler[] = {"a", "\xC4\xB1", "\xC5\x9F", "Z", "\xC3\xBC"};  // a ı ş Z ü
  // Returns exactly the number of bytes asked for, since the expected columns below add it to a
  // fixed offset. Where a two-byte letter would not fit, "b" fills the gap: for 4 bytes, "a" and
  // "ı" make 3, "ş" would make 5, so "b" ends it.
  const auto onek = [&](std::size_t bayt) {
    std::string s;
    for (std::size_t i = 0; s.size() < bayt; ++i) {
      const std::string& h = harfler[i % 5];
      s += s.size() + h.size() <= bayt ? h : "b";
    }
    return s;
  };
  // Includes the edges of the allowed ranges: E0 A0 80 is U+0800, the lowest three-byte code
  // point, ED 9F BF is U+D7FF, the last before the surrogates, and F4 8F BF BF is U+10FFFF. The
  // last entry is 24 bytes of two-byte letters, three blocks without any ASCII.
  const std::vector<std::string> gecerliler = {
      "\xC2\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF",
      "\xC3\xA7\xC4\x9F\xC4\xB1\xC3\xB6\xC5\x9F\xC3\xBC\xC3\x87\xC4\x9E\xC4\xB0\xC3\x96\xC5\x9E\xC3\x9C",
  };
  struct Gecersiz {
    std::string dizi;
    std::size_t kolon;  // the column with the sequence right after the opening quote
  };
  const std::vector<Gecersiz> gecersizler = {
      {"\xC3\x28", 3},         {"\xED\xA0\x80", 3},     {"\xC0\xAF", 2},      {"\xF4\x90\x80\x80", 3},
      {"\xFF", 2},             {"\xE0\x9F\xBF", 3},     {"\xF0\x8F\xBF\xBF", 3}, {"\xE2\x82", 4},
      {"\x80", 2},             {"\xF0\x9F\x98\x28", 5},
  };
  for (std::size_t n = 0; n <= 24; ++n) {
    const std::string on = onek(n);
    for (const auto& g : gecerliler) {
      // The sequence is followed by the closing quote, by plain ASCII or by an escape, so leaving
      // the non-ASCII path is tried in each of these ways.
      for (const std::string& arka : {std::string(), std::string("tail after it"), std::string("\\\"q")}) {
        const std::string metin = on + g + arka;
        auto j = json_deger_oku("\"" + metin + "\"");
        ASSERT_TRUE(j) << n << ": " << j.error();
        // The escaped quote loses its backslash on reading, so this tail comes back one byte
        // shorter.
        const std::string beklenen = arka == "\\\"q" ? on + g + "\"q" : metin;
        EXPECT_EQ(j->get<std::string>(), beklenen) << "prefix " << n;
      }
    }
    for (const auto& g : gecersizler) {
      // The filler puts more than a block of text after the sequence. It also makes the cut-off E2
      // 82 run into a "z", a wrong byte at column 4, rather than into the end of the text, which
      // is a different error.
      const std::string metin = "\"" + on + g.dizi + "zzzzzzzzzzzz\"";
      EXPECT_EQ(hatasi(metin), "invalid unicode code point at line 1 column " + std::to_string(g.kolon + n))
          << "prefix " << n << ", sequence of " << g.dizi.size();
    }
    // A quote, a backslash or a control byte in a block that also holds non-ASCII bytes.
    EXPECT_EQ(hatasi("\"" + on + "\xC3\xBC\x01zzzzzzzzz\""),
              "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " + std::to_string(n + 3));
    // Here the closing quote and the next element can share a block with the non-ASCII letter; the
    // string must end at its own quote and not take in what follows.
    auto kisa = json_deger_oku("[\"" + on + "\xC3\xBC\",\"x\"]");
    ASSERT_TRUE(kisa) << kisa.error();
    EXPECT_EQ((*kisa)[0].get<std::string>(), on + "\xC3\xBC");
  }
}

TEST(JsonOku, NesneAdSirasiVeTekrar) {
  auto j = json_deger_oku(R"({"b":1,"a":{"x":1,"x":[true]},"b":"son"})");
  ASSERT_TRUE(j);
  // Members come out sorted by name, and the later of two equal names replaces the earlier one at
  // each depth, even with a value of another type: the inner x goes from 1 to [true].
  EXPECT_EQ(json_deger_govdesi(*j), R"({"a":{"x":[true]},"b":"son"})");
}

TEST(JsonOku, BulunanMetinleri) {
  // The length of 17 keeps the bytes after the NUL. Control characters without a short escape are
  // written as hex without leading zeros, including U+0085, which takes two bytes in UTF-8, while
  // é and the slash stay as they are.
  EXPECT_EQ(json_bulunan_dize(std::string("a\"b\\c\n\r\t\0\x01\x1F\x7F\xC2\x85\xC3\xA9/", 17)),
            "string \"a\\\"b\\\\c\\n\\r\\t\\0\\u{1}\\u{1f}\\u{7f}\\u{85}\xC3\xA9/\"");
  EXPECT_EQ(json_bulunan(Json(nullptr)), "null");
  EXPECT_EQ(json_bulunan(Json(true)), "boolean `true`");
  EXPECT_EQ(json_bulunan(Json(-5)), "integer `-5`");
  EXPECT_EQ(json_bulunan(Json(5u)), "integer `5`");
  // The ".0" stays in the text so that a float is told apart from the integer above it.
  EXPECT_EQ(json_bulunan(Json(5.0)), "floating point `5.0`");
  EXPECT_EQ(json_bulunan(Json(1e20)), "floating point `1e+20`");
  EXPECT_EQ(json_bulunan(Json::array()), "sequence");
  EXPECT_EQ(json_bulunan(Json::object()), "map");
}

TEST(JsonOku, ParcaAlicilari) {
  // Null is a success that holds nothing, not an error: value() opens the result and the optional
  // inside it is empty.
  EXPECT_EQ(json_secimli_dize_al(Json(nullptr)).value(), std::nullopt);
  EXPECT_EQ(json_secimli_dize_al(Json("x")).value(), "x");
  EXPECT_EQ(json_secimli_dize_al(Json(3)).error(), "invalid type: integer `3`, expected a string");

  EXPECT_EQ(json_secimli_deger_al(Json(nullptr)), std::nullopt);
  EXPECT_EQ(json_secimli_deger_al(Json::array({1})), Json::array({1}));

  EXPECT_EQ(json_secimli_tamsayi_al(Json(nullptr)).value(), std::nullopt);
  EXPECT_EQ(json_secimli_tamsayi_al(Json(-3)).value(), -3);
  // One above the largest i64. The type is right and only the range is wrong, hence "invalid
  // value"; 12.0 is refused as "invalid type" although it is whole.
  EXPECT_EQ(json_secimli_tamsayi_al(Json(9223372036854775808u)).error(),
            "invalid value: integer `9223372036854775808`, expected i64");
  EXPECT_EQ(json_secimli_tamsayi_al(Json(12.0)).error(), "invalid type: floating point `12.0`, expected i64");
  EXPECT_EQ(json_secimli_tamsayi_al(Json("12")).error(), "invalid type: string \"12\", expected i64");

  const std::vector<Json> ogeler = {Json(1), Json::object({{"a", nullptr}})};
  // The elements must come back equal and in order, with the null member of the object still
  // there.
  EXPECT_EQ(json_deger_listesi_oku(ogeler), ogeler);
}

}  // namespace
