#include "export/betik_metni.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tessaravondel_lib::export_ {

namespace {

// One character of a UTF-8 text: its code point and length, or a byte that is not part of a
// valid sequence (code point -1, length 1).
struct Karakter {
  std::int32_t kod;
  std::size_t boy;
};

Karakter karakter_oku(std::string_view m, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(m[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return {c, 1};
  std::size_t n = 0;
  std::int32_t kod = 0, en_az = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, kod = c & 0x1F, en_az = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, kod = c & 0x0F, en_az = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, kod = c & 0x07, en_az = 0x10000;
  } else {
    return {-1, 1};
  }
  if (i + n > m.size()) return {-1, 1};
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return {-1, 1};
    kod = kod << 6 | (b(i + k) & 0x3F);
  }
  if (kod < en_az || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) return {-1, 1};
  return {kod, n};
}

// Characters that end or break a line somewhere, or that no file name and no line of a script
// should carry: C0, DEL, C1 and the Unicode line and paragraph separators.
bool denetim_karakteri(std::int32_t kod) {
  return kod < 0x20 || (kod >= 0x7F && kod <= 0x9F) || kod == 0x2028 || kod == 0x2029;
}

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view sol_kirp(std::string_view s) {
  while (!s.empty() && bosluk(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view sag_kirp(std::string_view s) {
  while (!s.empty() && bosluk(s.back())) s.remove_suffix(1);
  return s;
}

std::uint32_t fnv1a32(std::string_view m) {
  std::uint32_t h = 2166136261U;
  for (unsigned char c : m) {
    h ^= c;
    h *= 16777619U;
  }
  return h;
}

}  // namespace

std::string satir_ici_metin(std::string_view m) {
  std::string r;
  r.reserve(m.size());
  for (std::size_t i = 0; i < m.size();) {
    const auto k = karakter_oku(m, i);
    char b[16];
    if (k.kod < 0) {
      std::snprintf(b, sizeof b, "\\x%02X", static_cast<unsigned char>(m[i]));
      r += b;
    } else if (k.kod == '\\') {
      r += "\\\\";
    } else if (k.kod == '\n') {
      r += "\\n";
    } else if (k.kod == '\r') {
      r += "\\r";
    } else if (k.kod == '\t') {
      r += "\\t";
    } else if (denetim_karakteri(k.kod)) {
      std::snprintf(b, sizeof b, k.kod > 0x7F ? "\\u%04X" : "\\x%02X", static_cast<unsigned>(k.kod));
      r += b;
    } else {
      r.append(m.substr(i, k.boy));
    }
    i += k.boy;
  }
  return r;
}

bool sqlplus_adi_guvenli(std::string_view ad) {
  // NUL ends what SQL*Plus reads of a line; a CR is dropped by SQL*Plus at a line's end and ends a
  // line for SQLcl: either way the statement would name another object.
  if (ad.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos) return false;
  // The name's lines: a line break is LF, CR LF or a CR alone.
  bool ilk = true;
  std::size_t bas = 0;
  while (true) {
    std::size_t son = ad.find_first_of("\r\n", bas);
    const bool sonuncu = son == std::string_view::npos;
    const std::string_view satir = ad.substr(bas, sonuncu ? std::string_view::npos : son - bas);
    if (!ilk) {
      // A line that starts inside the name: SQL*Plus sees its beginning.
      if (sol_kirp(satir).starts_with('#')) return false;
      if (!sonuncu) {
        // A whole line of the name's own (the identifier's quote comes on a later line).
        const auto k = sag_kirp(sol_kirp(satir));
        if (k.empty() || k == "." || k == "/") return false;
      }
    }
    if (sonuncu) return true;
    // A line that ends inside the name: SQL*Plus sees its end.
    if (sag_kirp(satir).ends_with(';')) return false;
    bas = son + 1;
    if (ad[son] == '\r' && bas < ad.size() && ad[bas] == '\n') ++bas;
    ilk = false;
  }
}

std::optional<std::string> guvensiz_tirnakli_ad(std::string_view m) {
  const auto ad_karakteri = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || static_cast<unsigned char>(c) >= 0x80;
  };
  std::size_t i = 0;
  while (i < m.size()) {
    const char c = m[i];
    if (c == '-' && i + 1 < m.size() && m[i + 1] == '-') {
      const auto s = m.find('\n', i);
      if (s == std::string_view::npos) return std::nullopt;
      i = s + 1;
    } else if (c == '/' && i + 1 < m.size() && m[i + 1] == '*') {
      const auto s = m.find("*/", i + 2);
      if (s == std::string_view::npos) return std::nullopt;
      i = s + 2;
    } else if ((c == 'q' || c == 'Q') && i + 2 < m.size() && m[i + 1] == '\'' && (i == 0 || !ad_karakteri(m[i - 1]) ||
                                                                                  m[i - 1] == 'n' || m[i - 1] == 'N')) {
      // q'[…]': the text ends at the closing delimiter followed by a quote.
      const char ac = m[i + 2];
      const char kapa = ac == '[' ? ']' : ac == '(' ? ')' : ac == '{' ? '}' : ac == '<' ? '>' : ac;
      std::size_t s = i + 3;
      while (true) {
        s = m.find(kapa, s);
        if (s == std::string_view::npos || s + 1 >= m.size()) return std::nullopt;
        if (m[s + 1] == '\'') break;
        ++s;
      }
      i = s + 2;
    } else if (c == '\'') {
      std::size_t s = i + 1;
      while (true) {
        s = m.find('\'', s);
        if (s == std::string_view::npos) return std::nullopt;
        if (s + 1 < m.size() && m[s + 1] == '\'') {
          s += 2;
          continue;
        }
        break;
      }
      i = s + 1;
    } else if (c == '"') {
      const auto s = m.find('"', i + 1);
      if (s == std::string_view::npos) return std::nullopt;
      const auto ad = m.substr(i + 1, s - i - 1);
      if (!sqlplus_adi_guvenli(ad)) return std::string(ad);
      i = s + 1;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

std::string dosya_adi_yap(std::string_view ad) {
  std::string r;
  r.reserve(ad.size());
  for (std::size_t i = 0; i < ad.size();) {
    const auto k = karakter_oku(ad, i);
    if (k.kod < 0 || denetim_karakteri(k.kod) || k.kod == '/' || k.kod == '\\' || k.kod == ':' || k.kod == '"')
      r += '_';
    else
      r.append(ad.substr(i, k.boy));
    i += k.boy;
  }
  if (r.empty() || r == "." || r == "..") return std::string(std::max<std::size_t>(r.size(), 1), '_');
  if (r.size() <= DOSYA_ADI_SINIRI) return r;
  // The extension, when it is short enough to be one, stays; the stem is cut at a character.
  std::string uzanti;
  if (const auto n = r.rfind('.'); n != std::string::npos && n > 0 && r.size() - n <= 16) uzanti = r.substr(n);
  char ozet[16];
  std::snprintf(ozet, sizeof ozet, "~%08x", static_cast<unsigned>(fnv1a32(ad)));
  std::size_t boy = DOSYA_ADI_SINIRI - uzanti.size() - 9;
  while (boy > 0 && (static_cast<unsigned char>(r[boy]) & 0xC0) == 0x80) --boy;
  return r.substr(0, boy) + ozet + uzanti;
}

std::string sqlldr_tirnak_ici(std::string_view m, char tirnak) {
  std::string r;
  r.reserve(m.size() + 2);
  for (char c : m) {
    if (c == '\\' || c == tirnak) r += '\\';
    r += c;
  }
  return r;
}

}  // namespace tessaravondel_lib::export_
