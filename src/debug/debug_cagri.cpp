/*
 * Carries the debugger's calls through the sidecar and holds the helpers its commands share.
 * debug_sql_calistir runs a PL/SQL block in a named session and hands back the bound outputs, from
 * which debug_dur_konumu_oku builds a stop record. Runs are found in DebugDurum by connection
 * name, and the parts of a run have small locks of their own; where both are needed, DebugDurum's
 * lock is taken first. Preparing and releasing warm sessions take the connection's lock, look for
 * a live run, and only then open or close sessions.
 */
#include "debug/debug_cagri.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "cekirdek/metin.hpp"
#include "kaynak/meta.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::debug {

namespace {

std::mutex& saat_kilidi() {
  static std::mutex k;
  return k;
}
std::shared_ptr<const Saat>& saat_yeri() {
  static std::shared_ptr<const Saat> s = std::make_shared<Saat>();
  return s;
}

}  // namespace

// The reference outlives the lock: saat_ayarla keeps replaced clocks, so a caller may go on using
// it after a swap.
const Saat& saat() {
  std::lock_guard k(saat_kilidi());
  return *saat_yeri();
}
void saat_ayarla(std::shared_ptr<const Saat> s) {
  std::lock_guard k(saat_kilidi());
  // A clock put aside stays alive: a thread may still be waiting on it.
  static std::vector<std::shared_ptr<const Saat>> eskiler;
  // The old clock is stored before its place is overwritten; the other way round its last owner
  // could go while a thread waits on it. A null argument installs a fresh real clock.
  eskiler.push_back(saat_yeri());
  saat_yeri() = s ? std::move(s) : std::make_shared<Saat>();
}

Hazirliklar& debug_hazirliklari() {
  static Hazirliklar h;
  return h;
}
IptalIstekleri& debug_iptal_istekleri() {
  static IptalIstekleri i;
  return i;
}

// The map's lock covers just the lookup, so a long start on one connection does not hold up the
// others. The caller gets shared ownership and must keep the pointer for as long as it holds the
// mutex.
std::shared_ptr<std::mutex> DebugDurum::baglanti_kilidi(std::string_view baglanti) {
  std::lock_guard k(kilit);
  auto it = baglanti_kilitleri.find(baglanti);
  if (it == baglanti_kilitleri.end())
    it = baglanti_kilitleri.emplace(std::string(baglanti), std::make_shared<std::mutex>()).first;
  return it->second;
}

std::string breakpoint_tani_metni(const Breakpoint& bp) {
  std::ostringstream s;
  s << "Breakpoint { owner: \"" << bp.owner << "\", ad: \"" << bp.ad << "\", tip: \"" << bp.tip
    << "\", satir: " << bp.satir << ", kosul: \"" << bp.kosul << "\", etkin: " << (bp.etkin ? "true" : "false")
    << ", no: ";
  if (bp.no) s << "Some(" << *bp.no << ")";
  else s << "None";
  s << " }";
  return s.str();
}

// The caller holds sc by reference, so sc must outlive every run that shares this caller.
CagiriciPtr sidecar_cagirici_olustur(sidecar::SidecarDurum& sc) {
  return std::make_shared<const Cagirici>([&sc](std::string_view metod, Json params) -> Sonuc<Json> {
    auto r = sidecar::cagir(sc, metod, std::move(params), std::nullopt);
    if (!r) return hata(r.error().ui_metni());
    return std::move(*r);
  });
}

Sonuc<Json> debug_sql_calistir(const DebugOturumu& o, std::string_view oturum, std::string_view sql,
                               const Json& ciktilar, std::int64_t zaman_asimi_ms) {
  Json p = {{"ad", oturum}, {"sql", sql}, {"girdiler", Json::object()}, {"ciktilar", ciktilar},
            {"zamanAsimiMs", zaman_asimi_ms}};
  auto r = (*o.cagirici)("plsql", std::move(p));
  if (!r) return hata(std::move(r.error()));
  // A reply that is no object, or has no "ciktilar", becomes JSON null. The field readers below
  // take null as an empty record: numbers 0, texts empty.
  if (!r->is_object()) return Json(nullptr);
  const auto it = r->find("ciktilar");
  return it == r->end() ? Json(nullptr) : *it;
}

// The keys must match the bind names in RI_SATIRI; a new bind there needs its type here.
const Json& debug_cikti_baglari() {
  static const Json b = {{"r", "sayi"},        {"satir", "sayi"}, {"prog", "metin"},
                         {"owner", "metin"},   {"ns", "sayi"},    {"derinlik", "sayi"},
                         {"sebep", "sayi"},    {"bp", "sayi"},    {"bitti", "sayi"}};
  return b;
}

