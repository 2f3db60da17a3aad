#pragma once
// Git background work: the stop flags of the per-project DDL poll threads, and the queue of
// changes waiting to be announced, per project.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::git {

struct GitBekleyenKayit;  // defined by the git background module

// Time as the background work sees it: a monotonic clock and a wait. The program runs on the
// real one; tests move their own, so no test waits out a poll interval or a quiet period.
struct ArkaPlanSaati {
  virtual ~ArkaPlanSaati() = default;
  virtual std::chrono::milliseconds simdi() const = 0;
  virtual void bekle(std::chrono::milliseconds sure) const = 0;
};
std::shared_ptr<const ArkaPlanSaati> gercek_arka_plan_saati();

struct GitArkaPlanDurum {
  std::mutex poll_kilidi;
  std::map<std::string, std::shared_ptr<std::atomic<bool>>> poll_bayraklari;
  std::mutex bekleyen_kilidi;
  std::map<std::string, std::shared_ptr<GitBekleyenKayit>> bekleyenler;
  // Set before any background thread starts, and not changed afterwards.
  std::shared_ptr<const ArkaPlanSaati> saat = gercek_arka_plan_saati();
  std::chrono::milliseconds dakika{60000};
  // Poll threads that have not ended yet.
  std::mutex calisan_kilidi;
  std::condition_variable calisan_degisti;
  int calisan_poll = 0;
};

// The test setting naming the length of a poll interval's minute in milliseconds.
inline constexpr const char* DAKIKA_AYARI = "TSVDL_TEST_DAKIKA_MS";

// Made once at start; a minute lasts as long as the test setting says when it is a whole number
// from 1 to 3,600,000, else 60 seconds.
std::shared_ptr<GitArkaPlanDurum> GitArkaPlanDurum_yeni();

// Second shutdown step: empties the poll map and raises every thread's stop flag, without
// waiting for the threads.
void git_arkaplani_durdur(GitArkaPlanDurum& durum);

// Takes the project's poll thread out of the map and raises its stop flag without waiting for
// it; a name without a poll thread is no error.
void poll_durdur(GitArkaPlanDurum& durum, std::string_view ad);

}  // namespace tessaravondel_lib::git

namespace tessaravondel_lib::git {

// Brings the files of every git project of the connection that tracks the object up to date and
// queues a git-degisiklik notification; runs on a detached thread its caller starts, and its
// failures go to the diagnostics log ("git_arkaplan_hatasi") only. The compile and the object
// refresh hand their objects to it through katalog::obje_teslimi_ayarla, which the start
// sequence connects.
void izlenen_obje_guncelle(cerceve::Uygulama app, std::string baglanti, std::string owner, std::string tip,
                           std::string ad);

}  // namespace tessaravondel_lib::git
