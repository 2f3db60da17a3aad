#pragma once
// The client of the sidecar: the one Node.js child through which every database call goes. It
// starts the child on the first call and again after it died, writes one JSON request per line,
// matches reply lines to the waiting callers by id, keeps the child's standard error in
// sidecar.log and kills the child at exit.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/hata.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/kopma_kodlari.hpp"

namespace tessaravondel_lib::sidecar {

using Json = tessaravondel_lib::Json;

// A reply as its caller takes it: read into a value, or, for a caller that passes the result on
// unread, the result's text as the sidecar wrote it.
struct GelenYanit {
  Json yanit;
  std::optional<std::string> sonuc_metni;
  bool iletildi = false;  // the result's text went to the waiter's `ilet` on the reading thread
};
// The hand-over of a result's text on the thread that reads the child's output.
using MetinIletici = std::function<void(std::string&&)>;
struct BekleyenYanit {
  std::promise<GelenYanit> soz;
  bool metin_olarak = false;  // the caller takes a result as text
  // Set when the caller lets the reading thread pass a result in the sidecar's own form straight
  // on; the promise then only tells the caller that it was.
  MetinIletici ilet;
};

// Replies waiting for their callers, shared between the callers and the child's output reader.
struct BekleyenTablo {
  std::mutex kilit;
  std::map<std::uint64_t, std::shared_ptr<BekleyenYanit>> girdiler;
  bool kapandi = false;  // the output ended: nobody will answer any more
};

class SidecarCocugu {
 public:
  virtual ~SidecarCocugu() = default;
  // Kills the child and waits for it to end; failures of both are ignored.
  virtual void oldur_ve_bekle() noexcept = 0;
  // Whether the child has ended (or its output has, which makes it useless).
  virtual bool bitti_mi() noexcept { return false; }
  virtual Sonuc<void> yaz(std::string_view satir) {
    (void)satir;
    return hata("yazılamaz");
  }

