// Abandoned sessions: after a reconnect the server may still hold the old session with its locks
// and uncommitted work. It is killed only when the server confirms it is that very session (same
// SID and serial, same instance, our client identifier and module, not already killed); anything
// less certain is left alone and reported.
#include <cctype>

#include <fmt/format.h>

#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::oturum {

namespace {

constexpr std::string_view MODUL = "tessaravondel";

std::string metin(std::string_view anahtar) { return ceviri_bicimle(anahtar, {}); }

std::string kapatilamadi(std::uint64_t sid, std::string_view neden) {
  const std::string s = std::to_string(sid);
  return ceviri_bicimle("oturum.eski-kapatilamadi", {std::string_view(s), TamMetin{neden}});
}

std::string sid_ile(std::string_view anahtar, std::uint64_t sid) {
  const std::string s = std::to_string(sid);
  return ceviri_bicimle(anahtar, {std::string_view(s)});
}

std::string karar_ver(sidecar::SidecarDurum& durum, std::string_view oturum_adi, const EskiOturum& e) {
  if (!e.sid) return ceviri_bicimle("oturum.eski-belirsiz", {"?"});
  const std::uint64_t sid = *e.sid;
  if (!e.serial) return kapatilamadi(sid, metin("oturum.eski-neden-seri"));

  auto r = sidecar::sorgula(durum, {.ad = std::string(oturum_adi),
                                    .sql = std::string(ESKI_OTURUM_SORGUSU),
                                    .degiskenler = Json{{"sid", sid}},
                                    .max_satir = 5});
  if (!r) {
    const std::string k = kisa_hata(r.error().ui_metni());
    return kapatilamadi(sid, ceviri_bicimle("oturum.eski-neden-vsession", {TamMetin{k}}));
  }
  const auto& satirlar = r->satirlar();
  const Json satir = satirlar.empty() ? Json::object() : satirlar[0];

  const auto benim_sid = sidecar::json_pozitif_tamsayi(json_uye(satir, "BENIM_SID"));
  const auto benim_inst = sidecar::json_metin_secimli(json_uye(satir, "BENIM_INST"));
  const auto s_sid = sidecar::json_pozitif_tamsayi(json_uye(satir, "SID"));
  const auto s_serial = sidecar::json_pozitif_tamsayi(json_uye(satir, "SERIAL"));
  const auto ci = sidecar::json_metin_secimli(json_uye(satir, "CI"));
  const auto modul = sidecar::json_metin_secimli(json_uye(satir, "MODUL"));
  const auto s_durum = sidecar::json_metin_secimli(json_uye(satir, "DURUM"));

  if (benim_inst && e.inst && *benim_inst != *e.inst)
    return kapatilamadi(sid, ceviri_bicimle("oturum.eski-neden-rac", {std::string_view(*e.inst)}));
  if (benim_sid == sid) return sid_ile("oturum.eski-baska", sid);
  if (!s_sid) return sid_ile("oturum.eski-yok", sid);
  if (*s_sid != sid || !s_serial || *s_serial != *e.serial) return sid_ile("oturum.eski-baska", sid);
  if (ci != std::optional<std::string>(oturum_adi) || modul != std::optional<std::string>(MODUL))
    return kapatilamadi(sid, metin("oturum.eski-neden-kimlik"));
  if (s_durum && killed_mi(*s_durum)) return sid_ile("oturum.eski-yok", sid);

  const std::string oldur = fmt::format("ALTER SYSTEM KILL SESSION '{},{}' IMMEDIATE", sid, *e.serial);
  auto k = sidecar::sorgula(durum, {.ad = std::string(oturum_adi), .sql = oldur, .max_satir = 1});
  if (k) return sid_ile("oturum.eski-sonlandirildi", sid);
  const std::string h = k.error().ui_metni();
  if (h.find("ORA-00031") != std::string::npos) return sid_ile("oturum.eski-sonlandirildi", sid);
  if (h.find("ORA-00030") != std::string::npos) return sid_ile("oturum.eski-yok", sid);
  if (h.find("ORA-01031") != std::string::npos) return kapatilamadi(sid, metin("oturum.eski-neden-yetki"));
  return kapatilamadi(sid, kisa_hata(h));
}

}  // namespace

void eski_oturum_temizle(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view oturum_adi,
                         const std::optional<EskiOturum>& eski, Json& yanit, bool bildir) {
  if (yanit.is_object()) yanit.erase("eskiOturum");
  if (!eski || !eski->yetim) return;
  const std::string m = karar_ver(durum, oturum_adi, *eski);
  olcum_yaz(acici.gunluk(), "eski_oturum_temizlik", 0, std::string(oturum_adi) + " " + m);
  if (bildir)
    (void)acici.olay_yay("eski-oturum",
                         {{"oturum", oturum_adi},
                          {"mesaj", ceviri_bicimle("oturum.yeniden-acildi", {oturum_adi, TamMetin{m}})}});
  if (yanit.is_object()) yanit["eskiOturum"] = m;
}

std::string kisa_hata(std::string_view m) {
  if (m.empty()) return {};
  if (const auto p = m.find("ORA-"); p != std::string_view::npos && p + 9 <= m.size()) {
    bool rakam = true;
    for (std::size_t i = p + 4; i < p + 9; ++i) rakam = rakam && m[i] >= '0' && m[i] <= '9';
    if (rakam) return std::string(m.substr(p, 9));
  }
  auto satir = m.substr(0, m.find('\n'));
  if (satir.ends_with('\r') && satir.size() < m.size()) satir.remove_suffix(1);
  // 160 characters, not bytes: count code points by their lead bytes.
  std::size_t adet = 0, i = 0;
  for (; i < satir.size(); ++i) {
    if ((static_cast<unsigned char>(satir[i]) & 0xC0) != 0x80) {
      if (adet == 160) break;
      ++adet;
    }
  }
  return std::string(satir.substr(0, i));
}

bool killed_mi(std::string_view m) {
  if (m.size() != 6) return false;
  constexpr std::string_view K = "killed";
  for (std::size_t i = 0; i < 6; ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(m[i]))) != K[i]) return false;
  return true;
}

std::string tamsayi_yaz(std::optional<std::uint64_t> n) { return n ? std::to_string(*n) : std::string("?"); }

}  // namespace tessaravondel_lib::oturum
