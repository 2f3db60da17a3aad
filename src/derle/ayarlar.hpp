#pragma once
// How PL/SQL is compiled (the user's choice, kept for the whole process), the guard every compile
// of a connection starts with, and the ALTER ... COMPILE statement of one object. Compiles never
// run in a worksheet's session: they run in the connection's side session "<connection>::derle".
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::derle {

inline constexpr std::string_view DERLEME_OTURUMU_EKI = "::derle";

struct DerlemeAyarlari {
  std::string uyarilar = "ENABLE:ALL";
  std::int64_t optimizasyon = 2;
  std::string plscope = "IDENTIFIERS:NONE";
  bool debug_bilgisi = false;
};

// Replaces the stored settings as a whole; fails only when the store's lock was left by a failure.
Sonuc<void> derleme_ayarla(DerlemeAyarlari ayarlar);
// A copy of the stored settings, the defaults while none were stored (or the lock is poisoned).
DerlemeAyarlari derleme_ayarlari_al();
// The four ALTER SESSION statements, in the order they are sent: warnings, optimise level (1 when
// debug information is asked for, else clamped into 0..3), PL/Scope, debug.
std::array<std::string, 4> derleme_oturum_ayarlari(const DerlemeAyarlari& a);

// ALTER <type> "OWNER"."NAME" COMPILE [BODY], or ALTER PUBLIC SYNONYM "NAME" COMPILE. Double
// quotes inside owner and name are dropped; the type is written as given.
std::string derleme_tip_anahtari(std::string_view owner, std::string_view ad, std::string_view tip);

// Whether ALTER ... COMPILE takes this object type. Anything else would put foreign text into the
// statement, so it is never sent.
bool derlenebilir_tip_mi(std::string_view tip);

// Held by one compile of a connection from its guard to its end. The sidecar's list of running
// calls is only a snapshot: two compiles of one connection could both pass it and interleave their
// CURRENT_SCHEMA switches in the shared session, creating an unqualified unit in the other's
// schema. So the program also keeps its own set of connections being compiled.
class DerlemeIzni {
 public:
  DerlemeIzni(DerlemeIzni&&) noexcept = default;
  DerlemeIzni& operator=(DerlemeIzni&&) noexcept = default;
  ~DerlemeIzni();
  const std::string& oturum() const { return oturum_; }

 private:
  friend Sonuc<DerlemeIzni> derleme_suruyor_mu(const oturum::OturumAcici&, sidecar::SidecarDurum&, std::string_view);
  DerlemeIzni(std::string baglanti, std::string oturum);
  std::unique_ptr<std::string> baglanti_;  // empty after a move
  std::string oturum_;
};

// Refuses with "kaynak.derleme-suruyor" while another compile of the connection runs (in this
// program, or as the sidecar sees the compile session busy); otherwise yields the compile session,
// opened when the sidecar does not hold it.
Sonuc<DerlemeIzni> derleme_suruyor_mu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                      std::string_view baglanti);

}  // namespace tessaravondel_lib::derle
