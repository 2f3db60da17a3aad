#include "derle/ws_derleme.hpp"

#include "cekirdek/metin.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::derle {

namespace {

constexpr std::string_view SEMA_SQL = "SELECT SYS_CONTEXT('USERENV','CURRENT_SCHEMA') s FROM dual";
constexpr std::string_view HATA_SQL =
    "SELECT type, line, position, attribute, text FROM all_errors WHERE owner = :o AND name = :n AND type IN (:t1, "
    ":t2) ORDER BY type, sequence";
constexpr std::string_view DURUM_SQL =
    "SELECT MIN(status) s FROM all_objects WHERE owner = :o AND object_name = :n AND object_type IN (:t1, :t2)";

Json satirlar_ya_da(const Json& yanit, Json yoksa) {
  if (yanit.is_object())
    if (const auto s = yanit.find("satirlar"); s != yanit.end()) return *s;
  return yoksa;
}

std::optional<std::string> ilk_satirin_s_si(const Json& yanit) {
  const auto s = satirlar_ya_da(yanit, Json(nullptr));
  if (!s.is_array() || s.empty() || !s[0].is_object()) return std::nullopt;
  const auto it = s[0].find("S");
  if (it == s[0].end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

bool derleme_uyarisi_mi(const Json& yanit) {
  if (!yanit.is_object()) return false;
  const auto u = yanit.find("uyari");
  if (u == yanit.end() || !u->is_object()) return false;
  const auto d = u->find("derleme");
  return d != u->end() && d->is_boolean() && d->get<bool>();
}

Json ws_derleme_sonucu(sidecar::SidecarDurum& sidecar, std::string_view oturum, std::string_view sql) {
  const auto bas = derleme_basi(sql);
  if (!bas)
    return Json{{"tip", nullptr},     {"owner", nullptr},  {"ad", nullptr},          {"kip", nullptr},
                {"durum", nullptr},   {"hataVar", true},   {"hatalar", Json::array()}};
  const auto sorgu = [&](std::string_view metin, Json binds, std::int64_t max_satir) {
    return sidecar::sorgula(sidecar, {.ad = std::string(oturum),
                                      .sql = std::string(metin),
                                      .degiskenler = std::move(binds),
                                      .max_satir = max_satir});
  };
  std::string owner;
  if (bas->owner) {
    owner = *bas->owner;
  } else if (auto r = sorgu(SEMA_SQL, Json::object(), 1)) {
    owner = ilk_satirin_s_si(r->sonuc).value_or("");
  }
  const Json binds = {{"o", owner}, {"n", bas->ad}, {"t1", bas->tipler.front()}, {"t2", bas->tipler.back()}};
  Json hatalar = Json::array();
  if (auto r = sorgu(HATA_SQL, binds, 200)) hatalar = satirlar_ya_da(r->sonuc, Json(nullptr));
  Json durum = nullptr;
  if (auto r = sorgu(DURUM_SQL, binds, 1))
    if (auto s = ilk_satirin_s_si(r->sonuc)) durum = *s;

  bool hata_var = !(durum.is_string() && durum.get<std::string>() == "VALID");
  if (!hata_var && hatalar.is_array())
    for (const auto& h : hatalar) {
      const auto a = h.is_object() ? h.find("ATTRIBUTE") : h.end();
      if (!h.is_object() || a == h.end() || !a->is_string() || a->get<std::string>() != "WARNING") hata_var = true;
    }
  return Json{{"tip", bas->tip}, {"owner", owner},  {"ad", bas->ad},  {"kip", bas->kip},
              {"durum", durum},  {"hataVar", hata_var}, {"hatalar", std::move(hatalar)}};
}

}  // namespace tessaravondel_lib::derle
