#pragma once
// The background synchronisation of the git projects: a poll thread per project with an interval
// that writes the objects changed in the database into the working tree, the update of the
// projects that track an object just compiled or refreshed, and the announcement of what changed
// ("git-degisiklik", after the project's automatic stage, commit and push) once a project has
// been quiet for 2.5 seconds.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "git/git.hpp"
#include "git/izlenen_ddl.hpp"
#include "git/kayit.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::git {

inline constexpr std::chrono::milliseconds POLL_ADIMI{100};
inline constexpr std::chrono::milliseconds SESSIZ_SURE{2500};
inline constexpr std::string_view POLL_IP_ONEKI = "git-ddl-poll-";

// The changes of one project not yet announced. One announcer at most waits on it at a time: a
// timer that every queued change restarts, so a burst gives one event 2.5 s after its last change
// however many changes it held.
struct GitBekleyenKayit {
  std::mutex kilit;
  std::vector<IzlenenAnahtar> objeler;  // each key once, in queue order
  std::atomic<std::uint64_t> nesil{0};  // raised by every queued change
  std::chrono::milliseconds son_degisiklik{0};
  bool duyurucu_var = false;
};

// Delivers an event: the program's passes git-degisiklik through the automatic steps first.
using GitOlayYayici = std::function<void(std::string_view ad, Json yuk)>;

// The project's record, made on first use and kept for the process's life.
std::shared_ptr<GitBekleyenKayit> git_durum_kaydi_bul(GitArkaPlanDurum& durum, std::string_view proje_ad);

// Queues the key (once) and restarts the project's quiet period, starting its announcer when none
// waits. A thread that cannot be started leaves the key queued for the next change.
void degisiklik_bildir(std::shared_ptr<const ArkaPlanSaati> saat, const std::shared_ptr<GitBekleyenKayit>& kayit,
                       std::string_view proje_ad, IzlenenAnahtar anahtar, GitOlayYayici yayici);

// The emitter's body: an event other than git-degisiklik goes out as it is; git-degisiklik gets
// the project's automatic steps and its bildirim setting as stored now, and is dropped when the
// project is gone, or neither asks for a notice nor had an automatic result.
void git_otomatik_islem(const cerceve::Uygulama& app, std::string_view ad, Json yuk);
GitOlayYayici git_olay_yayicisi(const cerceve::Uygulama& app);

// The keys of the positions (as far as the shorter list reaches) whose son_bilinen_db_hash,
// last_ddl_time or bekleyen_db_hash differ.
std::set<IzlenenAnahtar> degisen_izlenenleri_topla(const std::vector<GitTrackedObject>& guncel,
                                                   const std::vector<GitTrackedObject>& kopya);
// Those three fields of the listed keys copied into the stored project (of equal stored keys the
// later one), everything else as stored now; nothing is written when the project is gone.
Sonuc<void> poll_alanlarini_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                   const std::vector<GitTrackedObject>& guncel,
                                   const std::set<IzlenenAnahtar>& anahtarlar);

// "git-ddl-poll-" and the name, cut to the 15 bytes a Linux thread name holds (never inside a
// character).
std::string poll_ip_adi(std::string_view proje_ad);

// Starts the project's poll thread unless its interval is absent or 0 or the name has one.
void poll_baslat(const cerceve::Uygulama& app, const GitProje& proje);
// Once at start: the poll threads of every saved project; an unreadable list starts none.
void poll_iplerini_baslat(const cerceve::Uygulama& app);
// The body of one poll thread.
void ddl_poll_dongusu(cerceve::Uygulama app, std::string proje_ad, std::shared_ptr<std::atomic<bool>> dur,
                      std::uint32_t aralik_dk);

}  // namespace tessaravondel_lib::git