// The flags go in as PL/SQL source, not as a bind, so they must be a valid numeric expression.
std::string devam_blogu(std::string_view bayraklar) {
  std::string s = "DECLARE ri SYS.DBMS_DEBUG.RUNTIME_INFO; r BINARY_INTEGER;\nBEGIN\n  r := SYS.DBMS_DEBUG.CONTINUE(ri, ";
  s += bayraklar;
  s += ", ";
  s += BILGI_BAYRAKLARI;
  s += ");\n";
  s += RI_SATIRI;
  s += "\nEND;";
  return s;
}

std::string_view sebep_adi(std::int64_t sebep) {
  // DBMS_DEBUG's reason_* constants by value; codes it does not name are "?".
  static constexpr std::string_view ADLAR[] = {
      "none",  "?",           "interpreter_starting", "breakpoint", "?",       "?",     "enter",
      "return", "finish",     "line",                 "interrupt",  "exception", "?",   "?",
      "?",     "exit",        "handler",              "timeout",    "?",       "?",     "instantiate",
      "abort", "?",           "?",                    "?",          "knl_exit"};
  // The code is the index into the table: 3 gives "breakpoint" and 25, the last entry, "knl_exit".
  // The bounds test comes first because the code arrives from the database.
  if (sebep < 0 || sebep >= static_cast<std::int64_t>(std::size(ADLAR))) return "?";
  return ADLAR[sebep];
}