  std::shared_ptr<BekleyenTablo> bekleyenler = std::make_shared<BekleyenTablo>();
  std::uint64_t sayac = 0;
  // The most bytes the reader of its replies has held at once for a line not yet ended.
  std::shared_ptr<std::atomic<std::size_t>> en_buyuk_satir = std::make_shared<std::atomic<std::size_t>>(0);
};

// A cursor of the shared SQL area: its SQL_ID and child number (none when not known).
struct Imlec {
  std::string sql_id;
  std::optional<std::int64_t> cocuk;
  bool operator==(const Imlec&) const = default;
};
// The longest reply line taken from the sidecar. Node writes a reply as one string of
// JSON.stringify, and V8's longest string is 2^29 - 24 UTF-16 code units, each at most 3 bytes
// of UTF-8: no reply the sidecar can write is longer (an ASCII row page stops at 512 MiB), and
// anything longer is not the sidecar's. The reply it was meant for fails; the stream goes on.
inline constexpr std::size_t SIDECAR_SATIR_EN_COK = 3 * ((std::size_t{1} << 29) - 24);

struct SidecarDurum {
  std::mutex kilit;
  std::unique_ptr<SidecarCocugu> cocuk;  // none until the first call starts one
  // The command that starts the child; empty: node and the script beside the executable.
  // Tests put a child of their own here.
  std::vector<std::string> komut_ezme;
  // The longest reply line of a child started from now on; tests make it short.
  std::size_t satir_en_cok = SIDECAR_SATIR_EN_COK;
  // Sessions of the running child last seen holding an open transaction, and those whose
  // transaction died with an earlier child and whose loss no caller has been told of yet (a new
  // child knows nothing of them, so only this side can say so). Guarded by kilit.
  std::set<std::string, std::less<>> islemli;
  std::set<std::string, std::less<>> kayip_islemler;
  // Sessions opened in the running child and not closed since, and those that ended with an
  // earlier child: a call on one of the latter is told that the child died, not that the name
  // (an internal one, often) is not connected. Guarded by kilit.
  std::set<std::string, std::less<>> acik_oturumlar;
  std::set<std::string, std::less<>> olu_oturumlar;
  // One lock per session name while that session is being looked up and opened (oturum.hpp's
  // AcilisSirasi): the first caller opens it, the others wait and then find it open. Entries
  // nobody holds any more are dropped. Guarded by acilis_kilidi.
  std::mutex acilis_kilidi;
  std::map<std::string, std::weak_ptr<std::mutex>, std::less<>> acilislar;
  // How many times the reopen after a lost link has opened each main session again, by name: a
  // caller whose call failed before the count moved finds its session already reopened. Guarded
  // by acilis_kilidi.
  std::map<std::string, std::uint64_t, std::less<>> yeniden_acilislar;
  // The cursor of the statement each session of the running child ran last for its user, read
  // before the program's own calls in that session (its DBMS_OUTPUT read) took its place as the
  // session's last. Dropped when the session logs on again or closes. Guarded by kilit.
  std::map<std::string, Imlec, std::less<>> son_imlecler;
};

// Records whether a session of the running child holds an open transaction.
void islem_durumu_yaz(SidecarDurum& durum, std::string_view ad, bool acik);
// Records (or, with none, forgets) the cursor of the user's last statement in a session.
void son_imlec_yaz(SidecarDurum& durum, std::string_view ad, std::optional<Imlec> imlec);
// That cursor, when one is recorded for the session.
std::optional<Imlec> son_imlec(SidecarDurum& durum, std::string_view ad);
// Whether the session's transaction died with an earlier child; telling it once clears it.
bool kayip_islemi_al(SidecarDurum& durum, std::string_view ad);
// The sessions whose names start with onek and whose transaction died with an earlier child.
std::vector<std::string> kayip_islemler(SidecarDurum& durum, std::string_view onek);

inline constexpr std::chrono::seconds VARSAYILAN_SURE{120};

// One request and its reply: the reply's result, or the failure as a value (its kind as the
// sidecar named it, its text, its offset). No time-out: wait for ever.
std::expected<Json, Hata> cagir(SidecarDurum& durum, std::string_view metod, Json params,
                                std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// The same for a result that goes on to the page as it came (a row page): its JSON text as the
// sidecar wrote it, never read into a value here.
std::expected<std::string, Hata> cagir_metin(SidecarDurum& durum, std::string_view metod, Json params,
                                             std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// The same, with a result in the sidecar's own form handed to `ilet` on the thread that reads
// the child's output as soon as its line is read, and the call returning none: the caller's
// thread is not woken first to pass it on. Everything else (a failure, a result in another form,
// a time-out, the child's end) comes back as cagir_metin gives it, and then `ilet` is never
// called. Either way the result is given exactly once. `ilet` must not block: replies behind it
// wait for it.
std::expected<std::optional<std::string>, Hata> cagir_metin(
    SidecarDurum& durum, std::string_view metod, Json params, MetinIletici ilet,
    std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// The same with the failure already the UI's text (a message, then U+001F and an offset into the
// SQL when the reply gave one).
Sonuc<Json> sidecar_cagir(SidecarDurum& durum, std::string_view metod, Json params,
                          std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// Third shutdown step: takes the child out of the state, kills it and waits for it.
void sidecar_kapat(SidecarDurum& durum);

// One line of the child's standard error: masked, echoed to ours and kept in sidecar.log.
void sidecar_log_yaz(std::string_view satir);

std::optional<std::filesystem::path> exe_dizini();

// Where the script and node are looked for: only beside the executable (the script is given
// every password, so nothing relative to the working folder or the home folder is trusted).
Sonuc<std::vector<std::string>> sidecar_komutu();

// The failure of a reply: its text (key "sidecar." + kod when the table has it), the kind the
// sidecar named, the offset it gave; hata_metni is its UI text.
Hata hata_oku(const Json& yanit);
std::string hata_metni(const Json& yanit);

// Where a failure is judged a lost link. Every place asks the one predicate baglanti_koptu; what
// differs between places is a row of KOPMA_YERLERI, with its reason.
enum class KopmaYeri : std::uint8_t {
  Genel,        // the sidecar's kinds as they stand
  YenidenAcma,  // the main session's one reopen and repeat (every connection-level call, the catalogue's count)
  Worksheet,    // a worksheet's statement, fetch, commit and rollback
  Izleme,       // monitoring and background jobs: a lost job ("kopuk") against a failed one
};

struct KopmaKurali {
  KopmaYeri yer;
  // The sidecar holding no session of that name (kind "baglanti-yok") counts as a lost link.
  bool oturum_yok_kopmadir;
  // Lost-link codes that do not count here: a failure whose only codes are these is not lost.
  std::span<const std::string_view> sayilmayan;
  std::string_view neden;
};

inline constexpr std::string_view KASITLI_BITIS[] = {"ORA-01012", "ORA-00028"};
inline constexpr std::string_view BOSTA_SURESI[] = {"ORA-02396"};

inline constexpr KopmaKurali KOPMA_YERLERI[] = {
    {KopmaYeri::Genel, true, {}, "a link the sidecar found lost, or a session it no longer holds"},
    {KopmaYeri::YenidenAcma, true, KASITLI_BITIS,
     "after a sidecar restart its sessions are gone and are opened again; a session the server logged off "
     "(ORA-01012) or an administrator killed (ORA-00028) is not reopened and its call repeated behind the "
     "user's back: that would undo what was done to it on purpose"},
    {KopmaYeri::Worksheet, false, BOSTA_SURESI,
     "the idle-time limit of the user's profile (ORA-02396) is the DBA's rule at work, shown as the server's "
     "error rather than the lost-session notice; a missing session is opened before each statement, so a "
     "reply that none is held is the call's own error"},
    {KopmaYeri::Izleme, true, BOSTA_SURESI,
     "a session ended by the idle-time limit (ORA-02396) is reported as the server's error, as in worksheets; "
     "a sampler or job whose session the sidecar no longer holds has lost it"},
};

// Whether a failure means the link under the session is lost, by the kind the sidecar named (it
// names "kopma" by KOPMA_KODLARI, found in the driver's code or text) and the place's row. The
// text is read only to see whether every lost-link code in it is one the place does not count.
bool baglanti_koptu(const Hata& h, KopmaYeri yer = KopmaYeri::Genel);

bool zaman_asimi_mi(std::string_view metin);

// A JSON value as the user reads it: a text without its quotes, anything else in its compact
// JSON form (null, true, 12, [1,"a"]). The arguments of a translated error reply are made so.
std::string deger_metni(const Json& d);
std::vector<std::string> deger_metinleri(const Json& liste);

// Readers of reply rows.
std::int64_t json_tamsayi(const Json& d);
std::string json_metin(const Json& d);
std::optional<std::string> json_metin_secimli(const Json& d);
std::optional<std::uint64_t> json_pozitif_tamsayi(const Json& d);

inline constexpr std::uintmax_t SIDECAR_LOG_SINIRI = 2'097'152;

}  // namespace tessaravondel_lib::sidecar
