#include "export/metadata.hpp"

#include <algorithm>

#include "export/sozluk.hpp"
#include "katalog/arama_metni.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::export_ {

namespace {

bool iceriyor(const std::vector<std::string>& liste, std::string_view s) {
  return std::find(liste.begin(), liste.end(), s) != liste.end();
}

std::string_view kirp(std::string_view s) {
  constexpr std::string_view b = " \t\n\r\f\v";
  auto i = s.find_first_not_of(b);
  if (i == std::string_view::npos) return {};
  return s.substr(i, s.find_last_not_of(b) - i + 1);
}

// The DDL member of the first row when it is a text; "" otherwise.
std::string ilk_ddl(const Json& yanit) {
  if (!yanit.is_object()) return {};
  auto s = yanit.find("satirlar");
  if (s == yanit.end() || !s->is_array() || s->empty() || !(*s)[0].is_object()) return {};
  auto d = (*s)[0].find("DDL");
  return d != (*s)[0].end() && d->is_string() ? d->get<std::string>() : std::string{};
}

const Json& satirlar(const Json& yanit) {
  static const Json bos = Json::array();
  if (!yanit.is_object()) return bos;
  auto s = yanit.find("satirlar");
  return s != yanit.end() && s->is_array() ? *s : bos;
}

std::string metin_uyesi(const Json& satir, const char* ad) {
  if (!satir.is_object()) return {};
  auto u = satir.find(ad);
  return u != satir.end() && u->is_string() ? u->get<std::string>() : std::string{};
}

bool bos_mu(std::string_view s) { return kirp(s).empty(); }

std::string donusum(std::string_view ad, bool deger) {
  return "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'" + std::string(ad) + "'," +
         (deger ? "TRUE" : "FALSE") + "); END;";
}

}  // namespace

std::shared_ptr<const CagriIslevi> export_cagri_islevi(sidecar::SidecarDurum& durum) {
  return std::make_shared<const CagriIslevi>([&durum](std::string_view metod, Json params) {
    return sidecar::sidecar_cagir(durum, metod, std::move(params), sidecar::VARSAYILAN_SURE);
  });
}

Sonuc<Json> oturum_sorgula(const IsciOturumu& o, std::string_view sql, const Json& degiskenler, std::uint64_t max_satir) {
  sidecar::SorgulaIstegi istek{.ad = o.ad,
                               .sql = std::string(sql),
                               .degiskenler = degiskenler.is_object() ? degiskenler : Json::object(),
                               .max_satir = static_cast<std::int64_t>(max_satir),
                               .tampon = 200};
  return (*o.cagir)("sorgula", json_degere(istek));
}

void meta_ayarlari_uygula(const IsciOturumu& o, const DdlAyar& a) {
  std::vector<std::pair<std::string, Json>> deyimler;
  auto ekle = [&](std::string_view ad, bool deger) { deyimler.emplace_back(donusum(ad, deger), Json::object()); };
  ekle("SQLTERMINATOR", a.sonlandirici != "yok");
  ekle("PRETTY", a.pretty);
  ekle("STORAGE", a.storage);
  ekle("SEGMENT_ATTRIBUTES", a.segment || a.storage || a.tablespace != "yok");
  ekle("TABLESPACE", a.tablespace != "yok");
  ekle("CONSTRAINTS", a.constraintler == "icinde");
  ekle("CONSTRAINTS_AS_ALTER", false);
  ekle("REF_CONSTRAINTS", a.constraintler != "yok" && !a.fkSona);
  ekle("PARTITIONING", a.bolumleme);
  ekle("EMIT_SCHEMA", a.semaAdi != "yok");
  ekle("OID", false);
  if (a.tablespace == "esle") {
    // The names travel as binds: what the user typed never becomes part of the statement.
    std::string_view kalan = a.tablespaceEsleme;
    while (true) {
      auto virgul = kalan.find(',');
      const auto parca = kalan.substr(0, virgul);
      if (auto esit = parca.find('='); esit != std::string_view::npos) {
        auto ad = [](std::string_view s) {
          std::string r = katalog::buyuk_harf(kirp(s));
          std::erase(r, '\'');
          return r;
        };
        deyimler.emplace_back(
            "BEGIN dbms_metadata.set_remap_param(dbms_metadata.session_transform,'REMAP_TABLESPACE',:kaynak,:hedef); END;",
            Json{{"kaynak", ad(parca.substr(0, esit))}, {"hedef", ad(parca.substr(esit + 1))}});
      }
      if (virgul == std::string_view::npos) break;
      kalan.remove_prefix(virgul + 1);
    }
  }
  for (const auto& [sql, binds] : deyimler) (void)oturum_sorgula(o, sql, binds, 1);
  (void)(*o.cagir)("nlsAyarla", json_degere(sidecar::NlsAyarlaIstegi{
                                    .ad = o.ad, .tarih = "YYYY-MM-DD HH24:MI:SS", .zaman = "YYYY-MM-DD HH24:MI:SS.FF6"}));
}

