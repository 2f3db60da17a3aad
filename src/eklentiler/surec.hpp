#pragma once
// Running plug-ins: a plug-in is a child process that reads one JSON request per line on its
// standard input and writes JSON lines on its standard output, each relayed to the pages as an
// event on the plug-in's channel. A plug-in with a local LLM server gets the server started
// first and its address in PELVORAN_SERVER; the server lives exactly as long as the plug-in, and
// neither outlives the program (see cocuk_surec.hpp and sunucu_kaydi.hpp).
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cekirdek/cocuk_surec.hpp"
#include "cekirdek/gizli.hpp"
#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "eklentiler/eklentiler.hpp"
#include "eklentiler/klasor.hpp"
#include "eklentiler/model.hpp"

namespace tessaravondel_lib::eklentiler {

// The longest output line of a plug-in that is relayed. A plug-in's events are steps, results
// and findings of some kilobytes; a line past this is dropped with a note in the log.
inline constexpr std::size_t EKLENTI_SATIR_EN_COK = 16u << 20;

// One running plug-in. Dropping it stops the plug-in, then its server.
struct CalisanEklenti {
  CocukSurec surec;
  std::optional<CocukSurec> llm_sureci;
  std::filesystem::path llm_kaydi;  // the server's note, removed once the server is stopped
  int girdi = -1;  // the writer end of the plug-in's standard input
  std::uint64_t sayac = 0;
  // Set by the output reader at the end of the plug-in's output, before it says "surec-bitti":
  // the process may not have been reaped yet, but it can answer nothing any more.
  std::shared_ptr<std::atomic<bool>> cikti_bitti = std::make_shared<std::atomic<bool>>(false);

  /** The plug-in has ended: its process is gone, or its output is. */
  bool bitti();

  CalisanEklenti() = default;
  CalisanEklenti(const CalisanEklenti&) = delete;
  CalisanEklenti& operator=(const CalisanEklenti&) = delete;
  ~CalisanEklenti();
};

// A start in progress, shared by the starting thread and a Stop or a removal that comes
// meanwhile. The starting thread sets `bitti` once nothing it started is left but what it hands
// to the table of running plug-ins.
struct EklentiBaslangici {
  std::mutex kilit;
  std::condition_variable kosul;
  bool iptal = false;
  bool bitti = false;
  pid_t sunucu = -1;  // the server while the readiness wait runs: a Stop ends it at once

  // Asks the start to give up and ends its server; the start then ends soon after.
  void iptal_et();
  // Waits until the start has ended.
  void bitmesini_bekle();
  void bitir();
  bool iptal_mi();
};

// The clock and the sleeper of the readiness wait, and the limits the tests make short.
struct BaslatmaAyarlari {
  std::function<std::chrono::steady_clock::time_point()> saat = [] { return std::chrono::steady_clock::now(); };
  std::function<void(std::chrono::milliseconds)> uyu;  // the real sleep when empty
  std::chrono::milliseconds saglik_suresi{800};
  std::chrono::milliseconds deneme_arasi{400};
  std::chrono::seconds hazir_siniri{89};
  // How long one request line may take to go into a plug-in that does not read.
  std::chrono::milliseconds yazma_siniri{5000};
};

// The local LLM server of a plug-in, ready, with the variable that tells the plug-in its address.
struct LlmSunucusu {
  CocukSurec surec;
  std::pair<std::string, std::string> ortam;
  std::filesystem::path kayit;  // its note, when one was asked for
};
// `kayit`: where the running server is noted (none when empty); what an earlier run left under
// that note is stopped first. `baslangic`: the start a Stop can give up while the wait runs.
Sonuc<LlmSunucusu> llm_sunucusu_baslat(const std::filesystem::path& klasor, const LlmSunucuTanimi& tanim,
                                       const BaslatmaAyarlari& ayarlar, EklentiBaslangici* baslangic = nullptr,
                                       const std::filesystem::path& kayit = {});

// The plug-in process with its pipes; `ek_ortam` is added to the program's environment.
Sonuc<CocukSurec> eklenti_borulari(const std::filesystem::path& klasor, const EklentiManifest& manifest,
                                   std::vector<std::pair<std::string, std::string>> ek_ortam);

struct BaslayanEklenti {
  std::shared_ptr<CalisanEklenti> kayit;
  int cikti = -1;  // the plug-in's standard output, for the reader thread
};
Sonuc<BaslayanEklenti> eklenti_sureci_baslat(const std::filesystem::path& klasor, const EklentiManifest& manifest,
                                             const BaslatmaAyarlari& ayarlar, EklentiBaslangici* baslangic = nullptr,
                                             const std::filesystem::path& sunucu_kaydi = {});

// What the relay's reading cost: the most bytes it held at once and the lines it dropped for
// their length.
struct OkumaOlcumu {
  std::size_t en_buyuk_tutulan = 0;
  std::uint64_t atilan_satir = 0;
};

// The relay: every line of the plug-in that is one JSON value is emitted anew on the channel;
// others are dropped, as is a line longer than `en_cok` (with a note on the program's error
// output). At the end of the stream "surec-bitti" follows. Closes `cikti`.
void eklenti_cikti_okuyucu(const OlayYayici& yay, const std::string& olay_adi, int cikti,
                           const std::shared_ptr<std::atomic<bool>>& bitti = nullptr,
                           std::size_t en_cok = EKLENTI_SATIR_EN_COK, OkumaOlcumu* olcum = nullptr);

// The connection a request carries in `conn`.
struct IstekBaglantisi {
  std::string dsn;
  std::string user;
  Gizli password;
  bool sysdba = false;
};

// The request line {"cmd", "id", the parameters' members[, "conn"]}, compact, members in name
// order. The bytes of a line with a password are wiped once written.
Sonuc<std::uint64_t> eklentiye_istek_yaz(CalisanEklenti& kayit, std::string_view metod, const Json& params,
                                         const std::optional<IstekBaglantisi>& conn,
                                         std::chrono::milliseconds sinir = std::chrono::milliseconds(5000));

void eklenti_sureci_durdur(CalisanEklenti& kayit);

// The commands' work on the state. Each holds the state's lock only while it looks at or changes
// the tables: a start waits for its LLM server without it, and a Stop or a removal of a plug-in
// that is starting gives that start up and waits for it to end.
Sonuc<void> eklenti_baslat(EklentilerDurum& durum, const std::filesystem::path& eklentiler, const std::string& id,
                           OlayYayici yay, const BaslatmaAyarlari& ayarlar = {});
Sonuc<std::uint64_t> eklenti_cagir(EklentilerDurum& durum, const std::string& id, std::string_view metod,
                                   const Json& params, const std::optional<IstekBaglantisi>& conn,
                                   const BaslatmaAyarlari& ayarlar = {});
void eklenti_durdur(EklentilerDurum& durum, const std::string& id);
// Every plug-in and server of the state, at the program's end.
void eklentileri_durdur(EklentilerDurum& durum);
bool eklenti_calisiyor_mu(EklentilerDurum& durum, const std::string& id);
bool eklenti_basliyor_mu(EklentilerDurum& durum, const std::string& id);
// Takes the plug-in out of both tables and stops it, or gives its start up and waits for it;
// the caller holds the state's lock, which is let go while a start is waited for.
void eklentiyi_birak(EklentilerDurum& durum, std::unique_lock<std::mutex>& kilit, const std::string& id);

}  // namespace tessaravondel_lib::eklentiler
