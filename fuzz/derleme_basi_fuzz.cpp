// The compile header reader on arbitrary text and on headers built from the input:
// - any text: at most the asked number of tokens, no word token with white space in it, and a
//   comment or white space put before the statement changes nothing it reads;
// - a CREATE [OR REPLACE] [EDITIONABLE ...] <type> [IF NOT EXISTS] [owner.]name or ALTER <type>
//   [owner.]name COMPILE [BODY|SPECIFICATION] written with any case, blanks, comments and quoted
//   names, followed by any text after a separator, reads back as the unit it names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gerekli.hpp"
#include "cekirdek/metin.hpp"
#include "derle/derleme_basi.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::derle;

namespace {

struct Okuyucu {
  std::string_view b;
  std::uint8_t u8() {
    if (b.empty()) return 0;
    const auto v = static_cast<std::uint8_t>(b.front());
    b.remove_prefix(1);
    return v;
  }
};

bool esit(const std::optional<DerlemeBasi>& a, const std::optional<DerlemeBasi>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->kip == b->kip && a->tip == b->tip && a->owner == b->owner && a->ad == b->ad && a->tipler == b->tipler;
}

// Between two tokens: blanks, line breaks, comments.
std::string ara(Okuyucu& o) {
  switch (o.u8() % 6) {
    case 0: return " ";
    case 1: return "\n\t";
    case 2: return " /* x; \"y\" */ ";
    case 3: return " -- line\n";
    case 4: return "/**/";
    default: return "\r\n  ";
  }
}

std::string anahtar(Okuyucu& o, std::string_view k) {
  std::string s(k);
  const auto v = o.u8();
  for (std::size_t i = 0; i < s.size(); ++i)
    if (v >> (i % 8) & 1) s[i] = static_cast<char>(s[i] - 'A' + 'a');
  return s;
}

// A name as typed and as the dictionary holds it: plain (upper-cased) or in double quotes (as is).
std::pair<std::string, std::string> ad(Okuyucu& o) {
  static constexpr std::string_view HARFLER = "abcXYZqç";
  static constexpr std::string_view DEVAM = "abz09_$#Q";
  const auto t = o.u8();
  if (t & 1) {
    std::string ic;
    for (std::size_t n = 1 + t % 9; n > 0; --n) {
      const char c = static_cast<char>(o.u8());
      // Anything but the quote itself and NUL (which no name holds).
      ic.push_back(c == '"' || c == 0 ? 'q' : c);
    }
    return {"\"" + ic + "\"", ic};
  }
  std::string yazilan;
  const std::size_t ilk = o.u8() % 7;
  yazilan = ilk == 6 ? std::string("ç") : std::string(1, HARFLER[ilk]);
  for (std::size_t n = t % 12; n > 0; --n) yazilan.push_back(DEVAM[o.u8() % DEVAM.size()]);
  return {yazilan, metin_buyut(yazilan)};
}

void kurulmus_dene(Okuyucu& o) {
  static constexpr std::string_view TIPLER[] = {"PACKAGE", "PACKAGE BODY", "TYPE", "TYPE BODY",
                                                "VIEW", "TRIGGER", "FUNCTION", "PROCEDURE"};
  const bool alter = o.u8() & 1;
  const std::string_view tip = TIPLER[o.u8() % 8];
  std::string sql = ara(o);
  DerlemeBasi b;
  b.kip = alter ? "alter" : "create";
  b.tip = std::string(tip);
  if (alter) {
    // ALTER PACKAGE BODY is not written; a body is compiled by ALTER PACKAGE p COMPILE BODY.
    if (tip.ends_with(" BODY")) b.tip = std::string(tip.substr(0, tip.size() - 5));
    sql += anahtar(o, "ALTER") + ara(o);
  } else {
    sql += anahtar(o, "CREATE") + ara(o);
    if (o.u8() & 1) sql += anahtar(o, "OR") + ara(o) + anahtar(o, "REPLACE") + ara(o);
    static constexpr std::string_view EKLER[] = {"EDITIONABLE", "NONEDITIONABLE", "FORCE", "NOFORCE", "EDITIONING"};
    for (std::size_t n = o.u8() % 3; n > 0; --n) sql += anahtar(o, EKLER[o.u8() % 5]) + ara(o);
  }
  const auto tip_kelimeleri = b.tip == "PACKAGE BODY" ? std::vector<std::string_view>{"PACKAGE", "BODY"}
                              : b.tip == "TYPE BODY"  ? std::vector<std::string_view>{"TYPE", "BODY"}
                                                      : std::vector<std::string_view>{b.tip};
  for (auto k : tip_kelimeleri) sql += anahtar(o, k) + ara(o);
  if (!alter && (o.u8() & 3) == 0) sql += anahtar(o, "IF") + ara(o) + anahtar(o, "NOT") + ara(o) + anahtar(o, "EXISTS") + ara(o);
  if (o.u8() & 1) {
    auto [yazilan, sozluk] = ad(o);
    sql += yazilan + ((o.u8() & 1) ? ara(o) : "") + "." + ((o.u8() & 1) ? ara(o) : "");
    b.owner = sozluk;
  }
  auto [yazilan, sozluk] = ad(o);
  sql += yazilan;
  b.ad = sozluk;
  b.tipler = {b.tip};
  if (alter) {
    sql += ara(o) + anahtar(o, "COMPILE");
    const auto secim = o.u8() % 3;
    if (b.tip == "PACKAGE" || b.tip == "TYPE") {
      if (secim == 1) {
        sql += ara(o) + anahtar(o, "BODY");
        b.tip += " BODY";
        b.tipler = {b.tip};
      } else if (secim == 2) {
        sql += ara(o) + anahtar(o, "SPECIFICATION");
      } else {
        b.tipler.push_back(b.tip + " BODY");
      }
    }
  }
  // Whatever follows begins with something that ends the head: a bracket, a semicolon, AS or IS
  // (after a bare blank the text could go on with ".name" or "BODY", which the head would hold).
  static constexpr std::string_view AYIRICILAR[] = {"(", ";", " AS ", " IS\n", "\n;", " ("};
  sql += AYIRICILAR[o.u8() % 6];
  sql += o.b;
  const auto okunan = derleme_basi(sql);
  gerekli(esit(okunan, b), "a built header does not read back as the unit it names", sql);
}

void serbest_dene(std::string_view sql, std::size_t en_cok) {
  const auto t = belirtecler(sql, en_cok);
  gerekli(t.size() <= en_cok, "more tokens than asked", sql);
  for (const auto& b : t) {
    if (b.tirnakli) continue;
    gerekli(!b.metin.empty(), "an empty unquoted token", sql);
    for (char c : b.metin) gerekli(c != ' ' && c != '\n' && c != '\t' && c != '\r', "white space in a token", sql);
  }
  const auto bas = derleme_basi(sql);
  // Only what comes first: a comment or blanks before the statement are not read.
  gerekli(esit(bas, derleme_basi("/* before */ " + std::string(sql))), "a leading block comment changes the head", sql);
  gerekli(esit(bas, derleme_basi("-- before\n" + std::string(sql))), "a leading line comment changes the head", sql);
  gerekli(esit(bas, derleme_basi(" \n\t" + std::string(sql))), "leading blanks change the head", sql);
  if (bas) {
    gerekli(bas->kip == "create" || bas->kip == "alter", "an unknown kind of statement", sql);
    gerekli(!bas->tipler.empty() && bas->tipler.front() == bas->tip, "the dictionary types start with the type", sql);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  Okuyucu o{std::string_view(reinterpret_cast<const char*>(veri), boyut)};
  const auto kip = o.u8();
  if (kip & 1) kurulmus_dene(o);
  else serbest_dene(o.b, 1 + kip % 32);
  return 0;
}
