#pragma once
// How SQL*Plus reads a script, as its User's Guide tells it ("Entering and Executing Commands",
// "SET System Variable Summary"), for tests that check what a written script would do: the
// script cut into what SQL*Plus would run, one step after another.
//
// - At the start of a command: a blank line is skipped; a line that begins with "--" or REM is a
//   comment; "/" alone runs the buffer again; a line whose first word begins a SQL statement or a
//   PL/SQL block starts a buffer; any other line is a SQL*Plus command (SET, PROMPT, @@, HOST, …),
//   continued on the next line when it ends with "-".
// - A PL/SQL buffer is a block (DECLARE, BEGIN) or CREATE [OR REPLACE] [[NON]EDITIONABLE] of a
//   FUNCTION, PROCEDURE, PACKAGE, TRIGGER, TYPE, LIBRARY or JAVA unit; any other buffer is SQL.
// - In a buffer: a blank line ends it unrun unless SQLBLANKLINES is ON; "." alone ends it unrun;
//   "/" alone runs it; a line that begins with the SQLPREFIX character "#" (after blanks) runs as a
//   SQL*Plus command of its own there and then; in a SQL buffer a line that ends with ";" (blanks
//   after it aside) runs the buffer without the ";". Every other line joins the buffer.
// - With DEFINE ON an "&" in a line that reaches a buffer or a command is a substitution.
// - A NUL byte ends what the line is read as (the rest of the line is lost).
// The reader follows SET SQLBLANKLINES and SET DEFINE as the script sets them. SQL*Plus ends a
// line at LF (a CR before it dropped); SQLcl reads lines as Java does, ending one at LF, CR LF or
// a CR alone (`cr_satir_sonu`).
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_test::sqlplus {

struct Adim {
  enum Tur { sql, plsql, komut, bos_birakilan, ikame } tur;
  std::string metin;  // the statement as sent (lines joined by "\n"), or the command's line
  bool operator==(const Adim&) const = default;
};

struct Ayarlar {
  bool bos_satirlar = false;  // SQLBLANKLINES
  bool ikame = true;          // DEFINE
  bool cr_satir_sonu = false;  // SQLcl: a CR alone ends a line too
};

namespace ayrinti {

inline std::string_view kirp(std::string_view s) {
  auto bosluk = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && bosluk(s.front())) s.remove_prefix(1);
  while (!s.empty() && bosluk(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string buyuk(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

inline std::vector<std::string> kelimeler(std::string_view s, std::size_t en_cok) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < s.size() && r.size() < en_cok) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r' && s[j] != '(' && s[j] != ';') ++j;
    if (j > i) r.push_back(buyuk(s.substr(i, j - i)));
    if (j == i) ++j;
    i = j;
  }
  return r;
}

enum class Baslangic { yok, sql, plsql };

inline Baslangic baslangic(std::string_view satir) {
  const auto k = kelimeler(satir, 5);
  if (k.empty()) return Baslangic::yok;
  const std::string& w = k[0];
  if (w == "DECLARE" || w == "BEGIN") return Baslangic::plsql;
  if (w == "CREATE") {
    std::size_t i = 1;
    if (i + 1 < k.size() && k[i] == "OR" && k[i + 1] == "REPLACE") i += 2;
    if (i < k.size() && (k[i] == "EDITIONABLE" || k[i] == "NONEDITIONABLE")) ++i;
    if (i < k.size() && (k[i] == "FUNCTION" || k[i] == "PROCEDURE" || k[i] == "PACKAGE" || k[i] == "TRIGGER" ||
                         k[i] == "TYPE" || k[i] == "LIBRARY" || k[i] == "JAVA"))
      return Baslangic::plsql;
    return Baslangic::sql;
  }
  static const char* const SQL[] = {"SELECT", "INSERT",  "UPDATE",  "DELETE",   "MERGE",     "ALTER",   "DROP",
                                    "GRANT",  "REVOKE",  "COMMENT", "TRUNCATE", "COMMIT",    "ROLLBACK", "SAVEPOINT",
                                    "WITH",   "LOCK",    "RENAME",  "AUDIT",    "NOAUDIT",   "ANALYZE", "EXPLAIN",
                                    "CALL",   "PURGE",   "FLASHBACK", "ASSOCIATE", "DISASSOCIATE"};
  for (const char* s : SQL)
    if (w == s) return Baslangic::sql;
  return Baslangic::yok;
}

}  // namespace ayrinti

// The steps SQL*Plus takes for the script, in order.
inline std::vector<Adim> oku(std::string_view betik, Ayarlar a = {}) {
  using namespace ayrinti;
  std::vector<std::string> satirlar;
  for (std::size_t bas = 0; bas <= betik.size();) {
    const auto son = betik.find_first_of(a.cr_satir_sonu ? std::string_view("\r\n") : std::string_view("\n"), bas);
    if (son == std::string_view::npos) {
      if (bas < betik.size()) satirlar.emplace_back(betik.substr(bas));
      break;
    }
    satirlar.emplace_back(betik.substr(bas, son - bas));
    bas = son + 1;
    if (betik[son] == '\r' && bas < betik.size() && betik[bas] == '\n') ++bas;
  }
  for (auto& s : satirlar) {
    if (const auto n = s.find('\0'); n != std::string::npos) s.resize(n);
    if (!s.empty() && s.back() == '\r') s.pop_back();
  }
  std::vector<Adim> r;
  enum class Kip { bekle, sql, plsql } kip = Kip::bekle;
  std::string tampon;
  auto ikame_var = [&](std::string_view s) { return a.ikame && s.find('&') != std::string_view::npos; };
  auto komut = [&](std::string metin) {
    if (ikame_var(metin)) r.push_back({Adim::ikame, metin});
    r.push_back({Adim::komut, metin});
    const auto k = kelimeler(metin, 3);
    if (k.size() >= 3 && k[0] == "SET" && (k[1] == "SQLBLANKLINES" || k[1] == "SQLBL"))
      a.bos_satirlar = k[2] == "ON";
    if (k.size() >= 3 && k[0] == "SET" && (k[1] == "DEFINE" || k[1] == "DEF")) a.ikame = k[2] != "OFF";
  };
  auto calistir = [&](Kip k) {
    r.push_back({k == Kip::plsql ? Adim::plsql : Adim::sql, tampon});
    tampon.clear();
    kip = Kip::bekle;
  };
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    const std::string& satir = satirlar[i];
    const std::string_view k = kirp(satir);
    if (kip == Kip::bekle) {
      if (k.empty() || k.starts_with("--")) continue;
      const auto w = kelimeler(k, 1);
      if (!w.empty() && (w[0] == "REM" || w[0] == "REMARK")) continue;
      if (k == "/") {
        r.push_back({Adim::sql, "/"});
        continue;
      }
      const auto b = baslangic(k);
      if (b == Baslangic::yok) {
        std::string metin(k);
        while (!metin.empty() && metin.back() == '-' && i + 1 < satirlar.size()) {
          metin.pop_back();
          metin += std::string(kirp(satirlar[++i]));
        }
        komut(std::move(metin));
        continue;
      }
      kip = b == Baslangic::plsql ? Kip::plsql : Kip::sql;
      tampon.clear();
    } else {
      if (k.empty() && !a.bos_satirlar) {
        r.push_back({Adim::bos_birakilan, tampon});
        tampon.clear();
        kip = Kip::bekle;
        continue;
      }
      if (k == ".") {
        r.push_back({Adim::bos_birakilan, tampon});
        tampon.clear();
        kip = Kip::bekle;
        continue;
      }
      if (k == "/") {
        calistir(kip);
        continue;
      }
      if (k.starts_with('#')) {
        komut(std::string(k.substr(1)));
        continue;
      }
      tampon += '\n';
    }
    if (ikame_var(satir)) r.push_back({Adim::ikame, satir});
    std::string_view s = satir;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (kip == Kip::sql && s.ends_with(';')) {
      tampon.append(s.substr(0, s.size() - 1));
      calistir(kip);
      continue;
    }
    tampon += satir;
  }
  if (kip != Kip::bekle) r.push_back({Adim::bos_birakilan, tampon});
  return r;
}

}  // namespace tessaravondel_test::sqlplus
