#include "derle/ayarlar.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "cekirdek/mesajlar.hpp"
#include "katalog/kilit.hpp"
#include "oracle/oturum.hpp"

namespace tessaravondel_lib::derle {

namespace {

struct Depo {
  ZehirliKilit kilit;
  std::optional<DerlemeAyarlari> ayarlar;  // empty until the UI first sends its settings
};
Depo& depo() {
  static Depo d;
  return d;
}

// The connections with a compile in progress in this program.
struct Surenler {
  std::mutex kilit;
  std::set<std::string, std::less<>> baglantilar;
};
Surenler& surenler() {
  static Surenler s;
  return s;
}

std::string kesme_isaretlerini_ikile(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  for (const char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  return r;
}

std::string tirnaksiz(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (const char c : s)
    if (c != '"') r.push_back(c);
  return r;
}

bool metin_listede_mi(const Json& d, std::string_view uye, std::string_view aranan) {
  const auto it = d.find(uye);
  if (it == d.end() || !it->is_array()) return false;
  return std::any_of(it->begin(), it->end(),
                     [&](const Json& e) { return e.is_string() && e.get_ref<const std::string&>() == aranan; });
}

std::string suruyor_metni() {
  return std::string(ceviri("kaynak.derleme-suruyor", DIL_TURKCE.load(std::memory_order_relaxed)));
}

}  // namespace

Sonuc<void> derleme_ayarla(DerlemeAyarlari ayarlar) {
  auto t = depo().kilit.al();
  if (!t) return hata(std::move(t.error()));
  depo().ayarlar = std::move(ayarlar);
  return {};
}

DerlemeAyarlari derleme_ayarlari_al() {
  auto t = depo().kilit.al();
  if (!t || !depo().ayarlar) return {};
  return *depo().ayarlar;
}

std::array<std::string, 4> derleme_oturum_ayarlari(const DerlemeAyarlari& a) {
  const std::int64_t seviye = a.debug_bilgisi ? 1 : std::clamp<std::int64_t>(a.optimizasyon, 0, 3);
  return {
      "ALTER SESSION SET PLSQL_WARNINGS = '" + kesme_isaretlerini_ikile(a.uyarilar) + "'",
      "ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = " + std::to_string(seviye),
      "ALTER SESSION SET PLSCOPE_SETTINGS = '" + kesme_isaretlerini_ikile(a.plscope) + "'",
      std::string("ALTER SESSION SET PLSQL_DEBUG = ") + (a.debug_bilgisi ? "TRUE" : "FALSE"),
  };
}

std::string derleme_tip_anahtari(std::string_view owner, std::string_view ad, std::string_view tip) {
  const std::string q = "\"" + tirnaksiz(ad) + "\"";
  if (tip == "SYNONYM" && owner == "PUBLIC") return "ALTER PUBLIC SYNONYM " + q + " COMPILE";
  std::string_view k = tip, x;
  if (tip == "PACKAGE BODY") k = "PACKAGE", x = " BODY";
  else if (tip == "TYPE BODY") k = "TYPE", x = " BODY";
  return "ALTER " + std::string(k) + " \"" + tirnaksiz(owner) + "\"." + q + " COMPILE" + std::string(x);
}

bool derlenebilir_tip_mi(std::string_view tip) {
  static constexpr std::string_view TIPLER[] = {
      "PACKAGE", "PACKAGE BODY", "PROCEDURE", "FUNCTION", "TRIGGER", "VIEW",    "MATERIALIZED VIEW",
      "TYPE",    "TYPE BODY",    "SYNONYM",   "LIBRARY",  "JAVA SOURCE", "DIMENSION",
  };
  return std::find(std::begin(TIPLER), std::end(TIPLER), tip) != std::end(TIPLER);
}

DerlemeIzni::DerlemeIzni(std::string baglanti, std::string oturum)
    : baglanti_(std::make_unique<std::string>(std::move(baglanti))), oturum_(std::move(oturum)) {}

DerlemeIzni::~DerlemeIzni() {
  if (!baglanti_) return;
  auto& s = surenler();
  std::lock_guard g(s.kilit);
  s.baglantilar.erase(*baglanti_);
}

Sonuc<DerlemeIzni> derleme_suruyor_mu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                      std::string_view baglanti) {
  {
    auto& s = surenler();
    std::lock_guard g(s.kilit);
    if (!s.baglantilar.emplace(baglanti).second) return hata(suruyor_metni());
  }
  // From here the permit owns the entry: every return below releases it unless it is handed on.
  DerlemeIzni izin{std::string(baglanti), std::string(baglanti) + std::string(DERLEME_OTURUMU_EKI)};
  auto d = sidecar::sidecar_cagir(sidecar, "durum", Json::object());
  if (!d) return hata(std::move(d.error()));
  if (d->is_object() && metin_listede_mi(*d, "kosan", izin.oturum())) return hata(suruyor_metni());
  if (d->is_object() && metin_listede_mi(*d, "baglantilar", izin.oturum())) return izin;
  if (auto r = oturum::oturum_hazirla(acici, sidecar, baglanti, izin.oturum(), true); !r)
    return hata(std::move(r.error()));
  return izin;
}

}  // namespace tessaravondel_lib::derle
