#pragma once
// The note of a running LLM server, kept in the plug-ins folder while the server runs. A server
// is killed by the kernel when the program ends, but not what the server itself started (a
// wrapper script's real server keeps the port and the model): at the plug-in's next start the
// note finds what an earlier run left and stops it.
//
// A process is taken for the one the note names only when /proc proves it: the note holds the
// server's pid, which is also its process group, its session, its start time and the boot it
// was started in. Only members of that group and session that started no earlier than the
// server, in the same boot, are stopped, and only when the group's leader is gone or is still
// the very process the note names. A pid used again by an unrelated process is left alone.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::eklentiler {

// A process as /proc shows it.
struct SurecKimligi {
  pid_t pid = 0;
  pid_t ebeveyn = 0;
  pid_t grup = 0;
  pid_t oturum = 0;
  std::uint64_t baslangic = 0;  // clock ticks after the boot
};

std::optional<SurecKimligi> surec_kimligi(pid_t pid);
// This boot's id (/proc/sys/kernel/random/boot_id).
std::string acilis_kimligi();

// "<plug-ins folder>/.sunucular/<id>.json": a folder no plain plug-in id can name.
std::filesystem::path sunucu_kaydi_yolu(const std::filesystem::path& eklentiler, std::string_view id);

// Notes the server with that pid, which leads its own process group.
Sonuc<void> sunucu_kaydi_yaz(const std::filesystem::path& yol, pid_t pid);
void sunucu_kaydi_sil(const std::filesystem::path& yol);

// Stops what is left of the noted server and removes the note; gives the number of processes
// stopped. Waits, bounded, until they have gone, so the port is free for the next server.
std::size_t artik_sunucuyu_durdur(const std::filesystem::path& yol);

}  // namespace tessaravondel_lib::eklentiler
