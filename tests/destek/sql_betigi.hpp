#pragma once
// A script read as SQL*Plus reads one: what it runs, in order. Between statements a line is a
// comment ("--", "REM", "/* */"), a command of its own (HOST, @, START, SET, ...: anything SQL*Plus
// takes at the start of a line), or the start of a statement. A PL/SQL unit runs to a line holding
// only "/"; an SQL statement to a ";" at the end of a line, a "/" line or a blank line, quotes,
// quoted identifiers and comments taken into account; one left open at the end is still listed.
// The tests hold what a writer made to the statements it meant: nothing else runs, and each
// statement's names are the ones it was given.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_test {

struct BetikOgesi {
  enum Tur { Sql, Plsql, Komut } tur;
  std::string metin;
  bool operator==(const BetikOgesi&) const = default;
};

inline std::string betik_buyuk(std::string_view s) {
  std::string c(s);
  for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return c;
}

// The line's first word, upper-cased ("@" and "!" are words of their own).
inline std::string betik_ilk_sozcuk(std::string_view satir) {
  const auto bas = satir.find_first_not_of(" \t");
  if (bas == std::string_view::npos) return {};
  if (satir[bas] == '@' || satir[bas] == '!') return satir.substr(bas, 2) == "@@" ? "@@" : std::string(1, satir[bas]);
  auto son = bas;
  while (son < satir.size() && (std::isalnum(static_cast<unsigned char>(satir[son])) || satir[son] == '_')) ++son;
  return betik_buyuk(satir.substr(bas, son - bas));
}

inline bool sqlplus_komutu_mu(const std::string& s) {
  static const char* const K[] = {
      "@",       "@@",     "!",      "ACC",    "ACCEPT",  "APPEND", "ARCHIVE", "ATTRIBUTE", "BREAK",  "BTITLE",
      "CHANGE",  "CLEAR",  "COL",    "COLUMN", "COMPUTE", "CONN",   "CONNECT", "COPY",      "DEF",    "DEFINE",
      "DEL",     "DESC",   "DESCRIBE", "DISC", "DISCONNECT", "ED", "EDIT",    "EXEC",      "EXECUTE", "EXIT",
      "GET",     "HO",     "HOST",   "INPUT",  "LIST",    "PASSW",  "PASSWORD", "PAU",     "PAUSE",  "PRINT",
      "PRO",     "PROMPT", "QUIT",   "RECOVER", "REPF",   "REPHEADER", "RUN",  "SAV",       "SAVE",   "SET",
      "SHO",     "SHOW",   "SHUTDOWN", "SPO",  "SPOOL",   "STA",    "START",   "STARTUP",   "STORE",  "TIMI",
      "TIMING",  "TTITLE", "UNDEF",  "UNDEFINE", "VAR",   "VARIABLE", "WHENEVER", "XQUERY"};
  return std::find(std::begin(K), std::end(K), s) != std::end(K);
}

inline bool betik_plsql_mi(std::string_view ilk_satir) {
  std::string s = betik_buyuk(ilk_satir);
  std::vector<std::string> w;
  for (std::size_t i = 0; i < s.size();) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    auto j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  if (w.empty()) return false;
  if (w[0] == "DECLARE" || w[0] == "BEGIN") return true;
  if (w[0] != "CREATE") return false;
  std::size_t k = 1;
  if (k + 1 < w.size() && w[k] == "OR" && w[k + 1] == "REPLACE") k += 2;
  if (k < w.size() && (w[k] == "EDITIONABLE" || w[k] == "NONEDITIONABLE")) ++k;
  if (k >= w.size()) return false;
  const std::string& t = w[k];
  return t == "PACKAGE" || t == "PROCEDURE" || t == "FUNCTION" || t == "TRIGGER" || t == "TYPE" || t == "LIBRARY" ||
         t == "JAVA";
}

