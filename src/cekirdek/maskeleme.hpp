#pragma once
// Removing secrets from text before it is logged or leaves the computer: ordered lists of
// regular-expression rules, compiled once per process and shared by every thread.
//
// The patterns have Unicode semantics: (?i) folds case the Unicode way, \s, \w and \b are the
// Unicode classes. Text that is not valid UTF-8 is accepted as it is: an ill-formed sequence
// matches nothing, no match reaches across it, and it comes back unchanged. Nothing here depends on anything but PCRE2, so the fuzz
// target can build it alone.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

// The UTF-8 sequence at s[i] (i < s.size()): a well-formed one with its length, or an ill-formed
// one with the length of its maximal subpart (at least 1; the unit that a decoder replaces by
// one U+FFFD). Well-formed is RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
struct Utf8Dizisi {
  std::size_t uzunluk;
  bool gecerli;
};
Utf8Dizisi utf8_dizisi(std::string_view s, std::size_t i) noexcept;

// Where a rule's next match may start, found without the engine: no match starts in
// [konum, bas), and when none starts in [bas, sinir] none starts before sinir + 1 either.
struct MaskeAdayi {
  std::size_t bas;
  std::size_t sinir;
};
// The next such stretch at or after `konum` (a character boundary), or none when no match can
// start at or after it. Returned offsets are character boundaries, bas <= sinir, konum <= sinir.
using MaskeAdayBulucu = std::optional<MaskeAdayi> (*)(std::string_view metin, std::size_t konum);

// One rule as written: the pattern, and the replacement where "${n}" stands for the text of
// capturing group n of the match (an unset group gives nothing); everything else is literal.
// `aday`, when set, is a cheap scan for what every match must contain: the engine then runs only
// around those places, with exactly the output it gives when it tries every position.
struct MaskeKuraliTanimi {
  std::string_view desen;
  std::string_view yerine;
  MaskeAdayBulucu aday = nullptr;
  // The rule masks a private key's body up to its end marker, or to the end of the text when
  // the marker is not there. Where bytes that are not UTF-8 cut the text into stretches (which
  // the rules see one by one), a key left open in one stretch runs on through the next ones up
  // to its end marker, the bytes between included: a key is not shown because a byte in its
  // body was broken.
  bool anahtar_govdesi = false;
};

class MaskeListesi {
 public:
  // Compiles the rules in order. A pattern that does not compile, or a replacement that names a
  // group its pattern lacks, is the error (with the rule's position).
  // jit false keeps to the interpreter (the engine's fallback where the platform has no JIT).
  // aday false ignores the rules' candidate scans (tests compare both ways).
  static Sonuc<MaskeListesi> derle(std::span<const MaskeKuraliTanimi> tanimlar, bool jit = true, bool aday = true);

  MaskeListesi(MaskeListesi&&) noexcept;
  MaskeListesi& operator=(MaskeListesi&&) noexcept;
  ~MaskeListesi();

  // Every rule in order, each replacing all non-overlapping matches from left to right and
  // working on the output of the one before. The error is the engine giving up (a match limit),
  // which the built-in patterns are written never to reach; tests and the fuzz target use this
  // form to prove it.
  Sonuc<std::string> uygula(std::string metin) const;

  // The same, never failing. Should the engine give up on a rule after all, the text from that
  // point on is replaced by "***": a secret must not slip through because matching was hard.
  std::string maskele(std::string_view metin) const;

  std::size_t kural_sayisi() const noexcept;

 private:
  struct Ic;
  explicit MaskeListesi(std::unique_ptr<Ic> ic);
  bool uygula_ic(std::string& metin, std::string* hata_metni) const;
  std::unique_ptr<Ic> ic_;
};

// Private key markers as PEM writes them: "-----BEGIN " or "-----END ", at most three words of
// capital letters and digits each followed by a blank, then "PRIVATE KEY-----".
// The offset just past the END marker that starts at `i`, or npos when none starts there.
std::size_t anahtar_sonu_isareti(std::string_view metin, std::size_t i) noexcept;
// The offset where the first END marker at or after `i` starts, or npos.
std::size_t anahtar_sonu_bul(std::string_view metin, std::size_t i = 0) noexcept;
// Whether the text leaves a private key open: its last BEGIN marker has no END marker after it.
bool anahtar_acik_kalir(std::string_view metin) noexcept;

// A log written line by line (the sidecar's standard error): each line through a list's rules,
// and the lines of a private key whose BEGIN marker came on an earlier line masked whole up to
// its END marker. One per log, used by one writer at a time.
class SatirMaskeleyici {
 public:
  explicit SatirMaskeleyici(const MaskeListesi& liste) : liste_(&liste) {}
  std::string maskele(std::string_view satir);

 private:
  const MaskeListesi* liste_;
  bool anahtar_acik_ = false;
};

// The rules as written, for building the same lists in other ways (tests: without JIT).
std::span<const MaskeKuraliTanimi> olcum_maske_tanimlari() noexcept;
std::span<const MaskeKuraliTanimi> rapor_maske_tanimlari() noexcept;

// The rules of the diagnostics log (also used for the sidecar's log and statement summaries): a
// private key's body, the value after IDENTIFIED BY, password members of JSON, password
// key=value pairs, the password of user/password@service (bare or quoted), the new password of
// SQL*Plus's PASSWORD command and the value after a key naming a token or an API key.
const MaskeListesi& olcum_maske_kurallari();

// The rules of error reports: besides database passwords (bare or quoted in a connect string),
// private keys' bodies, URL credentials, Bearer and Basic values, access tokens of well-known
// services, SQL*Plus CONNECT and PASSWORD passwords and the value after any key that names a
// password, secret, token, API key or the store's access header.
const MaskeListesi& rapor_maske_kurallari();

// The masked copy of a text: every rule of rapor_maske_kurallari. Never fails; a text without
// matches comes back unchanged.
std::string rapor_maskele(std::string_view metin);

// For the query history: the password of user/password@service and of URL credentials.
std::string gecmis_kimlik_maskele(std::string_view metin);

}  // namespace tessaravondel_lib
