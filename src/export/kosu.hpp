#pragma once
// The record of one schema export run, shared by the run thread, its workers and the commands
// that watch it: counters, the progress entries of the jobs, notes, the final error, and the
// cancel and pause flags. Snapshots of it are what the export window polls.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "export/isler.hpp"

namespace tessaravondel_lib::export_ {

struct IsDurumu {
  std::string is{};
  std::string obje{};
  std::string asama{};
  std::string durum{};  // "kosuyor", "tamam", "hata", "atlandi"
  std::uint64_t satir = 0;
  std::uint64_t bayt = 0;
  std::uint64_t sureMs = 0;
  std::uint32_t oturum = 0;
  std::string not_{};
  std::uint64_t tahmini = 0;
  bool operator==(const IsDurumu&) const = default;
};

struct KosuOzeti {
  std::uint64_t toplam = 0;
  std::uint64_t biten = 0;
  std::uint64_t hatali = 0;
  std::uint64_t atlanan = 0;
  std::uint64_t satir = 0;
  std::uint64_t bayt = 0;
  std::uint64_t sureMs = 0;
  bool bitti = false;
  bool iptal = false;
  std::string dizin;
  std::optional<std::string> hata;
  std::vector<IsDurumu> satirlar;
  std::uint64_t dosyaSayisi = 0;
  std::vector<std::string> notlar;
  bool duraklatildi = false;
  // What a completed run left: its archive, its one single file, or its folder; empty before.
  std::string cikti;
  bool operator==(const KosuOzeti&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<IsDurumu>) {
  using D = IsDurumu;
  return kayit<D>("IsDurumu", alan("is", &D::is), alan("obje", &D::obje), alan("asama", &D::asama),
                  alan("durum", &D::durum), alan("satir", &D::satir), alan("bayt", &D::bayt),
                  alan("sureMs", &D::sureMs), alan("oturum", &D::oturum), alan("not", &D::not_),
                  alan("tahmini", &D::tahmini));
}

constexpr auto kayit_tanimi(std::type_identity<KosuOzeti>) {
  using O = KosuOzeti;
  return kayit<O>("KosuOzeti", alan("toplam", &O::toplam), alan("biten", &O::biten), alan("hatali", &O::hatali),
                  alan("atlanan", &O::atlanan), alan("satir", &O::satir), alan("bayt", &O::bayt),
                  alan("sureMs", &O::sureMs), alan("bitti", &O::bitti), alan("iptal", &O::iptal),
                  alan("dizin", &O::dizin), alan("hata", &O::hata), alan("satirlar", &O::satirlar),
                  alan("dosyaSayisi", &O::dosyaSayisi), alan("notlar", &O::notlar),
                  alan("duraklatildi", &O::duraklatildi), alan("cikti", &O::cikti));
}

inline constexpr std::size_t EN_FAZLA_IS_SATIRI = 200;

// The run record. The members of `ozet` that mirror the atomics (satir, bayt, iptal,
// duraklatildi) are not kept there: a snapshot takes them from the atomics.
struct Kosu {
  std::chrono::steady_clock::time_point baslama_ani;
  mutable std::mutex kilit;
  KosuOzeti ozet;
  std::atomic<std::uint64_t> satir_sayaci{0};
  std::atomic<std::uint64_t> biten_bayt{0};
  std::atomic<std::uint64_t> suren_bayt{0};
  std::atomic<bool> iptal_istendi{false};
  std::atomic<bool> duraklatma_istendi{false};
  // Told whenever a flag changes or the run ends: paused workers and the stop step wait on it.
  mutable std::condition_variable degisti;
};

std::shared_ptr<Kosu> kosu_olustur(std::uint64_t toplam, const std::filesystem::path& dizin);
KosuOzeti kosu_ozeti_al(const Kosu& k);
void is_durumu_yaz(Kosu& k, IsDurumu d);
void is_ilerleme_yaz(Kosu& k, std::string_view is, std::uint64_t satir, std::uint64_t bayt, std::uint64_t tahmini);
void is_bayti_dusur(Kosu& k, std::string_view is);
void is_bitti_say(Kosu& k, bool hatali, bool atlandi, std::uint64_t bayt, std::uint64_t dosya);
void not_ekle(Kosu& k, std::string metin);
// The same unless the run already has that very note: what every worker finds is said once.
void not_ekle_tekil(Kosu& k, std::string metin);
void dosya_sayisi_ata(Kosu& k, std::uint64_t sayi);
void cikti_ata(Kosu& k, std::string yol);
// The run ends with this error (the driver failed); `hata` replaces any earlier text.
void kosu_hata_bitir(Kosu& k, std::string metin);
// The driver's last step: ended, its final error (none for a completed run), its duration.
void kosu_bitir(Kosu& k, std::optional<std::string> hata, std::uint64_t sure_ms);

// Cancelling clears the pause, so a paused run that is cancelled stops waiting.
void kosu_iptal_et(Kosu& k);
void kosu_duraklat(Kosu& k, bool durum);
// Waits while the run is paused and not cancelled.
void duraklamayi_bekle(const Kosu& k);
// Waits until the run has ended, at most `sure`; whether it has.
bool bitmesini_bekle(const Kosu& k, std::chrono::milliseconds sure);

// "{owner}.{name}.{type}.{kind}", the key of a job in the record, the run log and a resume.
std::string is_anahtari(const KosuIsi& is);

// Whole milliseconds since `an`.
std::uint64_t gecen_ms(std::chrono::steady_clock::time_point an);

// The run the export window watches: the last one started. A start in progress is marked, so a
// second start is refused until the first has registered its run or failed.
struct ExportKosusu {
  std::filesystem::path dizin;
  std::string baglanti;
  std::shared_ptr<Kosu> kosu;
};

}  // namespace tessaravondel_lib::export_