inline std::vector<BetikOgesi> betigi_oku(std::string_view metin) {
  std::vector<BetikOgesi> c;
  std::vector<std::string_view> satirlar;
  for (std::size_t bas = 0; bas <= metin.size();) {
    auto son = metin.find('\n', bas);
    if (son == std::string_view::npos) son = metin.size();
    satirlar.push_back(metin.substr(bas, son - bas));
    bas = son + 1;
  }
  auto bos = [](std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; };
  auto yalniz = [](std::string_view s, char ch) {
    const auto a = s.find_first_not_of(" \t");
    return a != std::string_view::npos && s[a] == ch && s.find_first_not_of(" \t", a + 1) == std::string_view::npos;
  };
  std::size_t i = 0;
  while (i < satirlar.size()) {
    const auto s = satirlar[i];
    const auto a = s.find_first_not_of(" \t");
    if (bos(s) || s.substr(a).starts_with("--")) {
      ++i;
      continue;
    }
    const std::string ilk = betik_ilk_sozcuk(s);
    if (ilk == "REM" || ilk == "REMARK") {
      ++i;
      continue;
    }
    if (s.substr(a).starts_with("/*")) {
      while (i < satirlar.size() && satirlar[i].find("*/") == std::string_view::npos) ++i;
      ++i;
      continue;
    }
    if (yalniz(s, '/') || sqlplus_komutu_mu(ilk)) {
      c.push_back({BetikOgesi::Komut, std::string(s.substr(a))});
      ++i;
      continue;
    }
    std::string govde;
    if (betik_plsql_mi(s)) {
      while (i < satirlar.size() && !yalniz(satirlar[i], '/')) {
        if (!govde.empty()) govde += '\n';
        govde += satirlar[i++];
      }
      ++i;  // the "/"
      c.push_back({BetikOgesi::Plsql, govde});
      continue;
    }
    // SQL: the text up to a ";" that ends a line outside quotes and comments.
    char tirnak = 0;  // '\'' or '"' while inside one
    bool blok = false;
    bool bitti = false;
    while (i < satirlar.size() && !bitti) {
      const auto satir = satirlar[i];
      if (!govde.empty() && tirnak == 0 && !blok && (bos(satir) || yalniz(satir, '/'))) {
        if (!bos(satir)) ++i;
        break;
      }
      if (!govde.empty()) govde += '\n';
      for (std::size_t k = 0; k < satir.size(); ++k) {
        const char ch = satir[k];
        if (blok) {
          if (satir.substr(k, 2) == "*/") blok = false, ++k, govde += "*/";
          else govde += ch;
          continue;
        }
        if (tirnak) {
          govde += ch;
          if (ch == tirnak) tirnak = 0;  // a doubled quote closes and opens again
          continue;
        }
        if (satir.substr(k, 2) == "--") {
          govde += satir.substr(k);
          break;
        }
        if (satir.substr(k, 2) == "/*") {
          blok = true;
          govde += "/*";
          ++k;
          continue;
        }
        if (ch == '\'' || ch == '"') tirnak = ch;
        if (ch == ';' && satir.find_first_not_of(" \t", k + 1) == std::string_view::npos) {
          bitti = true;
          break;
        }
        govde += ch;
      }
      ++i;
    }
    c.push_back({BetikOgesi::Sql, govde});
  }
  return c;
}

// The words of one statement: a bare word upper-cased, a quoted identifier as the text inside its
// quotes (a doubled quote one), a text literal as "'" and its text, any other mark on its own;
// comments are dropped.
inline std::vector<std::string> sql_sozcukleri(std::string_view s) {
  std::vector<std::string> c;
  for (std::size_t i = 0; i < s.size();) {
    const char ch = s[i];
    if (std::isspace(static_cast<unsigned char>(ch))) {
      ++i;
    } else if (s.substr(i, 2) == "--") {
      i = s.find('\n', i);
      if (i == std::string_view::npos) i = s.size();
    } else if (s.substr(i, 2) == "/*") {
      i = s.find("*/", i + 2);
      i = i == std::string_view::npos ? s.size() : i + 2;
    } else if (ch == '"' || ch == '\'') {
      std::string m(ch == '\'' ? "'" : "");
      ++i;
      for (; i < s.size(); ++i) {
        if (s[i] == ch) {
          if (i + 1 < s.size() && s[i + 1] == ch) {
            m += ch;
            ++i;
            continue;
          }
          ++i;
          break;
        }
        m += s[i];
      }
      c.push_back(m);
    } else if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '#' ||
               static_cast<unsigned char>(ch) >= 0x80) {
      auto j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '$' || s[j] == '#' ||
                              static_cast<unsigned char>(s[j]) >= 0x80))
        ++j;
      c.push_back(betik_buyuk(s.substr(i, j - i)));
      i = j;
    } else {
      c.emplace_back(1, ch);
      ++i;
    }
  }
  return c;
}

}  // namespace tessaravondel_test