Sonuc<std::string> metadata_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner) {
  auto r = oturum_sorgula(o, "SELECT dbms_metadata.get_ddl(:t, :n, :o) ddl FROM dual",
                          Json{{"t", tip}, {"n", ad}, {"o", owner}}, 1);
  if (!r) return hata(std::move(r.error()));
  return ilk_ddl(*r);
}

Sonuc<std::string> bagimli_ddl_al(const IsciOturumu& o, std::string_view tip, std::string_view ad, std::string_view owner) {
  auto r = oturum_sorgula(o, "SELECT dbms_metadata.get_dependent_ddl(:t, :n, :o) ddl FROM dual",
                          Json{{"t", tip}, {"n", ad}, {"o", owner}}, 1);
  if (!r) {
    if (r.error().find("ORA-31608") != std::string::npos || r.error().find("ORA-31603") != std::string::npos) return std::string{};
    return hata(std::move(r.error()));
  }
  return ilk_ddl(*r);
}

Sonuc<std::string> tablo_indexleri_al(const IsciOturumu& o, std::string_view tablo, std::string_view owner, bool kisitli) {
  // An index may belong to another schema than its table: its DDL is asked under its own owner.
  auto r = oturum_sorgula(
      o,
      "SELECT i.owner, i.index_name FROM all_indexes i WHERE i.table_owner = :o AND i.table_name = :t AND i.index_type "
      "NOT LIKE 'LOB%' AND (:k = 0 OR NOT EXISTS (SELECT 1 FROM all_constraints c WHERE c.owner = i.table_owner AND "
      "c.table_name = i.table_name AND c.constraint_type IN ('P','U') AND c.index_name = i.index_name)) ORDER BY "
      "i.index_name",
      Json{{"o", owner}, {"t", tablo}, {"k", kisitli ? 1 : 0}}, 10000);
  if (!r) return hata(std::move(r.error()));
  std::string sonuc;
  for (const auto& satir : satirlar(*r)) {
    const auto ad = satir.is_object() ? satir.find("INDEX_NAME") : Json::const_iterator{};
    if (!satir.is_object() || ad == satir.end() || !ad->is_string()) continue;
    const auto sahip = metin_uyesi(satir, "OWNER");
    auto d = metadata_ddl_al(o, "INDEX", ad->get<std::string>(), sahip.empty() ? std::string(owner) : sahip);
    if (!d) return hata(std::move(d.error()));
    sonuc += *d;
  }
  return sonuc;
}

std::string metadata_tipi(std::string_view tip) {
  if (tip == "JOB") return "PROCOBJ";
  if (tip == "DB LINK") return "DB_LINK";
  // The body is asked on its own: "PACKAGE" would answer the specification and the body together.
  if (tip == "PACKAGE") return "PACKAGE_SPEC";
  if (tip == "TYPE") return "TYPE_SPEC";
  std::string m(tip);
  std::replace(m.begin(), m.end(), ' ', '_');
  return m;
}

