#pragma once
// Git background work: the stop flags of the per-project DDL poll threads, and the queue of
// changes waiting to be announced, per project.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::git {

struct GitBekleyenKayit;  // defined by the git background module

struct GitArkaPlanDurum {
  std::mutex poll_kilidi;
  std::map<std::string, std::shared_ptr<std::atomic<bool>>> poll_bayraklari;
  std::mutex bekleyen_kilidi;
  std::map<std::string, std::shared_ptr<GitBekleyenKayit>> bekleyenler;
};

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
// failures go to the diagnostics log ("git_arkaplan_hatasi") only. The object refresh hands
// every row it reads to it through katalog::obje_teslimi_ayarla. Its body comes with the git
// projects themselves: until one can exist, nothing is connected and nothing is handed over.
void izlenen_obje_guncelle(cerceve::Uygulama app, std::string baglanti, std::string owner, std::string tip,
                           std::string ad);

}  // namespace tessaravondel_lib::git
