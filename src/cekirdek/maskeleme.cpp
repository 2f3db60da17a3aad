#include "cekirdek/maskeleme.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

namespace tessaravondel_lib {

namespace {

// Candidate scans of the report rules. Each finds, with plain byte comparisons, the next place
// that every match of its rule must contain, and from it the stretch where such a match can start
// (the contract is MaskeAdayi's). They may name places where nothing matches (the engine then
// finds nothing there), never skip one where something does. Under (?i) two characters outside
// ASCII fold onto ASCII letters: U+017F onto "s" and U+212A onto "k"; the comparisons below take
// them, and any other byte above 0x7F is treated as possibly part of a match.
namespace aday {

constexpr auto YOK = std::string_view::npos;

inline unsigned char b(std::string_view m, std::size_t i) { return static_cast<unsigned char>(m[i]); }
inline bool ascii_kelime(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// ASCII white space as \s has it: space, tab, line feed, vertical tab, form feed, return.
inline bool bosluk(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The end of `kelime` (lower-case ASCII letters and marks) at m[i] under caseless matching, or YOK.
std::size_t harfsiz(std::string_view m, std::size_t i, std::string_view kelime) {
  for (const char k : kelime) {
    if (i >= m.size()) return YOK;
    const unsigned char c = b(m, i);
    const bool harf = k >= 'a' && k <= 'z';
    if (harf ? (c | 0x20) == static_cast<unsigned char>(k) : c == static_cast<unsigned char>(k)) {
      ++i;
    } else if (k == 's' && m.substr(i, 2) == "\xC5\xBF") {
      i += 2;
    } else if (k == 'k' && m.substr(i, 3) == "\xE2\x84\xAA") {
      i += 3;
    } else {
      return YOK;
    }
  }
  return i;
}

// A byte sought by the scans: one whose value, with the bits `veya` set, is `deger` ("i" with 0x20
// finds "i" and "I").
struct Hedef {
  unsigned char veya;
  unsigned char deger;
};

// The first i at or after `i` where m[i] is one of the targets, or YOK. Eight bytes at a time: a
// zero byte of (w | veya) ^ deger marks a hit, and the lowest marked byte is always a true one.
template <std::size_t N>
std::size_t bul(std::string_view m, std::size_t i, const std::array<Hedef, N>& h) {
  constexpr std::uint64_t BIR = 0x0101010101010101ull, YUKSEK = 0x8080808080808080ull;
  while (i + 8 <= m.size()) {
    std::uint64_t w;
    std::memcpy(&w, m.data() + i, 8);
    std::uint64_t z = 0;
    for (const Hedef& x : h) {
      const std::uint64_t f = (w | (BIR * x.veya)) ^ (BIR * x.deger);
      z |= (f - BIR) & ~f & YUKSEK;
    }
    if (z) {
      // Little-endian or not, the earliest hit is looked for byte by byte in this word.
      for (std::size_t j = i; j < i + 8; ++j)
        for (const Hedef& x : h)
          if ((b(m, j) | x.veya) == x.deger) return j;
    }
    i += 8;
  }
  for (; i < m.size(); ++i)
    for (const Hedef& x : h)
      if ((b(m, i) | x.veya) == x.deger) return i;
  return YOK;
}

// Back from t while the byte before may belong to a match, but not below alt.
template <class F>
std::size_t geri(std::string_view m, std::size_t t, std::size_t alt, F olabilir) {
  while (t > alt && olabilir(b(m, t - 1))) --t;
  return t;
}

// Rules whose match begins with a word: the match starts at the word, whose first byte is one
// of the targets.
template <const auto& Hedefler, bool (*Bu)(std::string_view, std::size_t)>
std::optional<MaskeAdayi> basta(std::string_view m, std::size_t k) {
  for (std::size_t i = k; (i = bul(m, i, Hedefler)) != YOK; ++i)
    if (Bu(m, i)) return MaskeAdayi{i, i};
  return std::nullopt;
}
constexpr std::array<Hedef, 1> H_I{{{0x20, 'i'}}};
constexpr std::array<Hedef, 1> H_B{{{0x20, 'b'}}};
constexpr std::array<Hedef, 1> H_C{{{0x20, 'c'}}};
constexpr std::array<Hedef, 4> H_JETON{{{0, 'g'}, {0, 'x'}, {0, 's'}, {0, 'A'}}};
constexpr std::array<Hedef, 2> H_AYIRICI{{{0, '='}, {0, ':'}}};

bool identified(std::string_view m, std::size_t i) {
  return (b(m, i) | 0x20) == 'i' && harfsiz(m, i, "identified") != YOK;
}
bool bearer_basic(std::string_view m, std::size_t i) {
  return (b(m, i) | 0x20) == 'b' && (harfsiz(m, i, "bearer") != YOK || harfsiz(m, i, "basic") != YOK);
}
bool conn(std::string_view m, std::size_t i) { return (b(m, i) | 0x20) == 'c' && harfsiz(m, i, "conn") != YOK; }
bool jeton(std::string_view m, std::size_t i) {
  const auto r = m.substr(i);
  switch (m[i]) {
    case 'g':
      return r.starts_with("glpat-") || r.starts_with("ghp_") || r.starts_with("gho_") || r.starts_with("ghs_") ||
             r.starts_with("ghu_") || r.starts_with("github_pat_");
    case 'x':
      return r.size() >= 5 && r.starts_with("xox") && std::string_view("abprs").find(r[3]) != YOK && r[4] == '-';
    case 's': return r.starts_with("sk-");
    case 'A': return r.starts_with("AKIA");
    default: return false;
  }
}

// user/password@: the at sign ends it; nothing before it in the match is ASCII white space or
// another at sign, and a slash is among it.
std::optional<MaskeAdayi> kullanici_parola(std::string_view m, std::size_t k) {
  for (std::size_t t = k; t < m.size(); ++t) {
    const void* p = std::memchr(m.data() + t, '@', m.size() - t);
    if (!p) return std::nullopt;
    t = static_cast<std::size_t>(static_cast<const char*>(p) - m.data());
    const std::size_t bas = geri(m, t, k, [](unsigned char c) { return !bosluk(c) && c != '@'; });
    if (m.substr(bas, t - bas).find('/') != YOK) return MaskeAdayi{bas, t};
  }
  return std::nullopt;
}

// URL user information: "://" right after a run of scheme characters.
std::optional<MaskeAdayi> url(std::string_view m, std::size_t k) {
  for (std::size_t t = k; t < m.size(); ++t) {
    const void* p = std::memchr(m.data() + t, ':', m.size() - t);
    if (!p) return std::nullopt;
    t = static_cast<std::size_t>(static_cast<const char*>(p) - m.data());
    if (m.substr(t, 3) != "://") continue;
    const std::size_t bas = geri(m, t, k, [](unsigned char c) {
      return c >= 0x80 || (ascii_kelime(c) && c != '_') || c == '+' || c == '.' || c == '-';
    });
    if (bas < t) return MaskeAdayi{bas, t};
  }
  return std::nullopt;
}

// key = value: every separator begins with "=" or ":"; before it white space, an optional quote
// and a key that ends in one of the words.
constexpr std::string_view ANAHTAR_SOZCUKLERI[] = {"password", "passwd", "passphrase", "pwd", "secret", "token",
                                                  "apikey", "api_key", "api-key", "sifre", "parola", "magaza"};
constexpr std::size_t EN_UZUN_SOZCUK = 10;

std::optional<MaskeAdayi> anahtar_deger(std::string_view m, std::size_t k) {
  const auto anahtar_bayti = [](unsigned char c) { return c >= 0x80 || ascii_kelime(c) || c == '-'; };
  for (std::size_t q = k; (q = bul(m, q, H_AYIRICI)) != YOK; ++q) {
    std::size_t e = q;
    while (e > 0 && bosluk(b(m, e - 1))) --e;
    // A byte above 0x7F here may be white space outside ASCII or a letter of the key: undecided.
    bool belirsiz = e > 0 && b(m, e - 1) >= 0x80;
    if (!belirsiz && e > 0 && (m[e - 1] == '"' || m[e - 1] == '\'')) --e;
    if (!belirsiz) {
      const std::size_t r = geri(m, e, e > EN_UZUN_SOZCUK + 1 ? e - EN_UZUN_SOZCUK - 1 : 0, anahtar_bayti);
      const std::string_view kuyruk = m.substr(r, e - r);
      for (const char x : kuyruk) belirsiz = belirsiz || static_cast<unsigned char>(x) >= 0x80;
      bool var = belirsiz;
      for (const auto s : ANAHTAR_SOZCUKLERI)
        if (!var && kuyruk.size() >= s.size()) var = harfsiz(kuyruk, kuyruk.size() - s.size(), s) == kuyruk.size();
      if (!var) continue;
    }
    std::size_t bas;
    if (belirsiz) {
      bas = geri(m, q, k, [&](unsigned char x) { return anahtar_bayti(x) || bosluk(x) || x == '"' || x == '\''; });
    } else {
      bas = geri(m, e, k, anahtar_bayti);
      if (bas > k && (m[bas - 1] == '"' || m[bas - 1] == '\'')) --bas;
    }
    return MaskeAdayi{std::max(bas, k), q};
  }
  return std::nullopt;
}

// A private key: its BEGIN marker.
std::optional<MaskeAdayi> anahtar(std::string_view m, std::size_t k) {
  const std::size_t i = m.find("-----BEGIN ", k);
  if (i == YOK) return std::nullopt;
  return MaskeAdayi{i, i};
}

// user/"password"@: a closing quote right before the at sign; the opening quote is the one before
// it on the same line (the password holds no quote), a slash before that, a user name before the
// slash. The match starts where that name's run of name characters starts.
std::optional<MaskeAdayi> kullanici_tirnakli_parola(std::string_view m, std::size_t k) {
  const auto ad_bayti = [](unsigned char c) { return ascii_kelime(c) || c == '$' || c == '#'; };
  for (std::size_t t = m.find("\"@", k); t != YOK; t = m.find("\"@", t + 1)) {
    std::size_t q = t;
    while (q > k && m[q - 1] != '"' && m[q - 1] != '\n') --q;
    if (q == k || m[q - 1] != '"') continue;
    const std::size_t acilis = q - 1;
    if (acilis <= k || m[acilis - 1] != '/') continue;
    const std::size_t egik = acilis - 1;
    const std::size_t bas = geri(m, egik, k, ad_bayti);
    if (bas < egik) return MaskeAdayi{bas, bas};
  }
  return std::nullopt;
}

}  // namespace aday

// A private key's body: from its BEGIN marker to its END marker, or to the end of the text when
// the END marker is not there (a key cut off is no less secret). The body is taken one run of
// non-hyphens at a time, a hyphen only where no END marker starts, never given back: the engine
// reads each byte of a body once however long it is.
constexpr MaskeKuraliTanimi ANAHTAR_KURALI = {
    R"re((-----BEGIN (?:[A-Z0-9]++ ){0,3}PRIVATE KEY-----)[^-]*+(?:-(?!----END (?:[A-Z0-9]++ ){0,3}PRIVATE KEY-----)[^-]*+)*+(-----END (?:[A-Z0-9]++ ){0,3}PRIVATE KEY-----|\z))re",
    "${1}***${2}", aday::anahtar, true};

// user/password@service with the password in double quotes (it may then hold blanks and at signs,
// which the bare form stops at): the user name and the service stay. The name is taken as in the
// bare form, from the start of its run. It runs before the bare form, which would otherwise take
// the quoted password's first at sign for the service's.
constexpr MaskeKuraliTanimi TIRNAKLI_PAROLA_KURALI = {
    R"re((?<![A-Za-z0-9_$#])([A-Za-z0-9_$#]++)/"[^"\n]*+"@)re", "${1}/***@", aday::kullanici_tirnakli_parola};

// SQL*Plus's PASSWORD command (PASSW to PASSWORD) with a user and the new password inline, alone on
// its line (after SQL*Plus's "SQL>" prompt when a session's output was copied, or as the detail of
// a diagnostics log line, after its last " | "): the password goes
// (a semicolon that ends the line stays), the command and the user stay. The command word in
// capitals or in small letters, as scripts write it; "Password changed successfully" is prose,
// not the command.
constexpr MaskeKuraliTanimi PASSWORD_KURALI = {
    R"re((?m)(?:^|(?<=\| ))\h*+(?:SQL>\h*+)?\K((?:PASSW(?:O(?:RD?)?)?|passw(?:o(?:rd?)?)?)\h++(?:"[^"\n]++"|[A-Za-z0-9_$#]++)\h++)("[^"\n]*+"|(?:[^\s";]++|;(?!\h*+\r?$))++)(?=\h*+;?\h*+\r?$))re",
    "${1}***"};

// The rules, in the order they run.
//
// A few patterns are not written in the most obvious way. A backtracking engine that fails to
// match at one position tries again at the next, so a pattern that first runs over a whole run
// of characters and only then finds it has no use for it costs the square of that run's length
// (a megabyte of Base64 in a log tail would take minutes). Those patterns anchor at the start of
// the run and never give the run back; they match exactly what the plain form matches, which
// the tests and the fuzz target check against the plain form:
//
//  - user/password@: the plain form is ([A-Za-z0-9_$#]+)/[^\s/@]+@. The user name can only end
//    where its run of name characters ends (a slash must follow), so a match that starts inside
//    the run succeeds exactly when one at the run's start does; the leftmost is the run's start.
//    The same for the quoted password.
//  - URL user information: the plain form is \b([a-z][a-z0-9+.\-]*://)[^/\s:@]+:[^/\s@]+@. The
//    scheme also runs to the end of its run of scheme characters, so within one run only the
//    first place with a word boundary before a letter matters: it is found once (atomically) and
//    the match then starts there (\K).
//  - key = value: the plain form is ["']?[\w\-]*(?:password|...)["']?\s*(?:=>|:=|=|:)\s*... The
//    key word can only end where the run of word characters and hyphens ends (a quote, white
//    space or separator follows), so the run is taken whole and the key word is looked for at its
//    end. What the optional prefix takes does not change the output: the whole key stays.
//  - a private key's body: the plain form is a lazy [\s\S]*? up to the END marker or the end.
//
// Every other pattern is the plain form; none of them can retry a run from each of its
// characters.
constexpr MaskeKuraliTanimi OLCUM_KULLANICI_PAROLA_KURALI = {
    R"re((?<![A-Za-z0-9_$#])([A-Za-z0-9_$#]++)/[^\s/@]++@)re", "${1}/***@"};
constexpr MaskeKuraliTanimi OLCUM_KURALLARI[] = {
    ANAHTAR_KURALI,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***"},
    {R"re((?i)("(?:sifre|şifre|password|parola|pwd)"\s*:\s*)"[^"]*")re", R"(${1}"***")"},
    {R"re((?i)\b((?:sifre|şifre|password|parola|pwd)\s*[=:]\s*)[^\s;,&]+)re", "${1}***"},
    TIRNAKLI_PAROLA_KURALI,
    OLCUM_KULLANICI_PAROLA_KURALI,
    PASSWORD_KURALI,
    // A key naming a token or an API key (access_token, X-Api-Key, "apikey"): its value, bare or
    // quoted; quotes stay, as the log keeps them around a JSON member's masked value.
    {R"re((?i)(["']?(?<![\w\-])[\w\-]*+(?<=token|apikey|api_key|api-key)["']?\s*+(?:=>|:=|=|:)\s*+)(?:(")[^"]*+(")|(')[^']*+(')|[^\s;,&)}\]]++))re",
     "${1}${2}${4}***${3}${5}"},
};

constexpr MaskeKuraliTanimi RAPOR_KULLANICI_PAROLA_KURALI = {
    R"re((?<![A-Za-z0-9_$#])([A-Za-z0-9_$#]++)/[^\s/@]++@)re", "${1}/***@", aday::kullanici_parola};
constexpr MaskeKuraliTanimi RAPOR_URL_KURALI = {
    R"re((?i)(?<![a-z0-9+.\-])(?>[a-z0-9+.\-]*?\b(?=[a-z]))\K([a-z][a-z0-9+.\-]*+://)[^/\s:@]++:[^/\s@]++@)re",
    "${1}***@", aday::url};
constexpr MaskeKuraliTanimi RAPOR_KURALLARI[] = {
    ANAHTAR_KURALI,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***", aday::basta<aday::H_I, aday::identified>},
    TIRNAKLI_PAROLA_KURALI,
    RAPOR_KULLANICI_PAROLA_KURALI,
    RAPOR_URL_KURALI,
    {R"re((?i)\b(bearer|basic)(\s+)[A-Za-z0-9._~+/=\-]{8,})re", "${1}${2}***", aday::basta<aday::H_B, aday::bearer_basic>},
    // The token prefixes: GitLab personal access tokens; GitHub personal access, OAuth,
    // server-to-server and user-to-server tokens and fine-grained personal access tokens; Slack
    // tokens of the kinds a, b, p, r and s; the "sk-" secret keys of AI-service APIs; AWS access
    // key ids.
    {R"re(\b(glpat-|ghp_|gho_|ghs_|ghu_|github_pat_|xox[abprs]-|sk-|AKIA)[A-Za-z0-9_\-]{8,})re", "${1}***", aday::basta<aday::H_JETON, aday::jeton>},
    {R"re((?i)\b(conn(?:ect)?\s+"?[A-Za-z0-9_$#.]+"?/)("[^"]*"|[^\s@;]+))re", "${1}***", aday::basta<aday::H_C, aday::conn>},
    PASSWORD_KURALI,
    {R"re((?i)(["']?(?<![\w\-])[\w\-]*+(?<=password|passwd|passphrase|pwd|secret|token|apikey|api_key|api-key|sifre|şifre|parola|magaza)["']?\s*(?:=>|:=|=|:)\s*)("[^"]*"|'[^']*'|[^\s;,&)}\]]+))re",
     "${1}***", aday::anahtar_deger},
};

// What the query history hides besides the value after IDENTIFIED BY (which it masks by its own
// rule): the password of user/password@service, bare or quoted, as the diagnostics log does, and
// the password of a URL's credentials, as error reports do.
constexpr MaskeKuraliTanimi GECMIS_KURALLARI[] = {TIRNAKLI_PAROLA_KURALI, OLCUM_KULLANICI_PAROLA_KURALI,
                                                  RAPOR_URL_KURALI};

// Limits well above what the patterns need on any input (none of them backtracks more than a
// few steps per character), there so that a mistake in a pattern ends in masked text rather
// than a hung thread.
constexpr std::uint32_t ESLESME_SINIRI = 10'000'000;
constexpr std::uint32_t DERINLIK_SINIRI = 10'000;

struct KodSil {
  void operator()(pcre2_code* k) const noexcept { pcre2_code_free(k); }
};
struct BaglamSil {
  void operator()(pcre2_match_context* b) const noexcept { pcre2_match_context_free(b); }
};
struct VeriSil {
  void operator()(pcre2_match_data* v) const noexcept { pcre2_match_data_free(v); }
};

// A piece of a replacement: literal text or a group number.
using Parca = std::variant<std::string, std::uint32_t>;

Sonuc<std::vector<Parca>> yerine_coz(std::string_view y, std::uint32_t grup_sayisi) {
  std::vector<Parca> parcalar;
  std::string duz;
  for (std::size_t i = 0; i < y.size();) {
    if (y[i] == '$' && i + 2 < y.size() && y[i + 1] == '{') {
      std::size_t j = i + 2;
      std::uint32_t n = 0;
      while (j < y.size() && y[j] >= '0' && y[j] <= '9' && n < 1000) n = n * 10 + static_cast<std::uint32_t>(y[j++] - '0');
      if (j > i + 2 && j < y.size() && y[j] == '}') {
        if (n > grup_sayisi) return hata("no group " + std::to_string(n) + " in the pattern");
        if (!duz.empty()) parcalar.emplace_back(std::move(duz)), duz.clear();
        parcalar.emplace_back(n);
        i = j + 1;
        continue;
      }
    }
    duz += y[i++];
  }
  if (!duz.empty()) parcalar.emplace_back(std::move(duz));
  return parcalar;
}

std::string pcre2_metni(int kod) {
  PCRE2_UCHAR tampon[256];
  if (pcre2_get_error_message(kod, tampon, sizeof tampon) < 0) return "PCRE2 error " + std::to_string(kod);
  return reinterpret_cast<const char*>(tampon);
}

// The offset of the next character after i: continuation bytes are skipped so that a search
// never starts inside a character (a stray continuation byte counts as one character).
std::size_t sonraki_karakter(std::string_view s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

Utf8Dizisi utf8_dizisi(std::string_view s, std::size_t i) noexcept {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return {1, true};
  std::size_t n;                       // length of the sequence this lead byte starts
  unsigned char alt = 0x80, ust = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) alt = 0xA0;  // overlong
    if (c == 0xED) ust = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) alt = 0x90;  // overlong
    if (c == 0xF4) ust = 0x8F;  // above U+10FFFF
  } else {
    return {1, false};
  }
  std::size_t k = 1;
  for (; k < n && i + k < s.size(); ++k) {
    const unsigned char d = b(i + k);
    const bool uygun = k == 1 ? (d >= alt && d <= ust) : (d >= 0x80 && d <= 0xBF);
    if (!uygun) return {k, false};
  }
  return {k, k == n};
}

namespace {
struct Kural {
  // JIT code where the platform has a JIT (none otherwise), and interpreter code compiled without
  // the engine's start-up optimisations: for a pattern that begins with a caseless letter those
  // search the rest of the text for both cases of it on every call, which over a text with many
  // matches costs the square of its length. Trying each position instead is linear for these
  // patterns. The JIT has no such search.
  std::unique_ptr<pcre2_code, KodSil> jit_kodu;
  std::unique_ptr<pcre2_code, KodSil> yorum_kodu;
  std::vector<Parca> yerine;
  MaskeAdayBulucu aday = nullptr;
};
}  // namespace

struct MaskeListesi::Ic {
  std::vector<Kural> kurallar;
  bool anahtar_govdesi = false;  // a rule masks private keys' bodies
  std::unique_ptr<pcre2_match_context, BaglamSil> baglam;  // only read while matching
  std::uint32_t en_cok_grup = 0;
};

MaskeListesi::MaskeListesi(std::unique_ptr<Ic> ic) : ic_(std::move(ic)) {}
MaskeListesi::MaskeListesi(MaskeListesi&&) noexcept = default;
MaskeListesi& MaskeListesi::operator=(MaskeListesi&&) noexcept = default;
MaskeListesi::~MaskeListesi() = default;

std::size_t MaskeListesi::kural_sayisi() const noexcept { return ic_->kurallar.size(); }

Sonuc<MaskeListesi> MaskeListesi::derle(std::span<const MaskeKuraliTanimi> tanimlar, bool jit, bool aday) {
  auto ic = std::make_unique<Ic>();
  ic->baglam.reset(pcre2_match_context_create(nullptr));
  if (!ic->baglam) return hata("out of memory");
  pcre2_set_match_limit(ic->baglam.get(), ESLESME_SINIRI);
  pcre2_set_depth_limit(ic->baglam.get(), DERINLIK_SINIRI);

  std::uint32_t jit_var = 0;
  if (jit) pcre2_config(PCRE2_CONFIG_JIT, &jit_var);

  for (std::size_t i = 0; i < tanimlar.size(); ++i) {
    const auto& t = tanimlar[i];
    const MaskeAdayBulucu bulucu = aday ? t.aday : nullptr;
    // Searches that start near a candidate are bounded by where a match may start.
    const std::uint32_t sinirli = bulucu ? PCRE2_USE_OFFSET_LIMIT : 0;
    int hata_kodu = 0;
    PCRE2_SIZE hata_yeri = 0;
    const auto derle_ = [&](std::uint32_t ek) {
      return std::unique_ptr<pcre2_code, KodSil>(
          pcre2_compile(reinterpret_cast<PCRE2_SPTR>(t.desen.data()), t.desen.size(),
                        PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C | sinirli | ek, &hata_kodu, &hata_yeri,
                        nullptr));
    };
    auto yorum_kodu = derle_(PCRE2_NO_START_OPTIMIZE);
    if (!yorum_kodu)
      return hata("rule " + std::to_string(i + 1) + ": " + pcre2_metni(hata_kodu) + " at offset " +
                  std::to_string(hata_yeri));
    std::unique_ptr<pcre2_code, KodSil> jit_kodu;
    if (jit_var) {
      jit_kodu = derle_(0);
      if (jit_kodu && pcre2_jit_compile(jit_kodu.get(), PCRE2_JIT_COMPLETE) != 0) jit_kodu.reset();
    }
    std::uint32_t grup = 0;
    pcre2_pattern_info(yorum_kodu.get(), PCRE2_INFO_CAPTURECOUNT, &grup);
    auto yerine = yerine_coz(t.yerine, grup);
    if (!yerine) return hata("rule " + std::to_string(i + 1) + ": " + yerine.error());
    ic->en_cok_grup = std::max(ic->en_cok_grup, grup);
    ic->kurallar.push_back({std::move(jit_kodu), std::move(yorum_kodu), std::move(*yerine), bulucu});
    ic->anahtar_govdesi = ic->anahtar_govdesi || t.anahtar_govdesi;
  }
  return MaskeListesi(std::move(ic));
}

namespace {

struct EslesmeVerisi {
  pcre2_match_data* veri;
  pcre2_match_context* baglam;
};

// One rule over one well-formed stretch of text. False when the engine gave up; the stretch is
// then masked from that point on.
bool kural_uygula(const Kural& kural, std::string& metin, const EslesmeVerisi& e,
                  std::string* hata_metni, std::size_t kural_no) {
  const auto* konu = reinterpret_cast<PCRE2_SPTR>(metin.data());
  std::string cikti;  // built only once the rule has matched
  bool degisti = false;
  std::size_t kopyalanan = 0;  // metin[0, kopyalanan) is already in cikti
  std::size_t konum = 0;       // where the next search starts
  bool tamam = true;
  while (konum <= metin.size()) {
    // With a candidate scan the engine starts at the candidate's stretch and may not start past
    // its end; the whole text stays its subject, so what it looks at before and after a match is
    // what it would see when searching from konum.
    std::size_t baslangic = konum;
    std::size_t sinir = 0;
    if (kural.aday) {
      const auto a = kural.aday(metin, konum);
      if (!a) break;
      baslangic = std::max(konum, a->bas);
      sinir = a->sinir;
      pcre2_set_offset_limit(e.baglam, sinir);
    } else {
      // The context is shared by the list's rules: a bound an earlier rule set is not this one's.
      pcre2_set_offset_limit(e.baglam, PCRE2_UNSET);
    }
    // The stretch was checked before, so the engine need not check it again on every call (which
    // would make a text with many matches cost the square of its length).
    int rc = PCRE2_ERROR_JIT_STACKLIMIT;
    if (kural.jit_kodu)
      rc = pcre2_match(kural.jit_kodu.get(), konu, metin.size(), baslangic, PCRE2_NO_UTF_CHECK, e.veri, e.baglam);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)  // also: no JIT code at all
      rc = pcre2_match(kural.yorum_kodu.get(), konu, metin.size(), baslangic, PCRE2_NO_UTF_CHECK, e.veri, e.baglam);
    if (rc == PCRE2_ERROR_NOMATCH) {
      if (!kural.aday || sinir >= metin.size()) break;
      konum = sonraki_karakter(metin, sinir);  // nothing starts up to the stretch's end
      continue;
    }
    if (rc < 0) {
      if (hata_metni && hata_metni->empty())
        *hata_metni = "masking rule " + std::to_string(kural_no) + " gave up at offset " + std::to_string(konum) +
                      ": " + pcre2_metni(rc);
      tamam = false;
      cikti.append(metin, kopyalanan, konum - kopyalanan);
      cikti += "***";
      kopyalanan = metin.size();
      degisti = true;
      break;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(e.veri);
    const std::size_t bas = ov[0], son = ov[1];
    if (bas < kopyalanan || son < bas) break;  // only \K inside a lookaround could do this; none does
    cikti.append(metin, kopyalanan, bas - kopyalanan);
    for (const Parca& p : kural.yerine) {
      if (const auto* duz = std::get_if<std::string>(&p)) {
        cikti += *duz;
      } else {
        const std::uint32_t g = std::get<std::uint32_t>(p);
        if (static_cast<int>(g) < rc && ov[2 * g] != PCRE2_UNSET)
          cikti.append(metin, ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
      }
    }
    degisti = true;
    kopyalanan = son;
    konum = son == bas ? sonraki_karakter(metin, son) : son;
  }
  if (!degisti) return tamam;
  if (kopyalanan < metin.size()) cikti.append(metin, kopyalanan, std::string::npos);
  metin = std::move(cikti);
  return tamam;
}

}  // namespace

bool MaskeListesi::uygula_ic(std::string& metin, std::string* hata_metni) const {
  std::unique_ptr<pcre2_match_data, VeriSil> veri(pcre2_match_data_create(ic_->en_cok_grup + 1, nullptr));
  if (!veri) {
    // Without memory for matching nothing can be shown to be harmless.
    metin = "***";
    if (hata_metni) *hata_metni = "out of memory";
    return false;
  }
  // The candidate scans set an offset limit per search: each call has its own copy of the limits.
  std::unique_ptr<pcre2_match_context, BaglamSil> baglam(pcre2_match_context_copy(ic_->baglam.get()));
  if (!baglam) {
    metin = "***";
    if (hata_metni) *hata_metni = "out of memory";
    return false;
  }
  const EslesmeVerisi e{veri.get(), baglam.get()};
  auto hepsi = [&](std::string& parca) {
    bool tamam = true;
    for (std::size_t k = 0; k < ic_->kurallar.size(); ++k)
      tamam = kural_uygula(ic_->kurallar[k], parca, e, hata_metni, k + 1) && tamam;
    return tamam;
  };

  // An ill-formed sequence is a wall no match reaches across, and replacements only ever add
  // ASCII and text of the same stretch; so each well-formed stretch goes through all the rules on
  // its own, and the ill-formed bytes between them stay as they are.
  std::size_t i = 0;
  while (i < metin.size()) {
    // Eight bytes of ASCII at a time: most text is mostly ASCII.
    std::uint64_t w;
    if (i + 8 <= metin.size() && (std::memcpy(&w, metin.data() + i, 8), (w & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    const Utf8Dizisi d = utf8_dizisi(metin, i);
    if (!d.gecerli) break;
    i += d.uzunluk;
  }
  if (i == metin.size()) return hepsi(metin);

  bool tamam = true;
  std::string cikti;
  cikti.reserve(metin.size());
  // A private key whose BEGIN marker an earlier stretch holds and whose END marker it does not:
  // the key's body runs on, ill-formed bytes included, until a stretch holds the END marker.
  bool anahtar_acik = false;
  i = 0;
  while (i < metin.size()) {
    std::size_t j = i;
    Utf8Dizisi d{0, true};
    while (j < metin.size() && (d = utf8_dizisi(metin, j)).gecerli) j += d.uzunluk;
    if (j > i) {
      std::string parca = metin.substr(i, j - i);
      if (anahtar_acik) {
        const std::size_t son = anahtar_sonu_bul(parca);
        if (son == std::string::npos) {
          parca.clear();
        } else {
          parca.erase(0, son);
          anahtar_acik = false;
        }
      }
      if (!parca.empty()) {
        const bool acar = ic_->anahtar_govdesi && anahtar_acik_kalir(parca);
        tamam = hepsi(parca) && tamam;
        cikti += parca;
        anahtar_acik = acar;
      }
    }
    if (j < metin.size()) {
      if (!anahtar_acik) cikti.append(metin, j, d.uzunluk);
      j += d.uzunluk;
    }
    i = j;
  }
  metin = std::move(cikti);
  return tamam;
}

Sonuc<std::string> MaskeListesi::uygula(std::string metin) const {
  std::string hata_metni;
  if (!uygula_ic(metin, &hata_metni)) return hata(std::move(hata_metni));
  return metin;
}

std::string MaskeListesi::maskele(std::string_view metin) const {
  std::string s(metin);
  uygula_ic(s, nullptr);
  return s;
}

namespace {

// The offset past a marker "-----<tur> [WORD ]{0,3}PRIVATE KEY-----" starting at i, or npos.
std::size_t anahtar_isareti(std::string_view m, std::size_t i, std::string_view tur) noexcept {
  constexpr std::string_view ANAHTAR = "PRIVATE KEY-----";
  const auto burada = [&](std::size_t k, std::string_view s) { return k <= m.size() && m.substr(k).starts_with(s); };
  if (!burada(i, "-----") || !burada(i + 5, tur) || !burada(i + 5 + tur.size(), " ")) return std::string::npos;
  std::size_t k = i + 6 + tur.size();
  for (int sozcuk = 0;; ++sozcuk) {
    if (burada(k, ANAHTAR)) return k + ANAHTAR.size();
    if (sozcuk == 3) return std::string::npos;
    std::size_t e = k;
    while (e < m.size() && ((m[e] >= 'A' && m[e] <= 'Z') || (m[e] >= '0' && m[e] <= '9'))) ++e;
    if (e == k || e >= m.size() || m[e] != ' ') return std::string::npos;
    k = e + 1;
  }
}

}  // namespace

std::size_t anahtar_sonu_isareti(std::string_view metin, std::size_t i) noexcept {
  return anahtar_isareti(metin, i, "END");
}

std::size_t anahtar_sonu_bul(std::string_view metin, std::size_t i) noexcept {
  for (std::size_t k = metin.find("-----END ", i); k != std::string_view::npos; k = metin.find("-----END ", k + 1))
    if (anahtar_sonu_isareti(metin, k) != std::string_view::npos) return k;
  return std::string_view::npos;
}

bool anahtar_acik_kalir(std::string_view metin) noexcept {
  std::size_t son_bas = std::string_view::npos;
  for (std::size_t k = metin.find("-----BEGIN "); k != std::string_view::npos; k = metin.find("-----BEGIN ", k + 1))
    if (anahtar_isareti(metin, k, "BEGIN") != std::string_view::npos) son_bas = k;
  return son_bas != std::string_view::npos && anahtar_sonu_bul(metin, son_bas) == std::string_view::npos;
}

std::string SatirMaskeleyici::maskele(std::string_view satir) {
  if (anahtar_acik_) {
    const std::size_t son = anahtar_sonu_bul(satir);
    if (son == std::string_view::npos) return "***";
    // The body's last characters may share the line with the END marker.
    const bool govde_var = son > 0;
    satir.remove_prefix(son);
    anahtar_acik_ = anahtar_acik_kalir(satir);
    return (govde_var ? "***" : "") + liste_->maskele(satir);
  }
  anahtar_acik_ = anahtar_acik_kalir(satir);
  return liste_->maskele(satir);
}

namespace {

// The built-in lists are part of the program: if one does not compile the build is broken, and
// the process ends the way a failed start does.
MaskeListesi derle_ya_da_dur(std::span<const MaskeKuraliTanimi> tanimlar, const char* ad) {
  auto l = MaskeListesi::derle(tanimlar);
  if (!l) {
    std::fprintf(stderr, "%s: %s\n", ad, l.error().c_str());
    std::_Exit(101);
  }
  return std::move(*l);
}

}  // namespace

std::span<const MaskeKuraliTanimi> olcum_maske_tanimlari() noexcept { return OLCUM_KURALLARI; }
std::span<const MaskeKuraliTanimi> rapor_maske_tanimlari() noexcept { return RAPOR_KURALLARI; }

// Built on first use (once, whichever threads get there first) and never destroyed: threads
// still logging while the process exits must not find them gone.
const MaskeListesi& olcum_maske_kurallari() {
  static const MaskeListesi& liste = *new MaskeListesi(derle_ya_da_dur(OLCUM_KURALLARI, "olcum_maske_kurallari"));
  return liste;
}

const MaskeListesi& rapor_maske_kurallari() {
  static const MaskeListesi& liste = *new MaskeListesi(derle_ya_da_dur(RAPOR_KURALLARI, "rapor_maske_kurallari"));
  return liste;
}

std::string rapor_maskele(std::string_view metin) { return rapor_maske_kurallari().maskele(metin); }

std::string gecmis_kimlik_maskele(std::string_view metin) {
  static const MaskeListesi& liste = *new MaskeListesi(derle_ya_da_dur(GECMIS_KURALLARI, "gecmis_kimlik_kurallari"));
  return liste.maskele(metin);
}

}  // namespace tessaravondel_lib
