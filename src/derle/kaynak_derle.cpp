#include "derle/kaynak_derle.hpp"

#include <chrono>

#include "cekirdek/metin.hpp"
#include "derle/ayarlar.hpp"
#include "derle/ws_derleme.hpp"
#include "kabuk/gunluk.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_onbellek.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::derle {

namespace {

constexpr auto KAYNAK_SURESI = std::chrono::seconds(1800);
constexpr std::string_view SEMA_SQL = "SELECT SYS_CONTEXT('USERENV','CURRENT_SCHEMA') s FROM dual";
constexpr std::string_view HATA_SQL =
    "SELECT line, position, attribute, text FROM all_errors WHERE owner = :o AND name = :n AND type = :t ORDER BY "
    "sequence";
constexpr std::string_view DURUM_SQL =
    "SELECT status FROM all_objects WHERE owner = :o AND object_name = :n AND object_type = :t";

Sonuc<Json> sor(sidecar::SidecarDurum& sidecar, const std::string& oturum, std::string sql, Json binds = nullptr,
                std::int64_t max_satir = 1,
                std::optional<std::chrono::milliseconds> sure = sidecar::VARSAYILAN_SURE) {
  sidecar::SorgulaIstegi istek{.ad = oturum, .sql = std::move(sql), .max_satir = max_satir};
  if (!binds.is_null()) istek.degiskenler = std::move(binds);
  auto r = sidecar::sorgula(sidecar, istek, sure);
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}

std::string sema_degistir_sql(std::string_view sema) {
  std::string s = "ALTER SESSION SET CURRENT_SCHEMA = \"";
  for (const char c : sema)
    if (c != '"') s.push_back(c);
  return s + "\"";
}

const Json* ilk_satir_uyesi(const Json& yanit, const char* ad) {
  if (!yanit.is_object()) return nullptr;
  const auto s = yanit.find("satirlar");
  if (s == yanit.end() || !s->is_array() || s->empty() || !(*s)[0].is_object()) return nullptr;
  const auto u = (*s)[0].find(ad);
  return u == (*s)[0].end() ? nullptr : &*u;
}

// The cached source is the user's text: it is kept only when that text's CREATE names this very
// object, so that a text which created another unit never becomes this one's source.
bool kaynak_bu_nesnenin_mi(std::string_view kaynak, std::string_view tip, const std::string& owner,
                           const std::string& obje) {
  const auto bas = derleme_basi(kaynak);
  return bas && bas->kip == "create" && bas->tip == tip && bas->ad == obje && (!bas->owner || *bas->owner == owner);
}

Sonuc<void> katalogu_guncelle(Indeks& ix, std::string_view baglanti, std::string_view tip, const std::string& owner,
                              const std::string& obje, std::string_view durum, std::string_view kaynak) {
  auto tutucu = ix.kilit.al();
  if (!tutucu) return hata(std::move(tutucu.error()));
  const auto it = ix.baglantilar.find(std::string(metin_kirp(baglanti)));
  if (it == ix.baglantilar.end() || !it->second) return {};
  auto& db = it->second->db;
  const katalog::ParametreDegeri d[] = {std::string(durum), owner, obje, std::string(tip)};
  (void)katalog::sqlite_calistir_parametreli(db, "UPDATE objects SET status = ?1 WHERE owner = ?2 AND name = ?3 AND type = ?4", d);
  if (kaynak_bu_nesnenin_mi(kaynak, tip, owner, obje)) (void)kaynak::kaynak_onbellege_yaz(db, owner, tip, obje, kaynak);
  return {};
}

}  // namespace

Sonuc<Json> guncel_sema_ayarla(sidecar::SidecarDurum& sidecar, const std::string& oturum, std::string_view owner,
                               std::string_view kaynak) {
  auto s = sor(sidecar, oturum, std::string(SEMA_SQL));
  if (!s) return s;
  std::optional<std::string> onceki;
  if (const auto* u = ilk_satir_uyesi(*s, "S"); u && u->is_string()) onceki = u->get<std::string>();
  if (auto d = sor(sidecar, oturum, sema_degistir_sql(sozluk_adi(owner))); !d) return d;
  auto r = sor(sidecar, oturum, std::string(kaynak), nullptr, 1, KAYNAK_SURESI);
  if (onceki) (void)sor(sidecar, oturum, sema_degistir_sql(*onceki));
  return r;
}

Sonuc<Json> kaynak_derle_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, Indeks& ix,
                                std::string_view baglanti, std::string_view owner, std::string_view tip,
                                std::string_view obje, std::string_view kaynak) {
  auto izin = derleme_suruyor_mu(acici, sidecar, baglanti);
  if (!izin) return hata(std::move(izin.error()));
  const auto& oturum = izin->oturum();
  const auto bas = std::chrono::steady_clock::now();
  // A setting the database refuses leaves the session's earlier value; the compile goes on.
  for (auto& a : derleme_oturum_ayarlari(derleme_ayarlari_al())) (void)sor(sidecar, oturum, std::move(a));

  if (auto r = guncel_sema_ayarla(sidecar, oturum, owner, kaynak);
      !r && r.error().find("24344") == std::string::npos)
    return hata(std::move(r.error()));

  // A quoted or lower-case name of the dictionary is looked up as it is; only a plain one is
  // upper-cased, as the database stored it.
  const std::string o = sozluk_adi(owner), n = sozluk_adi(obje);
  const Json binds = {{"o", o}, {"n", n}, {"t", tip}};
  auto hatalar = sor(sidecar, oturum, std::string(HATA_SQL), binds, 200);
  if (!hatalar) return hata(std::move(hatalar.error()));
  auto d = sor(sidecar, oturum, std::string(DURUM_SQL), binds);
  if (!d) return hata(std::move(d.error()));
  const auto* s = ilk_satir_uyesi(*d, "STATUS");
  const std::string durum = s && s->is_string() ? s->get<std::string>() : "?";

  if (auto k = katalogu_guncelle(ix, baglanti, tip, o, n, durum, kaynak); !k) return hata(std::move(k.error()));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), "kaynak_derle", ms, std::string(owner) + "." + std::string(obje) + " " + durum);
  Json satirlar = hatalar->is_object() && hatalar->contains("satirlar") ? (*hatalar)["satirlar"] : Json(nullptr);
  return Json{{"durum", durum}, {"hatalar", std::move(satirlar)}};
}

}  // namespace tessaravondel_lib::derle
