#pragma once

#include <atomic>
#include <memory>
// Running plug-ins: a plug-in is a child process that reads one JSON request per line on its
// standard input and writes JSON lines on its standard output, each relayed to the pages as an
// event on the plug-in's channel. A plug-in with a local LLM server gets the server started
// first and its address in PELVORAN_SERVER; the server lives exactly as long as the plug-in.
#include <chrono>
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

// One running plug-in. Dropping it stops the plug-in, then its server.
struct CalisanEklenti {
  CocukSurec surec;
  std::optional<CocukSurec> llm_sureci;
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
};
Sonuc<LlmSunucusu> llm_sunucusu_baslat(const std::filesystem::path& klasor, const LlmSunucuTanimi& tanim,
                                       const BaslatmaAyarlari& ayarlar);

// The plug-in process with its pipes; `ek_ortam` is added to the program's environment.
Sonuc<CocukSurec> eklenti_borulari(const std::filesystem::path& klasor, const EklentiManifest& manifest,
                                   std::vector<std::pair<std::string, std::string>> ek_ortam);

struct BaslayanEklenti {
  std::shared_ptr<CalisanEklenti> kayit;
  int cikti = -1;  // the plug-in's standard output, for the reader thread
};
Sonuc<BaslayanEklenti> eklenti_sureci_baslat(const std::filesystem::path& klasor, const EklentiManifest& manifest,
                                             const BaslatmaAyarlari& ayarlar);

// The relay: every line of the plug-in that is one JSON value is emitted anew on the channel;
// others are dropped. At the end of the stream "surec-bitti" follows. Closes `cikti`.
void eklenti_cikti_okuyucu(const OlayYayici& yay, const std::string& olay_adi, int cikti,
                           const std::shared_ptr<std::atomic<bool>>& bitti = nullptr);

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

// The commands' work on the state. Each takes the state's lock for its whole run.
Sonuc<void> eklenti_baslat(EklentilerDurum& durum, const std::filesystem::path& eklentiler, const std::string& id,
                           OlayYayici yay, const BaslatmaAyarlari& ayarlar = {});
Sonuc<std::uint64_t> eklenti_cagir(EklentilerDurum& durum, const std::string& id, std::string_view metod,
                                   const Json& params, const std::optional<IstekBaglantisi>& conn,
                                   const BaslatmaAyarlari& ayarlar = {});
void eklenti_durdur(EklentilerDurum& durum, const std::string& id);
// Every plug-in and server of the state, at the program's end.
void eklentileri_durdur(EklentilerDurum& durum);
bool eklenti_calisiyor_mu(EklentilerDurum& durum, const std::string& id);

}  // namespace tessaravondel_lib::eklentiler
