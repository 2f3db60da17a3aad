#pragma once
// Database monitoring's state: the running monitors by connection, each monitor's shared
// counters, and the switch that allows the queries on the licensed diagnostics views.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::izleme {

// One monitor's counters. The first three fields are set before the record is shared; the
// worker is the only writer afterwards, the status readers take the atomics without a lock and
// only sonHata under its own small lock.
struct IzlemeSayaclari {
  std::uint64_t temelAralikMs = 10000;
  std::int64_t saklamaGun = 7;
  std::int64_t baslangic = 0;

  std::atomic<std::uint64_t> aralikMs{10000};
  std::atomic<std::uint64_t> ornek{0};
  std::atomic<std::uint64_t> satir{0};
  std::atomic<std::uint64_t> hata{0};
  // Samples the store refused (a full disk, a broken file): never counted in ornek or satir.
  std::atomic<std::uint64_t> yazmaHata{0};
  std::atomic<std::uint64_t> metrikHata{0};
  std::atomic<std::uint64_t> metrikHer{1};
  std::atomic<std::uint64_t> metrikSureUs{0};
  std::atomic<std::uint64_t> sonSureUs{0};
  std::atomic<std::uint64_t> toplamSureUs{0};
  std::atomic<bool> backoff{false};
  std::atomic<bool> kopuk{false};
  // The last sample could not be stored: the monitor samples but records nothing.
  std::atomic<bool> yazamiyor{false};

  void son_hata_yaz(std::optional<std::string> metin);
  std::optional<std::string> son_hata() const;

  // The worker tells when it has ended, for those that must not outlive what it uses (tests,
  // which tear the application down after each case). Nothing in the program waits for it.
  void bitti_isaretle();
  bool bitti_bekle(std::chrono::milliseconds sure) const;

 private:
  mutable std::mutex kilit_;
  std::optional<std::string> son_hata_;
  mutable std::condition_variable bitti_sinyali_;
  bool bitti_ = false;
};

// One running monitor; both halves are shared with its worker thread.
struct Izleyici {
  std::shared_ptr<std::atomic<bool>> dur;
  std::shared_ptr<IzlemeSayaclari> sayaclar;
};

struct IzlemeDurum {
  std::mutex kilit;
  // A key without a value is a start still in progress.
  std::map<std::string, std::optional<Izleyici>> izleyiciler;
  // Whether queries on the licensed diagnostics views may be sent; read and written without
  // the lock.
  std::atomic<bool> lisans{false};
};

// d milliseconds as whole microseconds: truncated, 0 below zero, the largest value when it does
// not fit.
std::uint64_t sure_us(double ms) noexcept;

// The sample budget of an interval: 2 % of it within 100..1000 ms.
double ornek_butcesi_ms(std::uint64_t aralik_ms) noexcept;

// The status object of one running monitor.
Json izleme_durum_json(const IzlemeSayaclari& s, std::string_view baglanti);

// The outcome of claiming a connection for a start.
struct KayitAcma {
  std::optional<Json> calisan;  // the running monitor's status: the start has nothing to do
};
// Under the lock: a running monitor gives its status; a start in progress gives the error text;
// an absent connection gets a placeholder and the caller goes on.
Sonuc<KayitAcma> izleme_kaydi_ac(IzlemeDurum& durum, std::string_view baglanti);
// Removes the connection's entry only while it is a placeholder.
void izleme_kaydi_sil(IzlemeDurum& durum, std::string_view baglanti);

// Puts the new monitor under its key in place of the placeholder. When the key meanwhile holds
// another running monitor (two starts both got through) or is gone (a stop came during the
// start), the new monitor is stopped at once and the registered status, or none, is answered:
// no sampler is ever left running without an entry through which it could be stopped.
std::optional<Json> izleme_kaydet(IzlemeDurum& durum, std::string_view baglanti, const Izleyici& yeni);

// Removes the entry whatever it holds; the running monitor it held, if any.
std::optional<Izleyici> izleme_kaydini_cikar(IzlemeDurum& durum, std::string_view baglanti);

// The worker's own end (store not openable): its entry goes, but only while it is still its own.
void izleme_kendi_kaydini_sil(IzlemeDurum& durum, std::string_view baglanti,
                              const std::shared_ptr<std::atomic<bool>>& dur);

// The exit step: empties the map and raises the stop flag of every running monitor, without
// waiting for the sampler threads.
void izlemeleri_durdur(IzlemeDurum& durum);

// "izleme-" and the connection name, cut to the 15 bytes a Linux thread name holds, on a
// character boundary.
std::string iplik_adi(std::string_view baglanti);

}  // namespace tessaravondel_lib::izleme
