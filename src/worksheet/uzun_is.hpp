#pragma once
// Long-running statements as background jobs: each job has its own database session (named
// "<connection>::is<id>") and its own thread, runs without a time limit, and leaves a record in
// memory that the UI lists, polls, cancels, removes and opens. A query job keeps its first 1000
// rows. Two read-only checks look at the database on a job's behalf: whether an interrupted
// ONLINE index build left its entry in the dictionary, and what the job's session is doing on
// the server.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::uzun_is {

// A job as the UI receives it.
struct UzunIsKaydi {
  std::uint64_t id = 0;
  std::string baglanti;
  std::string sql;
  std::string durum;  // "kosuyor", "bitti", "hata", "iptal", "kopuk"
  std::uint64_t baslangic_ms = 0;
  std::uint64_t sure_ms = 0;
  std::optional<std::string> hata;
  std::optional<std::int64_t> satir;
  std::optional<std::string> uyari;
  std::optional<std::string> sunucu;
  bool sonuc_var = false;
  // The statement's changes were committed: a job's session is closed when the job ends, and a
  // close without a commit would roll back what the job reports as done.
  bool commit_edildi = false;
};

constexpr auto kayit_tanimi(std::type_identity<UzunIsKaydi>) {
  using K = UzunIsKaydi;
  return kayit<K>("UzunIsKaydi",
                  alan("id", &K::id),
                  alan("baglanti", &K::baglanti),
                  alan("sql", &K::sql),
                  alan("durum", &K::durum),
                  alan("baslangicMs", &K::baslangic_ms),
                  alan("sureMs", &K::sure_ms),
                  alan("hata", &K::hata),
                  alan("satir", &K::satir),
                  alan("uyari", &K::uyari),
                  alan("sunucu", &K::sunucu),
                  alan("sonucVar", &K::sonuc_var),
                  alan("commitEdildi", &K::commit_edildi).varsayilan());
}

inline constexpr std::string_view KOSUYOR = "kosuyor";
inline constexpr std::string_view BITTI = "bitti";
inline constexpr std::string_view HATA = "hata";
inline constexpr std::string_view IPTAL = "iptal";
inline constexpr std::string_view KOPUK = "kopuk";

// Rows a query job keeps.
inline constexpr std::int64_t SORGU_SATIR_SINIRI = 1000;

struct UzunIs {
  UzunIsKaydi kayit;
  // kolonlar, tipler, satirlar, bitti; shared with the readers, never changed once stored
  std::shared_ptr<const Json> sonuc;
  // A cancel request is on its way to the sidecar: the job's thread waits for its answer before
  // it takes its outcome, so that a cancelled job never ends as finished.
  bool iptal_suruyor = false;
  // The thread has taken its outcome (and may be committing it): a cancel now comes too late.
  bool bitiriliyor = false;
};

// Starts a job's thread with the given name and body; fails when the operating system cannot
// start it. Tests replace it to hold, run or refuse the bodies themselves.
using IplikBaslatici = std::function<Sonuc<void>(std::string ad, std::function<void()> govde)>;

Sonuc<void> isletim_sistemi_ipligi(std::string ad, std::function<void()> govde);

// Managed state: the jobs by id behind one lock, the id counter and the thread starter.
struct UzunIsDurum {
  std::mutex kilit;
  std::condition_variable iptal_yanitlandi;
  std::map<std::uint64_t, std::shared_ptr<UzunIs>> isler;
  std::uint64_t son_id = 0;  // ids are taken under the lock: 1, 2, ... never reused
  IplikBaslatici baslatici = isletim_sistemi_ipligi;
};

// ---- pure parts ------------------------------------------------------------------------------

// Whether the statement is a query (its first word after blanks and comments is SELECT or WITH).
bool sorgu_mu(std::string_view sql);
// The job's label: its words joined by single blanks, at most 60 characters.
std::string is_etiketi(std::string_view sql);
// A quoted identifier keeps its case without its quotes; any other is upper-cased.
std::string tanimlayici_normalle(std::string_view ad);

struct IndeksAdi {
  std::optional<std::string> owner;
  std::string indeks;
  bool operator==(const IndeksAdi&) const = default;
};
// The index an ONLINE build or rebuild names, normalised; none for any other statement.
std::optional<IndeksAdi> online_indeks_adi(std::string_view sql);


// ---- database side ---------------------------------------------------------------------------

// The warning about an unfinished ONLINE index entry that the statement may have left, checked
// through the given session; none when there is nothing to say or the check itself failed.
std::optional<std::string> online_indeks_izi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                             std::string_view oturum_adi, std::string_view baglanti,
                                             std::string_view sql);

// ---- command bodies (on a worker thread; they may block) --------------------------------------

// The job's thread keeps the opener (sessions, the log, the end-of-job events) and both states:
// all three are valid while the application is.
Sonuc<std::uint64_t> uzun_is_baslat(const oturum::OturumAcici& acici, UzunIsDurum& durum, sidecar::SidecarDurum& yan,
                                    std::string_view baglanti, std::string sql);
// Newest start first.
std::vector<UzunIsKaydi> uzun_isler(UzunIsDurum& durum);
// The stored result, or null.
Json uzun_is_sonuc(UzunIsDurum& durum, std::int64_t id);
// Fails with the sidecar's error when the break could not be sent; the job then keeps running.
Sonuc<void> uzun_is_iptal(UzunIsDurum& durum, sidecar::SidecarDurum& yan, std::int64_t id);
Sonuc<void> uzun_is_sil(UzunIsDurum& durum, std::int64_t id);
// The job's state on the server in one sentence (also stored in the job's `sunucu`).
Sonuc<std::string> uzun_is_denetle(const oturum::OturumAcici& acici, UzunIsDurum& durum, sidecar::SidecarDurum& yan,
                                   std::int64_t id);

// The server status query, looked up by the job session's client identifier.
inline constexpr std::string_view SUNUCU_DURUM_SORGUSU =
    "SELECT sid, status AS durum, event AS olay, last_call_et AS sure FROM v$session WHERE client_identifier = :ci";

// The side session of the status check: its own, so that a check never queues behind (or
// changes the state of) the DBA views' shared session.
std::string denetim_oturumu_adi(std::string_view baglanti);
std::string is_oturumu_adi(std::string_view baglanti, std::uint64_t id);

}  // namespace tessaravondel_lib::uzun_is
