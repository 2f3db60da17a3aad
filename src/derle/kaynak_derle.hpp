#pragma once
// Compiling the edited source of a stored unit, type or view: in the connection's compile session,
// under the user's compile settings, with the object's owner as the current schema; then its
// errors and status, written back into the local catalogue, one log line and the git hand-off.
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "katalog/indeks.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::derle {

// {durum, hatalar}: the status after the compile ("?" when the object is not found) and its error
// rows (LINE, POSITION, ATTRIBUTE, TEXT). Compile errors are data; only a refused run, the guard or
// the follow-up queries fail it. Handing the compiled object to the git projects is the caller's:
// that hand-off takes the application.
Sonuc<Json> kaynak_derle_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, Indeks& ix,
                                std::string_view baglanti, std::string_view owner, std::string_view tip,
                                std::string_view obje, std::string_view kaynak);

// Runs the source with the owner as the current schema and switches back to the schema the
// session had, whether the run succeeded or not. The run's reply, or its error text.
Sonuc<Json> guncel_sema_ayarla(sidecar::SidecarDurum& sidecar, const std::string& oturum, std::string_view owner,
                               std::string_view kaynak);

}  // namespace tessaravondel_lib::derle
