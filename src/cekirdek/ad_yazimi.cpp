#include "cekirdek/ad_yazimi.hpp"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace tessaravondel_lib {

namespace {

// One character of a UTF-8 text: its code point and length, or an invalid byte (length 1).
struct Karakter {
  char32_t kod = 0;
  std::size_t uzunluk = 1;
  bool gecerli = false;
};

Karakter karakter_oku(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t n;
  char32_t kod;
  unsigned char alt = 0x80, ust = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) n = 1, kod = b0 & 0x1F;
  else if (b0 == 0xE0) n = 2, kod = b0 & 0x0F, alt = 0xA0;
  else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) n = 2, kod = b0 & 0x0F;
  else if (b0 == 0xED) n = 2, kod = b0 & 0x0F, ust = 0x9F;
  else if (b0 == 0xF0) n = 3, kod = b0 & 0x07, alt = 0x90;
  else if (b0 >= 0xF1 && b0 <= 0xF3) n = 3, kod = b0 & 0x07;
  else if (b0 == 0xF4) n = 3, kod = b0 & 0x07, ust = 0x8F;
  else return {};
  for (std::size_t j = 1; j <= n; ++j) {
    if (i + j >= s.size()) return {};
    const auto b = static_cast<unsigned char>(s[i + j]);
    if (b < (j == 1 ? alt : 0x80) || b > (j == 1 ? ust : 0xBF)) return {};
    kod = (kod << 6) | (b & 0x3F);
  }
  return {kod, n + 1, true};
}

