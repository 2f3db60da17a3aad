#pragma once
// Git background work: the stop flags of the per-project DDL poll threads, and the queue of
// changes waiting to be announced, per project.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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

}  // namespace tessaravondel_lib::git
