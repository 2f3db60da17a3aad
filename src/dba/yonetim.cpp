#include "dba/yonetim.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/oturum_izleme.hpp"
#include "kabuk/gunluk.hpp"

namespace tessaravondel_lib::dba {

namespace {

// The rows of one statement, with the view's privilege text in place of a refused read.
Sonuc<Json> oku(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                std::string_view etiket, std::string_view sql, Json baglar, std::string_view yetki_anahtari) {
  auto r = dba_sorgula(acici, sidecar, baglanti, etiket, sql, std::move(baglar));
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), yetki_anahtari));
  return r;
}

bool yetki_hatasi_mi(std::string_view h) {
  return h.find("ORA-00942") != std::string_view::npos || h.find("ORA-01031") != std::string_view::npos;
}

std::string kucuk_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string uye_metni(const Json& satir, const char* ad) {
  if (!satir.is_object()) return {};
  const auto it = satir.find(ad);
  return it != satir.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::string oturumlar_sql(bool yalniz_aktif) {
  std::string s(OTURUMLAR_BAS);
  if (yalniz_aktif) s += OTURUMLAR_AKTIF;
  s += OTURUMLAR_SON;
  return s;
}

std::string kill_sql(std::int64_t sid, std::int64_t serial, bool hemen) {
  std::string s = "ALTER SYSTEM KILL SESSION '" + std::to_string(sid) + "," + std::to_string(serial) + "'";
  if (hemen) s += " IMMEDIATE";
  return s;
}

std::pair<std::string, Json> alert_sorgusu(std::string_view arama, std::int64_t satir, std::optional<std::int64_t> gun) {
  const std::int64_t n = std::clamp<std::int64_t>(satir, 1, DBA_MAX_SATIR);
  const std::string_view t = metin_kirp(arama);
  std::string s(ALERT_BAS);
  Json baglar = Json::object();
  baglar["gun"] = std::clamp<std::int64_t>(gun.value_or(ALERT_VARSAYILAN_GUN), 1, ALERT_EN_COK_GUN);
  if (!t.empty()) {
    s += ALERT_FILTRE;
    baglar["arama"] = "%" + std::string(t) + "%";
  }
  s += " ORDER BY originating_timestamp DESC FETCH FIRST ";
  s += std::to_string(n);
  s += " ROWS ONLY";
  return {std::move(s), std::move(baglar)};
}

std::int64_t saniye_metni(std::string_view s, const Json& yedek) {
  // Decimal text only: sid_degeri also takes a JSON integer, which the text here never is.
  if (auto n = sid_degeri(Json(std::string(s)))) return *n;
  if (yedek.is_number_integer()) {
    if (yedek.is_number_unsigned()) {
      const auto u = yedek.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(INT64_MAX) ? 0 : static_cast<std::int64_t>(u);
    }
    return yedek.get<std::int64_t>();
  }
  return 0;
}

Sonuc<Json> dba_oturumlar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                          bool yalniz_aktif) {
  return oku(acici, sidecar, baglanti, "dba_oturumlar", oturumlar_sql(yalniz_aktif), Json::object(),
             "dba.oturumlar-yetkisiz");
}

Sonuc<Json> dba_oturum_detay(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                             std::string_view baglanti, std::int64_t sid) {
  auto longops = oku(acici, sidecar, baglanti, "dba_longops", OTURUM_LONGOPS_SQL, Json{{"sid", sid}},
                     "dba.oturum-detay-yetkisiz");
  if (!longops) return longops;
  auto stat = oku(acici, sidecar, baglanti, "dba_oturum_stat", OTURUM_STAT_SQL, Json{{"sid", sid}},
                  "dba.oturum-detay-yetkisiz");
  if (!stat) return stat;
  return Json{{"longops", std::move(*longops)}, {"istatistik", std::move(*stat)}};
}

Sonuc<std::string> dba_kill(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                            std::int64_t sid, std::int64_t serial, bool hemen) {
  auto r = oku(acici, sidecar, baglanti, "dba_kill", kill_sql(sid, serial, hemen), Json::object(), "dba.kill-yetkisiz");
  if (!r) return hata(std::move(r.error()));
  olcum_yaz(acici.gunluk(), "dba_kill_yapildi", 0, std::string(baglanti) + " sid=" + std::to_string(sid));
  return ceviri_bicimle("dba.kill-tamam", {std::to_string(sid), std::to_string(serial)});
}

