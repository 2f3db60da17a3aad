#include "kaynak/meta.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::kaynak {

namespace {

constexpr std::string_view DONUSUMLER[] = {
    "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'SQLTERMINATOR',TRUE); END;",
    "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'PRETTY',TRUE); END;",
    "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'STORAGE',FALSE); END;",
    "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'SEGMENT_ATTRIBUTES',FALSE); END;",
};
constexpr std::string_view DDL_SQL = "SELECT dbms_metadata.get_ddl(:t, :n, :o) ddl FROM dual";
constexpr std::string_view INDEKS_DDL_SQL = "SELECT dbms_metadata.get_dependent_ddl('INDEX', :n, :o) ddl FROM dual";
constexpr std::string_view GRANT_SQL =
    "SELECT grantee, privilege, grantable FROM all_tab_privs WHERE table_schema = :o AND table_name = :n ORDER BY "
    "grantee, privilege";
constexpr auto SURE = std::chrono::seconds(120);

double ms_since(std::chrono::steady_clock::time_point bas) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
}

// The first row's DDL member when it is a text.
std::optional<std::string> ddl_metni(const sidecar::SorguYaniti& y) {
  const auto& s = y.satirlar();
  if (!s.is_array() || s.empty() || !s[0].is_object()) return std::nullopt;
  const auto it = s[0].find("DDL");
  if (it == s[0].end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

Sonuc<Json> tek_sorgu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                      std::string_view sql, std::int64_t max_satir, std::string_view etiket) {
  auto oturum = meta_sorgula(acici, sc, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto r = sidecar::sorgula(sc, {.ad = *oturum, .sql = std::string(sql), .max_satir = max_satir}, SURE);
  if (!r) return hata(r.error().ui_metni());
  olcum_yaz(acici.gunluk(), etiket, ms_since(bas), baglanti);
  if (!r->sonuc.is_object() || !r->sonuc.contains("satirlar")) return Json(nullptr);
  return r->sonuc["satirlar"];
}

}  // namespace

Sonuc<std::string> meta_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti) {
  std::string ad = std::string(baglanti) + "::meta";
  // Two first uses at once would each open the session, the second closing the first's.
  oturum::AcilisSirasi sira(sc, ad);
  auto d = sidecar::durum_sor(sc);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(ad)) return ad;
  if (auto r = oturum::oturum_hazirla(acici, sc, baglanti, ad, true); !r) return hata(std::move(r.error()));
  // A transform that fails leaves the session as it is; the readers still work, less tidily.
  for (auto blok : DONUSUMLER)
    (void)sidecar::sorgula(sc, {.ad = ad, .sql = std::string(blok), .max_satir = 1}, SURE);
  return ad;
}

Sonuc<Json> ddl_al_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                          std::string_view owner, std::string_view tip, std::string_view obje) {
  auto oturum = meta_sorgula(acici, sc, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto bas = std::chrono::steady_clock::now();
  std::string meta_tip(tip);
  for (auto& c : meta_tip)
    if (c == ' ') c = '_';
  // Only a plain name is upper-cased; a quoted one, or one only quotes can hold, is the
  // dictionary's name as it stands.
  const std::string n = sozluk_adi(obje), o = sozluk_adi(owner);

  Json sonuc = Json::object();
  auto ddl = sidecar::sorgula(
      sc, {.ad = *oturum, .sql = std::string(DDL_SQL), .degiskenler = Json{{"t", meta_tip}, {"n", n}, {"o", o}}, .max_satir = 1},
      SURE);
  if (ddl) {
    sonuc["ddl"] = ddl_metni(*ddl).value_or("");
    sonuc["hata"] = nullptr;
  } else {
    std::string metin = ddl.error().ui_metni();
    if (const auto k = metin.find('\x1f'); k != std::string::npos) metin.erase(k);
    sonuc["ddl"] = ceviri_bicimle("ddl.alinamadi", {TamMetin{metin}});
    sonuc["hata"] = std::move(metin);
  }
  sonuc["ek"] = "";
  if (tip == "TABLE") {
    auto ek = sidecar::sorgula(
        sc, {.ad = *oturum, .sql = std::string(INDEKS_DDL_SQL), .degiskenler = Json{{"n", n}, {"o", o}}, .max_satir = 1},
        SURE);
    if (ek) sonuc["ek"] = ddl_metni(*ek).value_or("");
  }
  auto g = sidecar::sorgula(
      sc, {.ad = *oturum, .sql = std::string(GRANT_SQL), .degiskenler = Json{{"o", o}, {"n", n}}, .max_satir = 500}, SURE);
  sonuc["grantlar"] = g && g->sonuc.is_object() && g->sonuc.contains("satirlar") ? g->sonuc["satirlar"] : Json::array();
  olcum_yaz(acici.gunluk(), "ddl_al", ms_since(bas), std::string(owner) + "." + std::string(obje));
  return sonuc;
}

Sonuc<Json> parametreler_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti) {
  return tek_sorgu(acici, sc, baglanti, PARAMETRE_SQL, 1000, "parametreler");
}

Sonuc<Json> aq_kuyruklar_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                std::string_view baglanti) {
  return tek_sorgu(acici, sc, baglanti, KUYRUK_SQL, 300, "aq_kuyruklar");
}

}  // namespace tessaravondel_lib::kaynak