std::optional<std::int64_t> tamsayi_oku(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      // Unsigned values above the signed maximum would turn negative in the cast, so they count as
      // no number.
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
  }
  if (!v.is_string()) return std::nullopt;
  std::string_view s = v.get_ref<const std::string&>();
  // from_chars takes a minus but no plus, so a leading plus is removed here: "+5" gives 5. "+-5"
  // is refused, or it would pass as -5.
  const bool arti = !s.empty() && s.front() == '+';
  if (arti) s.remove_prefix(1);
  if (s.empty() || (arti && s.front() == '-') || s == "-") return std::nullopt;
  std::int64_t n = 0;
  const auto [son, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The whole text must be used up: "12a" stops at the "a" and gives none, and so does a number
  // too large for 64 bits.
  if (ec != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return n;
}

std::int64_t alan_tamsayi_al(const Json& deger, std::string_view ad) {
  if (!deger.is_object()) return 0;
  const auto it = deger.find(ad);
  return it == deger.end() ? 0 : tamsayi_oku(*it).value_or(0);
}

DurmaKonumu debug_dur_konumu_oku(const Json& c) {
  DurmaKonumu k;
  k.sebep = alan_tamsayi_al(c, "sebep");
  const auto bp = alan_tamsayi_al(c, "bp");
  const auto metin = [&](std::string_view ad) -> std::string {
    if (!c.is_object()) return {};
    const auto it = c.find(ad);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  k.owner = metin("owner");
  k.ad = metin("prog");
  k.namespace_ = alan_tamsayi_al(c, "ns");
  k.satir = alan_tamsayi_al(c, "satir");
  k.derinlik = alan_tamsayi_al(c, "derinlik");
  k.sebep_adi = std::string(sebep_adi(k.sebep));
  // Zero or an absent number means no breakpoint, so the field stays empty. The elapsed time is
  // not in the reply and keeps its default of 0.
  if (bp > 0) k.breakpoint = bp;
  return k;
}

DebugHali debug_durum_oku(const DebugOturumu& o) {
  std::lock_guard k(o.hal->kilit);
  return o.hal->deger;
}
void hal_yaz(const DebugOturumu& o, DebugHali h) {
  std::lock_guard k(o.hal->kilit);
  o.hal->deger = std::move(h);
}

// Detaching comes first because it runs in the debugger session, which must still be open; the
// target session is closed next and the debugger session last.
void debug_ayril(const DebugOturumu& o) {
  (void)debug_sql_calistir(o, o.dbg_oturumu, "BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;", Json::object(), 15000);
  (void)(*o.cagirici)("kapat", Json{{"ad", o.hedef_oturumu}});
  (void)(*o.cagirici)("kapat", Json{{"ad", o.dbg_oturumu}});
}

void debug_iz(std::string_view metin) {
  if (std::getenv("TSVDL_DEBUG_IZ") == nullptr) return;
  // Set at the first traced line, so the times printed count from that line and not from the start
  // of the process.
  static const auto bas = std::chrono::steady_clock::now();
  static std::mutex kilit;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - bas).count();
  // The line is built whole and written in one go under the lock, so that lines from several
  // threads do not mix.
  std::string satir = "[debug +" + std::to_string(ms) + "ms] ";
  satir += metin;
  satir += '\n';
  std::lock_guard k(kilit);
  std::fwrite(satir.data(), 1, satir.size(), stderr);
  std::fflush(stderr);
}

std::uint64_t gecen_ms(Saat::An bas) {
  const auto d = saat().simdi() - bas;
  // An injected clock can stand before the start instant; without the test the negative difference
  // would become a huge unsigned number.
  return d.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Example: it's becomes 'it''s', quotes included.
std::string sql_literali(std::string_view metin) {
  std::string s = "'";
  for (const char c : metin) {
    if (c == '\'') s += '\'';
    s += c;
  }
  s += '\'';
  return s;
}
std::string ad_literali(std::string_view ad) { return sql_literali(metin_buyut(ad)); }

std::string dbg_adi(std::string_view baglanti) { return std::string(baglanti) + "::dbg"; }
std::string hedef_adi(std::string_view baglanti) { return std::string(baglanti) + "::dbgHedef"; }

Sonuc<std::shared_ptr<DebugOturumu>> debug_oturumu_bul(DebugDurum& d, std::string_view baglanti) {
  std::lock_guard k(d.kilit);
  const auto it = d.oturumlar.find(std::string(baglanti));
  if (it == d.oturumlar.end()) return hata(std::string(OTURUM_YOK));
  // The caller gets shared ownership, so the run stays valid even if its map entry is removed
  // meanwhile.
  return it->second;
}

bool debug_kosusu_var_mi(DebugDurum& d, std::string_view baglanti) {
  std::lock_guard k(d.kilit);
  const auto it = d.oturumlar.find(std::string(baglanti));
  if (it == d.oturumlar.end()) return false;
  // A finished run may still be in the map for the polls to read; it does not count as a run here.
  return !std::holds_alternative<Bitti>(debug_durum_oku(*it->second));
}

Sonuc<std::string> debug_meta_oturumu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                      std::string_view baglanti) {
  return kaynak::meta_sorgula(acici, sc, baglanti);
}

Sonuc<std::vector<std::string>> acik_oturum_adlari(sidecar::SidecarDurum& sc) {
  auto d = sidecar::durum_sor(sc);
  if (!d) return hata(d.error().ui_metni());
  return std::move(d->baglantilar);
}

Sonuc<void> debug_oturumlari_ac(const std::vector<std::string>& adlar, const oturum::OturumAcici& acici,
                                sidecar::SidecarDurum& sc, std::string_view baglanti) {
  return oturum::oturumlari_birlikte_hazirla(acici, sc, baglanti, adlar, true);
}

std::optional<DebugHali> debug_durum(DebugDurum& d, std::string_view baglanti) {
  std::lock_guard k(d.kilit);
  const auto it = d.oturumlar.find(std::string(baglanti));
  if (it == d.oturumlar.end()) return std::nullopt;
  auto h = debug_durum_oku(*it->second);
  // A run that ended without an error of its own takes the target thread's error text, if there is
  // one. Only the copy returned is changed, not the stored state.
  if (auto* b = std::get_if<Bitti>(&h); b && !b->hata) {
    std::lock_guard hk(it->second->hedef_sonucu->kilit);
    const auto& s = it->second->hedef_sonucu->deger;
    if (s && !*s) b->hata = s->error();
  }
  return h;
}

// Returns a copy of the output so far and removes nothing, so a repeated poll sees the earlier
// lines again.
std::vector<std::string> debug_cikti(DebugDurum& d, std::string_view baglanti) {
  std::lock_guard k(d.kilit);
  const auto it = d.oturumlar.find(std::string(baglanti));
  if (it == d.oturumlar.end()) return {};
  std::lock_guard ck(it->second->cikti->kilit);
  return it->second->cikti->deger;
}

Sonuc<void> debug_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, DebugDurum& d,
                          std::string_view baglanti) {
  const auto kilit = d.baglanti_kilidi(baglanti);
  std::lock_guard bk(*kilit);
  // A live run already uses these two sessions, so there is nothing to open and the call succeeds.
  if (debug_kosusu_var_mi(d, baglanti)) return {};
  auto r = debug_oturumlari_ac({hedef_adi(baglanti), dbg_adi(baglanti)}, acici, sc, baglanti);
  if (!r) return r;
  auto& h = debug_hazirliklari();
  std::lock_guard k(h.kilit);
  // The time is noted only once both sessions are open, and a repeated preparation renews it.
  h.girdiler.insert_or_assign(std::string(baglanti), saat().simdi());
  return {};
}

void debug_hazirlik_birak(sidecar::SidecarDurum& sc, DebugDurum& d, std::string_view baglanti) {
  const auto kilit = d.baglanti_kilidi(baglanti);
  std::lock_guard bk(*kilit);
  {
    auto& h = debug_hazirliklari();
    std::lock_guard k(h.kilit);
    const auto it = h.girdiler.find(baglanti);
    // Without an entry there is no warm session to release, so a second release does nothing.
    if (it == h.girdiler.end()) return;
    h.girdiler.erase(it);
  }
  // A run started meanwhile owns the sessions now: the entry is gone, but closing them would break
  // that run. The lock on the entries is already free, so the slow close calls do not block other
  // connections.
  if (debug_kosusu_var_mi(d, baglanti)) return;
  const auto c = sidecar_cagirici_olustur(sc);
  (void)(*c)("kapat", Json{{"ad", hedef_adi(baglanti)}});
  (void)(*c)("kapat", Json{{"ad", dbg_adi(baglanti)}});
}

}  // namespace tessaravondel_lib::debug
