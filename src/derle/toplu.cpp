#include "derle/toplu.hpp"

#include <chrono>
#include <set>
#include <tuple>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "derle/ayarlar.hpp"
#include "derle/ws_derleme.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::derle {

namespace {

constexpr std::string_view GERI_OKUMA_SQL =
    "SELECT object_name n, object_type t FROM all_objects WHERE owner = :o AND status = 'INVALID'";
constexpr std::string_view ILK_HATA_SQL =
    "SELECT line, position, text FROM all_errors WHERE owner = :o AND name = :n AND type = :t AND attribute = "
    "'ERROR' ORDER BY sequence FETCH FIRST 1 ROWS ONLY";
constexpr std::int64_t GERI_OKUMA_SINIRI = 1000000;
constexpr std::size_t ILK_HATA_ARANACAK = 50;
constexpr std::int64_t INVALID_SINIRI = 500;

// Object types are English words: "procedure" is the type PROCEDURE.
std::string ascii_buyut(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return s;
}

std::string uye_metni(const Json& nesne, const char* ad) {
  if (!nesne.is_object()) return {};
  const auto it = nesne.find(ad);
  return it != nesne.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Sonuc<Json> derle_sorgusu(sidecar::SidecarDurum& sidecar, const std::string& oturum, std::string_view sql, Json binds,
                          std::int64_t max_satir) {
  auto r = sidecar::sorgula(
      sidecar, {.ad = oturum, .sql = std::string(sql), .degiskenler = std::move(binds), .max_satir = max_satir});
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}


// "LINE:POSITION text" of the object's first error row, or empty.
std::string ilk_hata(sidecar::SidecarDurum& sidecar, const std::string& oturum, const DerlenecekObje& o) {
  auto r = derle_sorgusu(sidecar, oturum, ILK_HATA_SQL, {{"o", o.owner}, {"n", o.ad}, {"t", o.tip}}, 1);
  if (!r || !r->is_object()) return {};
  const auto s = r->find("satirlar");
  if (s == r->end() || !s->is_array() || s->empty()) return {};
  const auto& satir = (*s)[0];
  if (!satir.is_object() || !satir.contains("TEXT") || !satir["TEXT"].is_string()) return {};
  const auto yaz = [&](const char* ad) { return satir.contains(ad) ? sidecar::deger_metni(satir[ad]) : "null"; };
  return yaz("LINE") + ":" + yaz("POSITION") + " " +
         std::string(metin_kirp(ilk_satir(satir["TEXT"].get_ref<const std::string&>())));
}

}  // namespace

std::string ilk_satir(std::string_view metin) {
  if (const auto i = metin.find('\x1f'); i != std::string_view::npos) metin = metin.substr(0, i);
  if (const auto i = metin.find('\n'); i != std::string_view::npos) {
    metin = metin.substr(0, i);
    if (metin.ends_with('\r')) metin.remove_suffix(1);
  }
  return std::string(metin);
}

std::vector<DerlenecekObje> derlenecekleri_oku(const Json& objeler) {
  std::vector<DerlenecekObje> r;
  if (!objeler.is_array()) return r;
  r.reserve(objeler.size());
  for (const auto& e : objeler)
    r.push_back({sozluk_adi(uye_metni(e, "owner")), sozluk_adi(uye_metni(e, "ad")), uye_metni(e, "tip")});
  return r;
}

Sonuc<Json> toplu_derle_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, const Json& objeler) {
  auto izin = derleme_suruyor_mu(acici, sidecar, baglanti);
  if (!izin) return hata(std::move(izin.error()));
  const auto& oturum = izin->oturum();
  const auto bas = std::chrono::steady_clock::now();
  const auto liste = derlenecekleri_oku(objeler);

  struct Sonucu {
    std::optional<std::string> hata;
    bool derleme_hatali = false;
  };
  std::vector<Sonucu> sonuclar(liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const auto& o = liste[i];
    const auto tip = ascii_buyut(o.tip);
    if (!derlenebilir_tip_mi(tip)) {
      sonuclar[i].hata = ceviri_bicimle("kaynak.tip-derlenmez", {o.tip});
      continue;
    }
    auto r = derle_sorgusu(sidecar, oturum, derleme_tip_anahtari(o.owner, o.ad, tip), Json::object(), 1);
    if (!r) sonuclar[i].hata = ilk_satir(r.error());
    else sonuclar[i].derleme_hatali = derleme_uyarisi_mi(*r);
  }

  std::set<std::string, std::less<>> sahipler;
  for (const auto& o : liste) sahipler.insert(o.owner);
  bool dogrulandi = true;
  std::set<std::tuple<std::string, std::string, std::string>> gecersizler;
  for (const auto& sahip : sahipler) {
    auto r = derle_sorgusu(sidecar, oturum, GERI_OKUMA_SQL, {{"o", sahip}}, GERI_OKUMA_SINIRI);
    if (!r) {
      dogrulandi = false;
      continue;
    }
    if (const auto s = r->is_object() ? r->find("satirlar") : r->end(); r->is_object() && s != r->end() && s->is_array())
      for (const auto& satir : *s) gecersizler.emplace(sahip, uye_metni(satir, "N"), uye_metni(satir, "T"));
  }

  Json basarisiz = Json::array();
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const auto& o = liste[i];
    const auto& s = sonuclar[i];
    const bool basarisiz_mi =
        s.hata || (dogrulandi ? gecersizler.contains({o.owner, o.ad, ascii_buyut(o.tip)}) : s.derleme_hatali);
    if (!basarisiz_mi) continue;
    std::string metin = s.hata.value_or("");
    if (metin.empty() && basarisiz.size() < ILK_HATA_ARANACAK)
      metin = ilk_hata(sidecar, oturum, {o.owner, o.ad, ascii_buyut(o.tip)});
    basarisiz.push_back({{"owner", o.owner}, {"ad", o.ad}, {"tip", o.tip}, {"hata", std::move(metin)}});
  }

  const auto toplam = static_cast<std::int64_t>(liste.size());
  const auto basarili = toplam - static_cast<std::int64_t>(basarisiz.size());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), "toplu_derle", ms,
            std::to_string(basarili) + "/" + std::to_string(toplam) + " başarılı");
  return Json{{"basarili", basarili}, {"toplam", toplam}, {"basarisiz", std::move(basarisiz)}, {"dogrulandi", dogrulandi}};
}

Sonuc<Json> invalid_listesi_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                   std::string_view baglanti, const std::optional<std::string>& owner) {
  auto izin = derleme_suruyor_mu(acici, sidecar, baglanti);
  if (!izin) return hata(std::move(izin.error()));
  const bool suzgec = owner && !owner->empty();
  const std::string sql =
      std::string("SELECT owner, object_name, object_type, to_char(last_ddl_time,'YYYY-MM-DD HH24:MI') son_ddl FROM "
                  "all_objects WHERE status = 'INVALID' ") +
      (suzgec ? "AND owner = :o" : "") + " ORDER BY owner, object_type, object_name FETCH FIRST 500 ROWS ONLY";
  auto r = derle_sorgusu(sidecar, izin->oturum(), sql, suzgec ? Json{{"o", metin_buyut(*owner)}} : Json::object(),
                         INVALID_SINIRI);
  if (!r) return hata(std::move(r.error()));
  if (!r->is_object() || !r->contains("satirlar")) return Json(nullptr);
  return (*r)["satirlar"];
}

}  // namespace tessaravondel_lib::derle