// A character that ends or breaks a line somewhere: the C0 and C1 controls, DEL and the two
// Unicode separators.
bool kontrol_mu(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

constexpr char HEX[] = "0123456789ABCDEF";

void hex_ekle(std::string& c, unsigned char b) {
  c += HEX[b >> 4];
  c += HEX[b & 15];
}

bool hex_mi(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

char buyuk(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The names Windows keeps for devices, whatever follows them after a dot: such a file cannot be
// checked out there.
bool aygit_adi_mi(std::string_view parca) {
  std::string_view govde = parca.substr(0, parca.find('.'));
  while (!govde.empty() && govde.back() == ' ') govde.remove_suffix(1);
  std::string b;
  for (char c : govde) b += buyuk(c);
  if (b == "CON" || b == "PRN" || b == "AUX" || b == "NUL") return true;
  if (b.size() < 4 || (b.substr(0, 3) != "COM" && b.substr(0, 3) != "LPT")) return false;
  const std::string_view son = std::string_view(b).substr(3);
  // a digit, or the superscript digits one, two and three that Windows counts as well
  return (son.size() == 1 && son[0] >= '0' && son[0] <= '9') || son == "\xC2\xB9" || son == "\xC2\xB2" ||
         son == "\xC2\xB3";
}

// Oracle's reserved words (SQL Language Reference, "Oracle SQL Reserved Words"): a name that is
// one of them must be quoted even when it is upper case.
constexpr std::string_view AYRILMIS[] = {
    "ACCESS",     "ADD",        "ALL",       "ALTER",       "AND",         "ANY",         "AS",
    "ASC",        "AUDIT",      "BETWEEN",   "BY",          "CHAR",        "CHECK",       "CLUSTER",
    "COLUMN",     "COLUMN_VALUE", "COMMENT", "COMPRESS",    "CONNECT",     "CREATE",      "CURRENT",
    "DATE",       "DECIMAL",    "DEFAULT",   "DELETE",      "DESC",        "DISTINCT",    "DROP",
    "ELSE",       "EXCLUSIVE",  "EXISTS",    "FILE",        "FLOAT",       "FOR",         "FROM",
    "GRANT",      "GROUP",      "HAVING",    "IDENTIFIED",  "IMMEDIATE",   "IN",          "INCREMENT",
    "INDEX",      "INITIAL",    "INSERT",    "INTEGER",     "INTERSECT",   "INTO",        "IS",
    "LEVEL",      "LIKE",       "LOCK",      "LONG",        "MAXEXTENTS",  "MINUS",       "MLSLABEL",
    "MODE",       "MODIFY",     "NESTED_TABLE_ID", "NOAUDIT", "NOCOMPRESS", "NOT",        "NOWAIT",
    "NULL",       "NUMBER",     "OF",        "OFFLINE",     "ON",          "ONLINE",      "OPTION",
    "OR",         "ORDER",      "PCTFREE",   "PRIOR",       "PRIVILEGES",  "PUBLIC",      "RAW",
    "RENAME",     "RESOURCE",   "REVOKE",    "ROW",         "ROWID",       "ROWNUM",      "ROWS",
    "SELECT",     "SESSION",    "SET",       "SHARE",       "SIZE",        "SMALLINT",    "START",
    "SUCCESSFUL", "SYNONYM",    "SYSDATE",   "TABLE",       "THEN",        "TO",          "TRIGGER",
    "UID",        "UNION",      "UNIQUE",    "UPDATE",      "USER",        "VALIDATE",    "VALUES",
    "VARCHAR",    "VARCHAR2",   "VIEW",      "WHENEVER",    "WHERE",       "WITH",        "ROWLABEL"};

bool ciplak_yazilir(std::string_view ad) {
  if (ad.empty() || ad.size() > 128 || ad[0] < 'A' || ad[0] > 'Z') return false;
  for (char c : ad)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')) return false;
  return std::ranges::find(AYRILMIS, ad) == std::end(AYRILMIS);
}

}  // namespace

std::string satir_ici_ad(std::string_view ad) {
  std::string c;
  c.reserve(ad.size());
  for (std::size_t i = 0; i < ad.size();) {
    const Karakter k = karakter_oku(ad, i);
    if (!k.gecerli) {
      c += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (!kontrol_mu(k.kod)) {
      c.append(ad.substr(i, k.uzunluk));
    } else if (k.kod == '\n') {
      c += "\\n";
    } else if (k.kod == '\r') {
      c += "\\r";
    } else if (k.kod == '\t') {
      c += "\\t";
    } else if (k.kod < 0x80) {
      c += "\\x";
      hex_ekle(c, static_cast<unsigned char>(k.kod));
    } else {
      c += "\\u";
      hex_ekle(c, static_cast<unsigned char>(k.kod >> 8));
      hex_ekle(c, static_cast<unsigned char>(k.kod & 0xFF));
    }
    i += k.uzunluk;
  }
  return c;
}

std::string sql_tanimlayici(std::string_view ad) {
  if (ciplak_yazilir(ad)) return std::string(ad);
  std::string c = "\"";
  for (char ch : ad) {
    if (ch == '"') c += '"';
    c += ch;
  }
  c += '"';
  return c;
}

std::string dosya_adi_parcasi(std::string_view ad) {
  std::string c;
  c.reserve(ad.size());
  auto kodla = [&c](std::string_view baytlar) {
    for (char b : baytlar) {
      c += '%';
      hex_ekle(c, static_cast<unsigned char>(b));
    }
  };
  // The end that Windows trims: trailing dots and blanks.
  std::size_t son = ad.size();
  while (son > 0 && (ad[son - 1] == '.' || ad[son - 1] == ' ')) --son;
  const bool aygit = aygit_adi_mi(ad);
  for (std::size_t i = 0; i < ad.size();) {
    const Karakter k = karakter_oku(ad, i);
    const std::string_view baytlar = ad.substr(i, k.uzunluk);
    const bool yuzde_hex = ad[i] == '%' && i + 2 < ad.size() && hex_mi(ad[i + 1]) && hex_mi(ad[i + 2]);
    const bool ayirici = ad[i] == '/' || ad[i] == '\\';
    if (!k.gecerli || kontrol_mu(k.kod) || ayirici || yuzde_hex || i >= son || (aygit && i == 0)) kodla(baytlar);
    else c.append(baytlar);
    i += k.uzunluk;
  }
  return c;
}

}  // namespace tessaravondel_lib