Sonuc<Json> dba_kilitler(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti) {
  auto zincir = oku(acici, sidecar, baglanti, "dba_kilit_zinciri", KILIT_ZINCIRI_SQL, Json::object(),
                    "dba.kilitler-yetkisiz");
  if (!zincir) return zincir;
  Json objeler = Json::array();
  Json objeler_hata = nullptr;
  auto lo = dba_sorgula(acici, sidecar, baglanti, "dba_obje_kilitleri", OBJE_KILITLERI_SQL, Json::object());
  if (lo) {
    objeler = std::move(*lo);
  } else if (yetki_hatasi_mi(lo.error())) {
    auto dl = dba_sorgula(acici, sidecar, baglanti, "dba_obje_kilitleri_dba_lock", OBJE_KILITLERI_DBA_LOCK_SQL,
                          Json::object());
    if (dl)
      objeler = std::move(*dl);
    else
      objeler_hata = dba_yetki_hatasi(std::move(lo.error()), "dba.kilitli-objeler-yetkisiz");
  } else {
    objeler_hata = std::move(lo.error());
  }
  // a reply without rows (null) is still a list to the panel
  if (!objeler.is_array()) objeler = Json::array();
  return Json{{"objeler", std::move(objeler)}, {"objelerHata", std::move(objeler_hata)}, {"zincir", std::move(*zincir)}};
}

Sonuc<Json> bekleme_teshisi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                            std::string_view baglanti, std::int64_t sid) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "bekleme_teshisi", BEKLEME_SQL, Json{{"sid", sid}});
  if (!r) return hata(std::move(r.error()));
  if (!r->is_array() || r->empty()) return Json{{"bekliyor", false}};
  const Json& satir = (*r)[0];
  const std::string olay = satir_metin_al(satir, "event");
  std::string obje;
  Json tutanlar = Json::array();
  if (kucuk_ascii(olay).find("library cache") != std::string::npos) {
    const std::string tutamak = satir_metin_al(satir, "handle");
    if (!tutamak.empty()) {
      // the object and the holders only name the wait better: their failures leave them empty
      auto o = dba_sorgula(acici, sidecar, baglanti, "bekleme_teshisi_obje", BEKLEME_OBJE_SQL, Json{{"h", tutamak}});
      if (o && o->is_array() && !o->empty()) {
        const std::string owner = uye_metni((*o)[0], "OWNER");
        const std::string ad = uye_metni((*o)[0], "NAME");
        obje = owner.empty() ? ad : owner + "." + ad;
      }
      auto t = dba_sorgula(acici, sidecar, baglanti, "bekleme_teshisi_tutan", BEKLEME_TUTAN_SQL,
                           Json{{"h", tutamak}, {"sid", sid}});
      if (t && t->is_array()) tutanlar = std::move(*t);
    }
  } else if (!satir_metin_al(satir, "blocking_session").empty()) {
    tutanlar.push_back(satir);
  }
  const Json yedek = satir.is_object() && satir.contains("SECONDS_IN_WAIT") ? satir["SECONDS_IN_WAIT"] : Json();
  const std::int64_t saniye = saniye_metni(satir_metin_al(satir, "seconds_in_wait"), yedek);
  return Json{{"bekliyor", true},
              {"olay", std::string(metin_kirp(olay))},
              {"durum", satir_metin_al(satir, "state")},
              {"saniye", saniye},
              {"obje", std::move(obje)},
              {"tutanlar", std::move(tutanlar)}};
}

Sonuc<Json> dba_redo_undo_temp(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti) {
  constexpr std::string_view anahtar = "dba.redo-undo-temp-yetkisiz";
  auto redo = oku(acici, sidecar, baglanti, "dba_redo", REDO_SQL, Json::object(), anahtar);
  if (!redo) return redo;
  auto sw = oku(acici, sidecar, baglanti, "dba_redo_switch", REDO_SWITCH_SQL, Json::object(), anahtar);
  if (!sw) return sw;
  auto undo = oku(acici, sidecar, baglanti, "dba_undo", UNDO_SQL, Json::object(), anahtar);
  if (!undo) return undo;
  auto temp = oku(acici, sidecar, baglanti, "dba_temp", TEMP_SQL, Json::object(), anahtar);
  if (!temp) return temp;
  return Json{{"redo", std::move(*redo)},
              {"switchSaatlik", std::move(*sw)},
              {"undo", std::move(*undo)},
              {"temp", std::move(*temp)}};
}

Sonuc<Json> dba_ozet(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti) {
  constexpr std::string_view anahtar = "dba.ozet-yetkisiz";
  auto instance = oku(acici, sidecar, baglanti, "dba_ozet_instance", OZET_INSTANCE_SQL, Json::object(), anahtar);
  if (!instance) return instance;
  auto sayac = oku(acici, sidecar, baglanti, "dba_ozet_sayac", OZET_SAYAC_SQL, Json::object(), anahtar);
  if (!sayac) return sayac;
  auto bekleme = oku(acici, sidecar, baglanti, "dba_ozet_bekleme", OZET_BEKLEME_SQL, Json::object(), anahtar);
  if (!bekleme) return bekleme;
  return Json{{"instance", std::move(*instance)}, {"sayaclar", std::move(*sayac)}, {"bekleyenler", std::move(*bekleme)}};
}

Sonuc<Json> dba_alert_log(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                          std::string_view arama, std::int64_t satir, std::optional<std::int64_t> gun) {
  auto [sql, baglar] = alert_sorgusu(arama, satir, gun);
  return oku(acici, sidecar, baglanti, "dba_alert_log", sql, std::move(baglar), "dba.alert-log-yetkisiz");
}

}  // namespace tessaravondel_lib::dba
