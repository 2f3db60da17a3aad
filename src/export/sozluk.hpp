#pragma once
// The comments and grants of a batch of export jobs, loaded in a few dictionary queries (up to
// 1000 names each) instead of per object, and the COMMENT and GRANT statements written from it.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::export_ {

struct IsciOturumu;
struct MetadataErisimi;

struct YetkiSatiri {
  std::string grantee;
  std::string privilege;
  bool grantable = false;
  bool operator==(const YetkiSatiri&) const = default;
};

struct YorumKaydi {
  std::optional<std::string> tablo;
  std::vector<std::pair<std::string, std::string>> kolonlar;
  bool operator==(const YorumKaydi&) const = default;
};

// Keyed by owner and object name as the catalogue holds them (the loader's input, the rows'
// TABLE_NAME).
struct Sozluk {
  std::unordered_map<std::string, std::vector<YetkiSatiri>> yetkiler;
  std::unordered_map<std::string, YorumKaydi> tablo_yorumlari;
  // What the load could not give in full, for the run's notes, in the UI's language.
  std::vector<std::string> notlar;
  static std::string anahtar(std::string_view owner, std::string_view ad);
};

// Per owner (byte order) and chunk of 1000 names: grants, table comments, column comments. The
// first failing query ends the load with its error. ALL_TAB_PRIVS holds every grant of the
// user's own objects but, of another schema's, only those the user takes part in: another
// owner's grants are read from DBA_TAB_PRIVS unless `erisim` says the session has no catalogue
// role, and when that view cannot be read (ORA-00942, ORA-01031) from ALL_TAB_PRIVS with a note.
Sonuc<Sozluk> sozluk_yukle(const IsciOturumu& o, const std::vector<std::pair<std::string, std::string>>& objeler,
                           bool grantlar, bool yorumlar, const MetadataErisimi& erisim);

std::string obje_yorumlari_yaz(const Sozluk& s, std::string_view owner, std::string_view ad, bool sema_oneki);
std::string obje_grantlari_yaz(const Sozluk& s, std::string_view owner, std::string_view ad, bool sema_oneki);

// 'text' with every "'" doubled, one per text.
std::vector<std::string> kolon_literalleri(const std::vector<std::string>& metinler);

}  // namespace tessaravondel_lib::export_
