#include "export/metadata.hpp"

#include <algorithm>
#include <optional>

#include "cekirdek/mesajlar.hpp"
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

// A whole non-negative number from a row member the driver gave as a number or as its text.
std::optional<std::string> tam_sayi(const Json& satir, const char* ad) {
  if (!satir.is_object()) return std::nullopt;
  auto u = satir.find(ad);
  if (u == satir.end()) return std::nullopt;
  std::string m;
  if (u->is_number_unsigned()) m = std::to_string(u->get<std::uint64_t>());
  else if (u->is_number_integer() && u->get<std::int64_t>() >= 0) m = std::to_string(u->get<std::int64_t>());
  else if (u->is_string()) m = u->get<std::string>();
  if (m.empty() || m.size() > 20 || m.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return m;
}

bool bos_deger(const Json& satir, const char* ad) {
  if (!satir.is_object()) return true;
  auto u = satir.find(ad);
  return u == satir.end() || u->is_null();
}

std::string literal(std::string_view s) {
  std::string r = "'";
  for (const char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  return r + "'";
}

std::string donusum(std::string_view ad, bool deger) {
  return "BEGIN dbms_metadata.set_transform_param(dbms_metadata.session_transform,'" + std::string(ad) + "'," +
         (deger ? "TRUE" : "FALSE") + "); END;";
}

}  // namespace

std::shared_ptr<const CagriIslevi> export_cagri_islevi(sidecar::SidecarDurum& durum) {
  // An export's errors end up in its notes, its log and its status rows, never in an editor: the
  // offset into the SQL that the UI's text carries would be a stray control character there.
  return std::make_shared<const CagriIslevi>([&durum](std::string_view metod, Json params) -> Sonuc<Json> {
    auto r = sidecar::cagir(durum, metod, std::move(params), sidecar::VARSAYILAN_SURE);
    if (!r) return hata(std::move(r.error().metin));
    return std::move(*r);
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

std::vector<std::string> meta_ayarlari_uygula(const IsciOturumu& o, const DdlAyar& a) {
  std::vector<std::pair<std::string, std::string>> deyimler;  // parameter, block
  auto ekle = [&](std::string_view ad, bool deger) { deyimler.emplace_back(std::string(ad), donusum(ad, deger)); };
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
  std::vector<std::string> notlar;
  for (const auto& [ad, sql] : deyimler)
    if (auto r = oturum_sorgula(o, sql, Json::object(), 1); !r)
      notlar.push_back(ceviri_bicimle("export.ayar-uygulanmadi", {ad, TamMetin{r.error()}}));
  if (auto r = (*o.cagir)("nlsAyarla", json_degere(sidecar::NlsAyarlaIstegi{
                                          .ad = o.ad, .tarih = "YYYY-MM-DD HH24:MI:SS", .zaman = "YYYY-MM-DD HH24:MI:SS.FF6"}));
      !r)
    notlar.push_back(ceviri_bicimle("export.ayar-uygulanmadi", {"NLS_DATE_FORMAT", TamMetin{r.error()}}));
  return notlar;
}

bool MetadataErisimi::okunur(std::string_view owner, std::string_view tip) const {
  return kullanici.empty() || tum_semalar || owner == kullanici || (owner == "PUBLIC" && tip == "SYNONYM");
}

Sonuc<MetadataErisimi> metadata_erisimi_oku(const IsciOturumu& o) {
  auto r = oturum_sorgula(o, ERISIM_SQL, Json::object(), 1);
  if (!r) return hata(std::move(r.error()));
  const auto& s = satirlar(*r);
  if (s.empty()) return hata(std::string("ERISIM_SQL: no row"));
  MetadataErisimi e;
  e.kullanici = metin_uyesi(s[0], "KULLANICI");
  const auto katalog = tam_sayi(s[0], "KATALOG");
  e.tum_semalar = e.kullanici == "SYS" || (katalog && *katalog != "0");
  return e;
}

Sonuc<std::string> tablo_istatistigi_al(const IsciOturumu& o, const KosuIsi& is, const DdlAyar& d) {
  auto r = oturum_sorgula(o, ISTATISTIK_SQL, Json{{"o", is.sema}, {"t", is.obje}}, 1);
  if (!r) return hata(std::move(r.error()));
  const auto& s = satirlar(*r);
  if (s.empty() || bos_deger(s[0], "NUM_ROWS")) return std::string{};
  std::string cagri = "BEGIN\n  DBMS_STATS.SET_TABLE_STATS(";
  // Quoted names keep their case; the owner is the schema the rewritten DDL names.
  if (d.semaAdi == "yeniden" && !kirp(d.hedefSema).empty())
    cagri += "ownname => " + literal("\"" + katalog::buyuk_harf(kirp(d.hedefSema)) + "\"") + ", ";
  else if (d.semaAdi != "yok")
    cagri += "ownname => " + literal("\"" + is.sema + "\"") + ", ";
  cagri += "tabname => " + literal("\"" + is.obje + "\"");
  const std::pair<const char*, const char*> sayilar[] = {{"NUM_ROWS", "numrows"}, {"BLOCKS", "numblks"}, {"AVG_ROW_LEN", "avgrlen"}};
  for (const auto& [uye, parametre] : sayilar) {
    if (bos_deger(s[0], uye)) continue;
    const auto n = tam_sayi(s[0], uye);
    if (!n) return hata(std::string(uye) + ": " + (s[0].find(uye) != s[0].end() ? s[0][uye].dump() : std::string{}));
    cagri.append(", ").append(parametre).append(" => ").append(*n);
  }
  cagri += ");\nEND;";
  if (d.sonlandirici != "yok") cagri += "\n/";
  return cagri + "\n";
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

Sonuc<std::string> tablo_indexleri_al(const IsciOturumu& o, std::string_view tablo, std::string_view owner, bool kisitli,
                                      std::vector<std::string>& notlar) {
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
    const std::string kimin = sahip.empty() ? std::string(owner) : sahip;
    if (!o.erisim.okunur(kimin, "INDEX")) {
      // Another schema's index on the table: DBMS_METADATA would answer ORA-31603 for it.
      notlar.push_back(ceviri_bicimle("export.index-okunamaz", {kimin, ad->get<std::string>(), o.erisim.kullanici}));
      continue;
    }
    auto d = metadata_ddl_al(o, "INDEX", ad->get<std::string>(), kimin);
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

Sonuc<std::string> obje_ddl_al(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& a, const Sozluk& sozluk,
                               std::vector<std::string>& notlar) {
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
      return tablo_indexleri_al(o, N, O, kisitli, notlar);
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
      auto x = tablo_indexleri_al(o, N, O, kisitli, notlar);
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
    // The option was asked for: a table it adds nothing to is named, never passed over.
    auto s = tablo_istatistigi_al(o, is, d);
    if (!s)
      notlar.push_back(ceviri_bicimle("export.istatistik-alinamadi", {TamMetin{s.error()}}));
    else if (s->empty())
      notlar.push_back(std::string(ceviri("export.istatistik-yok", DIL_TURKCE.load(std::memory_order_relaxed))));
    else
      *r += "\n" + *s;
  }
  return r;
}

}  // namespace tessaravondel_lib::export_
