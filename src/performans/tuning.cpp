#include "performans/tuning.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "oracle/sozluk_yetkisi.hpp"

namespace tessaravondel_lib::performans {

namespace {

using Saat = std::chrono::steady_clock;

bool ascii_bosluk(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// The byte length of the Unicode white space the text begins with; ASCII needs no look-up.
std::size_t bas_boslugu(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      if (!ascii_bosluk(p[i])) break;
      ++i;
      continue;
    }
    int32_t j = i;
    UChar32 c = 0;
    U8_NEXT(p, j, n, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    i = j;
  }
  return static_cast<std::size_t>(i);
}

std::string_view sol_kirp(std::string_view s) { return s.substr(bas_boslugu(s)); }

std::string_view kirp(std::string_view s) {
  s = sol_kirp(s);
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  auto son = static_cast<int32_t>(s.size());
  while (son > 0) {
    if (p[son - 1] < 0x80) {
      if (!ascii_bosluk(p[son - 1])) break;
      --son;
      continue;
    }
    int32_t j = son;
    UChar32 c = 0;
    U8_PREV(p, 0, j, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    son = j;
  }
  return s.substr(0, static_cast<std::size_t>(son));
}

bool rakam(char c) { return c >= '0' && c <= '9'; }

std::string kucuk_ascii(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::vector<std::string_view> satirlara_bol(std::string_view s) {
  std::vector<std::string_view> r;
  std::size_t bas = 0;
  while (bas < s.size()) {
    auto son = s.find('\n', bas);
    if (son == std::string_view::npos) son = s.size();
    auto satir = s.substr(bas, son - bas);
    if (!satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
    r.push_back(satir);
    bas = son + 1;
  }
  return r;
}

bool baslik_mi(std::string_view satir) {
  const auto girinti = bas_boslugu(satir);
  if (girinti > 2) return false;
  const auto s = satir.substr(girinti);
  std::size_t i = 0;
  while (i < s.size() && rakam(s[i])) ++i;
  if (i == 0 || i + 1 >= s.size() || s[i] != '-' || s[i + 1] != ' ') return false;
  return s.find("Finding") != std::string_view::npos;
}

bool bolum_mu(std::string_view satir) {
  const auto s = kirp(satir);
  if (s.size() < 7 || !s.ends_with("SECTION")) return false;
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || c == ' ' || c == '-')) return false;
  return true;
}

bool yalniz_tire(std::string_view s) {
  for (const char c : s)
    if (c != '-') return false;
  return true;
}

// A decimal number that fills the whole text (an optional leading "+"; "nan" and "inf" read).
std::optional<double> sayi_oku(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double d = 0;
  const auto [son, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
  if (ec != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return d;
}

constexpr std::string_view KAZANC_IFADESI = "estimated benefit:";

std::optional<double> satir_kazanci(std::string_view satir) {
  // Lower-casing only ASCII keeps the byte positions, so the phrase is found in the line itself.
  const auto kucuk = kucuk_ascii(satir);
  const auto yer = kucuk.find(KAZANC_IFADESI);
  if (yer == std::string::npos) return std::nullopt;
  auto kalan = sol_kirp(satir.substr(yer + KAZANC_IFADESI.size()));
  if (const auto yuzde = kalan.find('%'); yuzde != std::string_view::npos) kalan = kalan.substr(0, yuzde);
  return sayi_oku(kirp(kalan));
}

bool ifade_basi_mi(std::string_view sol) {
  const auto k = kucuk_ascii(sol.substr(0, std::min<std::size_t>(sol.size(), 8)));
  for (const std::string_view b : {"create ", "execute ", "exec ", "alter ", "drop ", "begin", "declare"})
    if (k.starts_with(b)) return true;
  return false;
}

TuningBulgusu bulgu_oku(std::string_view baslik_satiri, std::span<const std::string_view> govde) {
  TuningBulgusu b;
  const auto bas = kirp(baslik_satiri);
  const auto tire = bas.find("- ");
  b.baslik = std::string(kirp(tire == std::string_view::npos ? bas : bas.substr(tire + 2)));

  std::size_t i = 0;
  while (i < govde.size()) {
    const auto k = kirp(govde[i]);
    if (!k.empty() && !yalniz_tire(k)) break;
    ++i;
  }
  for (; i < govde.size(); ++i) {
    const auto k = kirp(govde[i]);
    if (k.empty()) break;
    if (!b.mesaj.empty()) b.mesaj += ' ';
    b.mesaj.append(k);
  }

  for (const auto satir : govde) {
    const auto v = satir_kazanci(satir);
    if (!v) continue;
    if (!b.kazanc || std::isnan(*b.kazanc) || (!std::isnan(*v) && *v > *b.kazanc)) b.kazanc = *v;
  }

  for (std::size_t j = 0; j < govde.size();) {
    const auto sol = sol_kirp(govde[j]);
    if (sol.empty() || !ifade_basi_mi(sol)) {
      ++j;
      continue;
    }
    auto son = kirp(govde[j]);
    std::string ifade(son);
    std::size_t k = j + 1;
    while (!son.ends_with(';') && k < govde.size()) {
      const auto sonraki = kirp(govde[k]);
      if (sonraki.empty()) break;
      ifade += ' ';
      ifade.append(sonraki);
      son = sonraki;
      ++k;
    }
    b.ifadeler.push_back(std::move(ifade));
    j = k;
  }
  return b;
}

Json bulgu_degeri(const TuningBulgusu& b) {
  return Json{{"baslik", b.baslik},
              {"mesaj", b.mesaj},
              {"kazanc", b.kazanc && std::isfinite(*b.kazanc) ? Json(*b.kazanc) : Json(nullptr)},
              {"ifadeler", b.ifadeler}};
}

constexpr std::string_view GOREV_OLUSTUR =
    "DECLARE t VARCHAR2(60); BEGIN t := DBMS_SQLTUNE.CREATE_TUNING_TASK(sql_text => :s, task_name => :a, scope => "
    "'COMPREHENSIVE', time_limit => :l); END;";
constexpr std::string_view GOREV_YURUT = "BEGIN DBMS_SQLTUNE.EXECUTE_TUNING_TASK(:a); END;";
constexpr std::string_view GOREV_RAPORU = "BEGIN :r := DBMS_SQLTUNE.REPORT_TUNING_TASK(:a, 'TEXT', 'TYPICAL'); END;";
constexpr std::string_view GOREV_SIL = "BEGIN DBMS_SQLTUNE.DROP_TUNING_TASK(:a); END;";

std::string bulgu_sorgusu(std::string_view gorev) {
  return "SELECT f.finding_id id, NVL(f.type, '') tip, NVL(f.impact_type, '') etki_tipi, NVL(f.impact, 0) etki, "
         "NVL(f.message, '') mesaj, NVL(f.more_info, '') ayrinti FROM user_advisor_findings f WHERE f.task_name = '" +
         std::string(gorev) + "' ORDER BY f.impact DESC NULLS LAST, f.finding_id";
}

std::string eylem_sorgusu(std::string_view gorev) {
  return "SELECT a.action_id id, NVL(a.command, '') komut, NVL(a.message, '') mesaj, NVL(a.attr1, '') a1, "
         "NVL(a.attr2, '') a2, NVL(a.attr3, '') a3 FROM user_advisor_actions a WHERE a.task_name = '" +
         std::string(gorev) + "' ORDER BY a.action_id";
}

sidecar::Cagri<sidecar::PlsqlYaniti> tuning_plsql(sidecar::SidecarDurum& sc, std::string_view oturum,
                                                  std::string_view blok, Json girdiler, Json ciktilar = Json::object()) {
  return sidecar::plsql(sc, {.ad = std::string(oturum), .sql = std::string(blok), .girdiler = std::move(girdiler),
                             .ciktilar = std::move(ciktilar), .zaman_asimi_ms = 0});
}

// The rows of a dictionary query: [] when it failed, null when the reply held no rows.
Json sozluk_satirlari(sidecar::SidecarDurum& sc, std::string_view oturum, std::string sql) {
  auto r = sidecar::sorgula(sc, {.ad = std::string(oturum), .sql = std::move(sql), .degiskenler = Json::object(),
                                 .max_satir = 200});
  if (!r) return Json::array();
  if (!r->sonuc.is_object() || !r->sonuc.contains("satirlar")) return Json(nullptr);
  return r->sonuc["satirlar"];
}

std::string hata_esle(const Hata& h) {
  auto metin = h.ui_metni();
  if (metin.find("ORA-13616") != std::string::npos) return ceviri_bicimle("tuning.advisor-yetkisi-yok", {TamMetin{metin}});
  return metin;
}

std::int64_t simdi_unix_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::atomic<std::uint64_t> KOSU_SAYACI{0};

}  // namespace

std::vector<TuningBulgusu> tuning_raporu_ayristir(std::string_view rapor) {
  const auto satirlar = satirlara_bol(rapor);
  std::vector<TuningBulgusu> r;
  std::size_t i = 0;
  while (i < satirlar.size()) {
    if (!baslik_mi(satirlar[i])) {
      ++i;
      continue;
    }
    std::size_t son = i + 1;
    while (son < satirlar.size() && !baslik_mi(satirlar[son]) && !bolum_mu(satirlar[son])) ++son;
    r.push_back(bulgu_oku(satirlar[i], std::span(satirlar).subspan(i + 1, son - i - 1)));
    i = son;
  }
  return r;
}

std::string tuning_gorev_adi(std::int64_t unix_ms) {
  return "TSVDL_TUNE_" + std::to_string(unix_ms < 0 ? 0 : unix_ms % 1'000'000);
}

std::int64_t tuning_zaman_limiti(std::optional<std::int64_t> istenen) {
  if (!istenen) return 60;
  return std::clamp<std::int64_t>(*istenen, 10, 3600);
}

bool icerenleri_bul(const std::vector<TuningBulgusu>& bulgular, std::string_view gorev) {
  for (const auto& b : bulgular)
    for (const auto& ifade : b.ifadeler)
      if (metin_buyut(ifade).find(gorev) != std::string::npos) return true;
  return false;
}

TuningYetenek tuning_yetenek_kaydi(const Json& satir, std::optional<bool> okunamadi_lisans) {
  TuningYetenek y;
  const auto uye = [&](std::string_view ad) -> Json {
    if (!satir.is_object()) return Json(nullptr);
    const auto it = satir.find(ad);
    return it == satir.end() ? Json(nullptr) : *it;
  };
  y.paket = sidecar::json_tamsayi(uye("PAKET")) > 0;
  y.advisor_yetkisi = sidecar::json_tamsayi(uye("ADVISOR")) > 0;
  const auto erisim = uye("PAKET_ERISIM");
  y.tuning_pack = okunamadi_lisans ? *okunamadi_lisans
                                   : erisim.is_string() &&
                                         metin_buyut(erisim.get_ref<const std::string&>()).find("TUNING") != std::string::npos;
  if (!y.paket) y.eksikler.emplace_back("EXECUTE ON SYS.DBMS_SQLTUNE");
  if (!y.advisor_yetkisi) y.eksikler.emplace_back("ADVISOR");
  if (!y.tuning_pack)
    y.eksikler.emplace_back(okunamadi_lisans ? std::string(ceviri("tuning.lisans-ayari", DIL_TURKCE.load()))
                                             : std::string("control_management_pack_access = DIAGNOSTIC+TUNING"));
  return y;
}

std::string tuning_oturum_adi(std::string_view baglanti) { return std::string(baglanti) + "::tuning"; }

std::string tuning_kosu_oturumu(std::string_view baglanti, std::uint64_t kosu_no) {
  return tuning_oturum_adi(baglanti) + "-" + std::to_string(kosu_no);
}

Sonuc<Json> tuning_kos(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                       std::string_view sql, std::optional<std::int64_t> zaman_limiti_sn) {
  const auto oturum = tuning_kosu_oturumu(baglanti, ++KOSU_SAYACI);
  if (auto h = oturum::oturum_hazirla(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  // The run's own session goes with the run, whatever its end.
  struct Kapatici {
    sidecar::SidecarDurum& sc;
    const std::string& ad;
    ~Kapatici() { (void)sidecar::kapat(sc, {.ad = ad}); }
  } kapatici{sc, oturum};

  const auto gorev = tuning_gorev_adi(simdi_unix_ms());
  const auto limit = tuning_zaman_limiti(zaman_limiti_sn);
  const auto bas = Saat::now();
  if (auto r = tuning_plsql(sc, oturum, GOREV_OLUSTUR, Json{{"s", sql}, {"a", gorev}, {"l", limit}}); !r)
    return hata(hata_esle(r.error()));
  if (auto r = tuning_plsql(sc, oturum, GOREV_YURUT, Json{{"a", gorev}}); !r) {
    (void)tuning_plsql(sc, oturum, GOREV_SIL, Json{{"a", gorev}});
    return hata(hata_esle(r.error()));
  }
  std::string rapor;
  if (auto r = tuning_plsql(sc, oturum, GOREV_RAPORU, Json{{"a", gorev}}, Json{{"r", "metin"}}); r) {
    if (r->ciktilar.is_object() && r->ciktilar.contains("r") && r->ciktilar["r"].is_string())
      rapor = r->ciktilar["r"].get<std::string>();
  }
  auto bulgular = sozluk_satirlari(sc, oturum, bulgu_sorgusu(gorev));
  auto eylemler = sozluk_satirlari(sc, oturum, eylem_sorgusu(gorev));
  const auto oneriler = tuning_raporu_ayristir(rapor);
  const bool korunur = icerenleri_bul(oneriler, gorev);
  if (!korunur) (void)tuning_plsql(sc, oturum, GOREV_SIL, Json{{"a", gorev}});

  const auto gecen = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - bas).count(); };
  olcum_yaz(acici.gunluk(), "tuning_kos", static_cast<double>(gecen()), baglanti);
  Json oneri_listesi = Json::array();
  for (const auto& b : oneriler) oneri_listesi.push_back(bulgu_degeri(b));
  return Json{{"rapor", std::move(rapor)},
              {"bulgular", std::move(bulgular)},
              {"eylemler", std::move(eylemler)},
              {"oneriler", std::move(oneri_listesi)},
              {"korunanGorev", korunur ? Json(gorev) : Json(nullptr)},
              {"sureMs", gecen()}};
}

Sonuc<TuningYetenek> tuning_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                    std::string_view baglanti, bool lisans) {
  const auto oturum = tuning_oturum_adi(baglanti);
  if (auto h = oturum::oturum_acik_tut(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  auto r = sidecar::sorgula(sc, {.ad = oturum, .sql = std::string(TUNING_YETENEK_SORGUSU),
                                 .degiskenler = Json::object(), .max_satir = 1});
  if (!r) return hata(r.error().ui_metni());
  const auto& satirlar = r->satirlar();
  Json satir = satirlar.is_array() && !satirlar.empty() ? satirlar[0] : Json(nullptr);
  auto e = sidecar::sorgula(sc, {.ad = oturum, .sql = std::string(PAKET_ERISIMI_SORGUSU),
                                 .degiskenler = Json::object(), .max_satir = 1});
  if (!e) {
    if (!yetkisiz_mi(e.error().metin)) return hata(e.error().ui_metni());
    return tuning_yetenek_kaydi(satir, lisans);
  }
  const auto& erisim = e->satirlar();
  if (satir.is_object() && erisim.is_array() && !erisim.empty() && erisim[0].is_object() &&
      erisim[0].contains("PAKET_ERISIM"))
    satir["PAKET_ERISIM"] = erisim[0]["PAKET_ERISIM"];
  return tuning_yetenek_kaydi(satir);
}

}  // namespace tessaravondel_lib::performans
