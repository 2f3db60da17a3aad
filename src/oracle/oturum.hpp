#pragma once
// Database sessions of a saved connection. The identity registry remembers, for every connection
// the user is connected to, which database and user the main session reached and the password
// it was opened with, so side sessions can be reopened without asking the credential store and
// can be checked to land on the same database and user.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tessaravondel_lib::oturum {

struct OturumKimligi {
  std::string db;
  std::string kul;
  std::string sifre;  // memory only

  bool operator==(const OturumKimligi&) const = default;
};

// One per process (a managed state of the application). The lock is held only for a lookup, an
// insert or a removal, never across a sidecar call.
class OturumKimlikKaydi {
 public:
  void kaydet(std::string ad, OturumKimligi k);
  std::optional<OturumKimligi> al(std::string_view ad) const;
  void sil(std::string_view ad);

 private:
  mutable std::mutex kilit_;
  std::map<std::string, OturumKimligi, std::less<>> kayitlar_;
};

// (db, kul) of a "baglan" reply: db.DB else db.db, db.KUL else db.kul, "" when not a string.
std::pair<std::string, std::string> oturum_kimligi_oku(const nlohmann::json& yanit);

void oturum_kimligi_kaydet(OturumKimlikKaydi& kayit, std::string ad, const nlohmann::json& yanit, std::string sifre);
std::optional<OturumKimligi> oturum_kimligi_al(const OturumKimlikKaydi& kayit, std::string_view ad);
void oturum_kimligi_sil(OturumKimlikKaydi& kayit, std::string_view ad);

}  // namespace tessaravondel_lib::oturum
