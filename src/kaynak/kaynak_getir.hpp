#pragma once
// The text of one database object, type by type: PL/SQL sources from the dictionary, CREATE
// statements built for views, materialized views, sequences and links, DBMS_METADATA's DDL for
// indexes and synonyms. A fetched text is kept in the connection's open catalogue, which answers
// the next request without the database.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "katalog/indeks.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::kaynak {

struct KaynakSonucu {
  std::string icerik;
  std::string nereden;  // "cache" or "db"
  std::int64_t sure_ms = 0;
};
constexpr auto kayit_tanimi(std::type_identity<KaynakSonucu>) {
  using K = KaynakSonucu;
  return kayit<K>("KaynakSonucu", alan("icerik", &K::icerik), alan("nereden", &K::nereden),
                  alan("sure_ms", &K::sure_ms));
}

struct KaynakIstegi {
  std::optional<std::string> baglanti;  // none: no connection is named
  std::string owner;
  std::string tip;  // as the dictionary spells it, compared exactly
  std::string obje;
  bool taze = false;  // skip the cache
  // false: the fetched text is not written into the cache here; the caller writes it (many
  // texts in one transaction)
  bool onbellege_yaz = true;
};

// The text of a sorgula reply for the request's type (the row shapes of the dictionary queries),
// or the type's not-found text.
Sonuc<std::string> kaynak_metni_kur(const KaynakIstegi& istek, const Json& yanit);
// The cache clause of a sequence from CACHE_SIZE as text: "CACHE n" above 1, "NOCACHE" at 1 or
// below, and for what is no 64-bit decimal "CACHE" with the trimmed text.
std::string onbellek_ifadesi(std::string_view cache_size);

// The work itself, on the calling thread (a blocking one): the catalogue's cached text first, else
// the dictionary through the connection's main session.
Sonuc<KaynakSonucu> kaynak_getir_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix,
                                        const KaynakIstegi& istek);

// kaynak_getir_gorevi on a thread of its own, waited for; a failure that escapes the work becomes
// its error text. For callers outside the command layer (the git code).
Sonuc<KaynakSonucu> kaynak_oku(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix,
                               KaynakIstegi istek);

}  // namespace tessaravondel_lib::kaynak
