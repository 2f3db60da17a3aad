#pragma once
// Database sessions of a saved connection. Every session lives in the sidecar under a name: the
// main session is named like the connection, side sessions "name::suffix". The identity registry
// remembers, for every connection the user is connected to, which database and user the main
// session reached and the password it was opened with, so side sessions can be reopened without
// asking the credential store and are checked to land on the same database and user.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/gizli.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglanti_tanim.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::oturum {

struct OturumKimligi {
  std::string db;
  std::string kul;
  Gizli sifre;  // memory only

  OturumKimligi(std::string d, std::string k, Gizli s) : db(std::move(d)), kul(std::move(k)), sifre(std::move(s)) {}
  // Side sessions take their own copy of the identity; each copy wipes its password.
  OturumKimligi(const OturumKimligi& o) : db(o.db), kul(o.kul), sifre(o.sifre.kopya()) {}
  OturumKimligi(OturumKimligi&&) = default;
  OturumKimligi& operator=(OturumKimligi&&) = default;
  bool operator==(const OturumKimligi& o) const { return db == o.db && kul == o.kul && sifre == o.sifre.ac(); }
};

// One per process (a managed state of the application). The lock is held only for a lookup, an
// insert or a removal, never across a sidecar call. Passwords of removed or replaced entries are
// wiped by their own type when removed or replaced.
class OturumKimlikKaydi {
 public:
  ~OturumKimlikKaydi();
  void kaydet(std::string ad, OturumKimligi k);
  std::optional<OturumKimligi> al(std::string_view ad) const;
  void sil(std::string_view ad);

 private:
  mutable std::mutex kilit_;
  std::map<std::string, OturumKimligi, std::less<>> kayitlar_;
};

// An earlier session of the same name that the sidecar saw abandoned.
struct EskiOturum {
  std::optional<std::uint64_t> sid;
  std::optional<std::uint64_t> serial;
  std::optional<std::string> inst;
  bool yetim = false;
};

EskiOturum yetim_oturum_oku(const Json& eski);

// (db, kul) of a "baglan" reply: db.DB else db.db, db.KUL else db.kul, "" when not a string.
std::pair<std::string, std::string> oturum_kimligi_oku(const Json& yanit);

void oturum_kimligi_kaydet(OturumKimlikKaydi& kayit, std::string ad, const Json& yanit, Gizli sifre);
std::optional<OturumKimligi> oturum_kimligi_al(const OturumKimlikKaydi& kayit, std::string_view ad);
void oturum_kimligi_sil(OturumKimlikKaydi& kayit, std::string_view ad);

// Fails with "ws.baglanti-kapali" unless the user is connected to the connection.
Sonuc<void> acik_oturum_gerekli(const OturumKimlikKaydi& kayit, std::string_view baglanti);

// Side sessions are opened only for a connected connection; long jobs and export workers run on
// their own and may open theirs from the stored password.
bool oturum_hazir_mi(bool kayitli, std::string_view baglanti, std::string_view oturum_adi);

struct BaglanSonucu {
  Json yanit;
  std::optional<EskiOturum> eski;
};

// Closes any session of that name, then logs on with the definition.
Sonuc<BaglanSonucu> baglan_gonder(sidecar::SidecarDurum& durum, const BaglantiTanim& tanim, const Gizli& sifre,
                                  std::string_view oturum_adi, const Gizli* yeni_sifre);

// Holds the opening of one session name: two callers that both find a session missing would
// otherwise both connect it, and the second connect closes the session the first one is opening
// (or is refused as already connected). Held from the look-up until the session is prepared.
class AcilisSirasi {
 public:
  AcilisSirasi(sidecar::SidecarDurum& durum, std::string_view oturum_adi);
  AcilisSirasi(const AcilisSirasi&) = delete;
  AcilisSirasi& operator=(const AcilisSirasi&) = delete;

 private:
  std::shared_ptr<std::mutex> kilit_;  // declared first: released after the lock below
  std::unique_lock<std::mutex> tutulan_;
};

// Counts a successful reopen of a session, taken under its AcilisSirasi: a caller whose call went
// out before it and lost its link then only repeats the call (sidecar_cagir_yeniden_dene).
void yeniden_acildi(sidecar::SidecarDurum& durum, std::string_view oturum_adi);

// What opening a session of a saved connection uses: the saved connections (definition, password
// and the identity the main session reached), the log, and the pages' events, which hear of an
// abandoned session cleaned up on the way. A binding passes its application handle, which
// converts; valid while the application is.
class OturumAcici {
 public:
  OturumAcici(const cerceve::Uygulama& app) noexcept;  // NOLINT(google-explicit-constructor)

  const baglantilar::BaglantiDeposu& depo() const noexcept { return depo_; }
  const Gunluk& gunluk() const noexcept { return gunluk_; }
  OturumKimlikKaydi& kimlikler() const { return depo_.oturum_kimlikleri(); }
  Sonuc<void> olay_yay(std::string_view ad, const Json& yuk) const;

 private:
  baglantilar::BaglantiDeposu depo_;
  Gunluk gunluk_;
  cerceve::OlayRolu* olaylar_;
};

// Makes sure the named session of the connection is open on the same database and user as the
// main session; reopens it when the sidecar no longer has it.
Sonuc<Json> oturum_hazirla(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                           std::string_view oturum_adi, bool bildir);

// "durum" first: only a session the sidecar does not hold is prepared.
Sonuc<void> oturum_acik_tut(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                            std::string_view oturum_adi, bool bildir);

// A call on the connection's main session, repeated once after reopening it when the link was lost.
// Callers that lost the link together reopen it once: the others wait for that and only repeat.
Sonuc<Json> sidecar_cagir_yeniden_dene(const OturumAcici& acici, sidecar::SidecarDurum& durum,
                                       std::string_view baglanti, std::string_view metod, Json params);

// The environment tag (`tip`) of the saved definition of that name.
std::optional<std::string> baglanti_tanimi_bul(const baglantilar::BaglantiDeposu& depo, std::string_view baglanti);

// Opens several sessions of a connection at once, each on its own thread; the first error wins.
Sonuc<void> oturumlari_birlikte_hazirla(const OturumAcici& acici, sidecar::SidecarDurum& durum,
                                        std::string_view baglanti, const std::vector<std::string>& oturum_adlari,
                                        bool bildir);

// ---- stale sessions ------------------------------------------------------------------------

inline constexpr std::string_view ESKI_OTURUM_SORGUSU =
    "SELECT sys_context('userenv','sid') AS benim_sid, sys_context('userenv','instance') AS benim_inst, s.sid AS "
    "sid, s.serial# AS serial, s.client_identifier AS ci, s.module AS modul, s.status AS durum FROM dual LEFT OUTER "
    "JOIN v$session s ON s.sid = :sid";

// Checks through the new session whether the abandoned one still lives and is ours, kills it if
// so, and reports what happened in the reply's `eskiOturum`, the log and (bildir) the event
// "eski-oturum". Never fails the caller.
void eski_oturum_temizle(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view oturum_adi,
                         const std::optional<EskiOturum>& eski, Json& yanit, bool bildir);

std::string kisa_hata(std::string_view metin);
bool killed_mi(std::string_view metin);
std::string tamsayi_yaz(std::optional<std::uint64_t> n);

}  // namespace tessaravondel_lib::oturum
