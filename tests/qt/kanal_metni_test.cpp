// The reply text the channel carries: ASCII only, and the same value as the text it came from.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QString>

#include <string>

#include "cerceve/qt/kanal_metni.hpp"

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::cerceve::qt::kanal_metni;

bool ascii_mi(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

TEST(KanalMetni, AsciiDisiKacisOlurDegerAyniKalir) {
  struct Durum {
    const char* ad;
    std::string json;
    QString beklenen;
  };
  const Durum durumlar[] = {
      {"ASCII only, escapes kept", R"({"a":["x\"y\\z\n",1.5e3,null,true]})", R"({"a":["x\"y\\z\n",1.5e3,null,true]})"},
      {"two bytes", R"(["satır 1"])", R"(["sat\u0131r 1"])"},
      {"Latin-1 too", "[\"\xC3\xA9\"]", R"(["\u00e9"])"},
      {"three bytes", "[\"\xE2\x82\xAC\"]", R"(["\u20ac"])"},
      {"last of the BMP", "[\"\xEF\xBF\xBF\"]", R"(["\uffff"])"},
      {"past the BMP: a surrogate pair", "[\"\xF0\x9F\x98\x80\"]", R"(["\ud83d\ude00"])"},
      {"last code point", "[\"\xF4\x8F\xBF\xBF\"]", R"(["\udbff\udfff"])"},
      {"beside an escape", "[\"\\\"\xC5\x9F\\\\\"]", R"(["\"\u015f\\"])"},
      {"member names too", "{\"ad\xC4\xB1\":\"\"}", R"({"ad\u0131":""})"},
      {"empty", "", ""},
  };
  for (const auto& d : durumlar) {
    const QString k = kanal_metni(d.json);
    EXPECT_EQ(k, d.beklenen) << d.ad;
    EXPECT_TRUE(ascii_mi(k)) << d.ad;
    if (d.json.empty()) continue;
    const QByteArray asil = QByteArray::fromStdString(d.json);
    EXPECT_EQ(QJsonDocument::fromJson(k.toUtf8()), QJsonDocument::fromJson(asil)) << d.ad;
    EXPECT_FALSE(QJsonDocument::fromJson(asil).isNull()) << d.ad;
  }
}

// Bytes that are not UTF-8 are not escaped as if they were: the text comes as the plain
// conversion makes it, each bad sequence replaced.
TEST(KanalMetni, GecersizUtf8DuzDonusumleGelir) {
  const std::string durumlar[] = {
      "[\"\xC4\"]",              // cut short
      "[\"\xC0\xAF\"]",          // overlong
      "[\"\xED\xA0\x80\"]",      // a surrogate
      "[\"\xF4\x90\x80\x80\"]",  // past U+10FFFF
      "[\"\x80\"]",              // a lone continuation byte
      "[\"\xC4\xB1\xFF\"]",      // a good letter, then a bad byte
  };
  for (const auto& json : durumlar) {
    EXPECT_EQ(kanal_metni(json), QString::fromUtf8(json.data(), static_cast<qsizetype>(json.size()))) << json;
  }
}

}  // namespace
}  // namespace tessaravondel_test