Sonuc<std::string> obje_ddl_al(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& a, const Sozluk& sozluk) {
  // Names as the catalogue holds them: a quoted mixed-case name is found only under itself.
  const std::string& O = is.sema;
  const std::string& N = is.obje;
  const auto& tipler = a.kapsam.tipler;
  const auto& d = a.ddl;
  const bool onek = d.semaAdi != "yok";
  const bool kisitli = d.constraintler != "yok";
  switch (is.tur) {
    case IsTuru::Veri:
      return std::string{};
    case IsTuru::RefConstraint:
      return bagimli_ddl_al(o, "REF_CONSTRAINT", N, O);
    case IsTuru::Index:
      return tablo_indexleri_al(o, N, O, kisitli);
    case IsTuru::Constraint: {
      auto c = bagimli_ddl_al(o, "CONSTRAINT", N, O);
      if (!c) return c;
      std::string r;
      // The indexes named by USING INDEX "X"."Y" come first, so the constraints find them.
      constexpr std::string_view UI = "USING INDEX";
      for (std::size_t i = c->find(UI); i != std::string::npos; i = c->find(UI, i)) {
        i += UI.size();
        auto j = c->find_first_not_of(" \t\n\r\f\v", i);
        if (j == std::string::npos || (*c)[j] != '"') continue;
        auto x_son = c->find('"', j + 1);
        if (x_son == std::string::npos || c->compare(x_son + 1, 2, ".\"") != 0) continue;
        auto y_son = c->find('"', x_son + 3);
        if (y_son == std::string::npos) continue;
        const auto x = c->substr(j + 1, x_son - j - 1);
        const auto y = c->substr(x_son + 3, y_son - x_son - 3);
        i = y_son + 1;
        if (auto ix = metadata_ddl_al(o, "INDEX", y, x)) r += *ix;
      }
      return r + *c;
    }
    case IsTuru::Ddl:
      break;
  }

  const bool yorum_tipi = iceriyor(tipler, "COMMENT");
  const bool grant_tipi = iceriyor(tipler, "GRANT");
  if (!tipler.empty() && (yorum_tipi || grant_tipi) && !iceriyor(tipler, is.tip)) {
    std::string r;
    if (yorum_tipi) r = obje_yorumlari_yaz(sozluk, O, N, onek);
    if (grant_tipi) {
      auto g = obje_grantlari_yaz(sozluk, O, N, onek);
      if (!g.empty()) {
        if (!r.empty()) r += "\n";
        r += g;
      }
    }
    return r;
  }

  auto r = metadata_ddl_al(o, metadata_tipi(is.tip), N, O);
  if (!r) return r;
  if (is.tip == "PACKAGE" || is.tip == "TYPE") {
    if (auto b = metadata_ddl_al(o, is.tip == "PACKAGE" ? "PACKAGE_BODY" : "TYPE_BODY", N, O); b && !bos_mu(*b))
      *r += "\n" + *b;
  } else if (is.tip == "TABLE") {
    // Triggers and indexes the scope exports as their own objects are not written twice.
    if (d.triggerlar && !iceriyor(tipler, "TRIGGER")) {
      auto t = bagimli_ddl_al(o, "TRIGGER", N, O);
      if (!t) return t;
      *r += *t;
    }
    if (d.indexler == "icinde" && !iceriyor(tipler, "INDEX")) {
      auto x = tablo_indexleri_al(o, N, O, kisitli);
      if (!x) return x;
      *r += *x;
    }
  }
  if ((d.yorumlar || yorum_tipi) && (is.tip == "TABLE" || is.tip == "VIEW" || is.tip == "MATERIALIZED VIEW")) {
    if (auto y = obje_yorumlari_yaz(sozluk, O, N, onek); !y.empty()) *r += "\n" + y;
  }
  if ((d.grantlar || grant_tipi) && is.tip != "TRIGGER" && is.tip != "SYNONYM" && is.tip != "DB LINK" && is.tip != "JOB") {
    if (auto g = obje_grantlari_yaz(sozluk, O, N, onek); !g.empty()) *r += "\n" + g;
  }
  if (d.istatistik && is.tip == "TABLE") {
    if (auto s = bagimli_ddl_al(o, "STATISTICS", N, O)) *r += *s;
  }
  return r;
}

}  // namespace tessaravondel_lib::export_
