#pragma once
// The PL/SQL debugger's records and state: at most one debug run per connection, each run a
// shared record that the run's two threads and every command working on it hold.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::debug {

// ---- records that cross the page boundary ---------------------------------------------------

struct Breakpoint {
  std::string owner{};
  std::string ad{};
  std::string tip{};
  std::int64_t satir = 0;
  std::string kosul{};
  bool etkin = true;
  std::optional<std::int64_t> no{};
  bool operator==(const Breakpoint&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Breakpoint>) {
  using K = Breakpoint;
  return kayit<K>("Breakpoint", alan("owner", &K::owner), alan("ad", &K::ad), alan("tip", &K::tip),
                  alan("satir", &K::satir), alan("kosul", &K::kosul).varsayilan(),
                  alan("etkin", &K::etkin).varsayilan([] { return true; }), alan("no", &K::no));
}

struct BaslatIstegi {
  std::string blok{};
  std::vector<Breakpoint> breakpoints{};
  bool ilk_satirda_dur = false;
  std::optional<std::int64_t> zaman_asimi_sn{};
  std::vector<std::string> derleme_onayi{};
  std::vector<std::string> derleme_red{};
  bool operator==(const BaslatIstegi&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<BaslatIstegi>) {
  using K = BaslatIstegi;
  return kayit<K>("BaslatIstegi", alan("blok", &K::blok), alan("breakpoints", &K::breakpoints).varsayilan(),
                  alan("ilkSatirdaDur", &K::ilk_satirda_dur).varsayilan(), alan("zamanAsimiSn", &K::zaman_asimi_sn),
                  alan("derlemeOnayi", &K::derleme_onayi).varsayilan(),
                  alan("derlemeRed", &K::derleme_red).varsayilan());
}

struct DerlemeBirimi {
  std::string owner{};
  std::string ad{};
  std::string tip{};
  bool plsql_debug = false;
  std::int64_t opt = 0;
  bool baska_sema = false;
  bool operator==(const DerlemeBirimi&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<DerlemeBirimi>) {
  using K = DerlemeBirimi;
  return kayit<K>("DerlemeBirimi", alan("owner", &K::owner), alan("ad", &K::ad), alan("tip", &K::tip),
                  alan("plsqlDebug", &K::plsql_debug), alan("opt", &K::opt),
                  alan("baskaSema", &K::baska_sema).varsayilan());
}

// Where the debugged program stopped.
struct DurmaKonumu {
  std::string owner{};
  std::string ad{};
  std::int64_t namespace_ = 0;
  std::int64_t satir = 0;
  std::int64_t derinlik = 0;
  std::int64_t sebep = 0;
  std::string sebep_adi{};
  std::optional<std::int64_t> breakpoint{};
  std::uint64_t gecen_ms = 0;
  bool operator==(const DurmaKonumu&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<DurmaKonumu>) {
  using K = DurmaKonumu;
  return kayit<K>("DurmaKonumu", alan("owner", &K::owner), alan("ad", &K::ad), alan("namespace", &K::namespace_),
                  alan("satir", &K::satir), alan("derinlik", &K::derinlik), alan("sebep", &K::sebep),
                  alan("sebepAdi", &K::sebep_adi), alan("breakpoint", &K::breakpoint),
                  alan("gecenMs", &K::gecen_ms));
}

struct Hazir {
  bool operator==(const Hazir&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Hazir>) { return kayit<Hazir>("Hazir"); }
struct Kosuyor {
  bool operator==(const Kosuyor&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Kosuyor>) { return kayit<Kosuyor>("Kosuyor"); }
struct Durdu {
  DurmaKonumu konum{};
  bool operator==(const Durdu&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Durdu>) { return kayit<Durdu>("Durdu", alan("konum", &Durdu::konum)); }
struct Bitti {
  std::optional<std::string> hata{};
  std::uint64_t sure_ms = 0;
  bool operator==(const Bitti&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Bitti>) {
  return kayit<Bitti>("Bitti", alan("hata", &Bitti::hata), alan("sureMs", &Bitti::sure_ms));
}
using DebugHali = std::variant<Hazir, Kosuyor, Durdu, Bitti>;
constexpr auto kayit_tanimi(std::type_identity<DebugHali>) {
  return etiketli<DebugHali>("DebugHali", "durum", "internally tagged enum DebugHali", "Hazir", "Kosuyor", "Durdu",
                             "Bitti");
}

struct YiginCercevesi {
  std::int64_t no = 0;
  std::string program{};
  std::int64_t satir = 0;
  bool operator==(const YiginCercevesi&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<YiginCercevesi>) {
  using K = YiginCercevesi;
  return kayit<K>("YiginCercevesi", alan("no", &K::no), alan("program", &K::program), alan("satir", &K::satir));
}

// One value read: travels as the array [name, value, code].
struct DebugDegeri {
  std::string ad{};
  std::string deger{};
  std::int64_t kod = 0;
  bool operator==(const DebugDegeri&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<DebugDegeri>) {
  using K = DebugDegeri;
  return kayit<K>("DebugDegeri", alan("ad", &K::ad), alan("deger", &K::deger), alan("kod", &K::kod))
      .dizi_olarak_yazilir();
}

struct DebugYetenek {
  bool dbms_debug = false;
  bool dbms_hprof = false;
  bool debug_connect_session = false;
  bool debug_any_procedure = false;
  bool hprof_tablolari = false;
  std::string surum{};
  std::vector<std::string> eksikler{};
  bool operator==(const DebugYetenek&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<DebugYetenek>) {
  using K = DebugYetenek;
  return kayit<K>("DebugYetenek", alan("dbmsDebug", &K::dbms_debug), alan("dbmsHprof", &K::dbms_hprof),
                  alan("debugConnectSession", &K::debug_connect_session),
                  alan("debugAnyProcedure", &K::debug_any_procedure), alan("hprofTablolari", &K::hprof_tablolari),
                  alan("surum", &K::surum), alan("eksikler", &K::eksikler));
}

// The record and its seven members with their values, for the trace.
std::string breakpoint_tani_metni(const Breakpoint& bp);

// ---- the clock of the debugger's waits ------------------------------------------------------

// Every wait of the debugger is a timed wait on a condition its threads signal; the clock is
// injected so that a test can age a warm session without waiting for it.
class Saat {
 public:
  using An = std::chrono::steady_clock::time_point;
  virtual ~Saat() = default;
  virtual An simdi() const { return std::chrono::steady_clock::now(); }
  // Waits on cv (its lock held by `kilit`) until `tamam` holds or `sure` has passed on this clock;
  // answers `tamam()` at the end.
  virtual bool bekle(std::condition_variable& cv, std::unique_lock<std::mutex>& kilit, std::chrono::milliseconds sure,
                     const std::function<bool()>& tamam) const {
    return cv.wait_for(kilit, sure, tamam);
  }
};
// The process's clock; a test may put its own in and must put the old one back.
const Saat& saat();
void saat_ayarla(std::shared_ptr<const Saat> s);

// ---- the shared sidecar caller --------------------------------------------------------------

// (method, params) to the sidecar's result or its failure as the UI's text; shared between the
// run's threads and called from several at once.
using Cagirici = std::function<Sonuc<Json>(std::string_view metod, Json params)>;
using CagiriciPtr = std::shared_ptr<const Cagirici>;

// ---- a run ----------------------------------------------------------------------------------

// What the run's threads signal after every write a waiter looks at (the first stop's message,
// the target's outcome): one mutex and condition for the whole run.
struct Uyari {
  std::mutex kilit;
  std::condition_variable cv;
  void uyandir() {
    std::lock_guard k(kilit);
    cv.notify_all();
  }
};

template <class T>
struct Kilitli {
  std::mutex kilit;
  T deger{};
};

// The target thread's outcome: its reply or its error text.
using HedefSonucu = std::optional<Sonuc<Json>>;

struct DebugOturumu {
  std::string dbg_oturumu;
  std::string hedef_oturumu;
  Saat::An baslangic;
  CagiriciPtr cagirici;
  std::shared_ptr<Kilitli<DebugHali>> hal = std::make_shared<Kilitli<DebugHali>>();
  std::shared_ptr<std::atomic<bool>> durduruldu = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Kilitli<HedefSonucu>> hedef_sonucu = std::make_shared<Kilitli<HedefSonucu>>();
  std::shared_ptr<Kilitli<std::vector<std::string>>> cikti = std::make_shared<Kilitli<std::vector<std::string>>>();
  Kilitli<std::vector<Breakpoint>> breakpointler;
  std::shared_ptr<Uyari> uyari = std::make_shared<Uyari>();
};

// The managed state: the run of each connection, keyed by the connection name as received.
struct DebugDurum {
  std::mutex kilit;
  std::unordered_map<std::string, std::shared_ptr<DebugOturumu>> oturumlar;
  // One lock per connection, taken by a start, a warm-session preparation and its release of
  // that connection (never by a stop): a release could otherwise close the sessions a start has
  // just opened, and two starts could both find no run.
  std::map<std::string, std::shared_ptr<std::mutex>, std::less<>> baglanti_kilitleri;
  std::shared_ptr<std::mutex> baglanti_kilidi(std::string_view baglanti);
};

// The process-wide records: warm sessions prepared when the debug form opened, and the
// connections whose start is to be abandoned.
struct Hazirliklar {
  std::mutex kilit;
  std::map<std::string, Saat::An, std::less<>> girdiler;
};
Hazirliklar& debug_hazirliklari();
struct IptalIstekleri {
  std::mutex kilit;
  std::set<std::string, std::less<>> adlar;
};
IptalIstekleri& debug_iptal_istekleri();

}  // namespace tessaravondel_lib::debug
