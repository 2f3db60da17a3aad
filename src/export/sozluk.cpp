#include "export/sozluk.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "cekirdek/mesajlar.hpp"
#include "export/metadata.hpp"

namespace tessaravondel_lib::export_ {

namespace {

constexpr std::size_t PARCA = 1000;

std::string metin_uyesi(const Json& satir, const char* ad) {
  if (!satir.is_object()) return {};
  auto u = satir.find(ad);
  return u != satir.end() && u->is_string() ? u->get<std::string>() : std::string{};
}

const Json& satirlar(const Json& yanit) {
  static const Json bos = Json::array();
  if (!yanit.is_object()) return bos;
  auto s = yanit.find("satirlar");
  return s != yanit.end() && s->is_array() ? *s : bos;
}

std::string tirnak_ikile(std::string_view s) {
  std::string r;
  for (const char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  return r;
}

std::string referans(std::string_view owner, std::string_view ad, bool onek) {
  std::string r;
  if (onek) r.append("\"").append(owner).append("\".");
  return r.append("\"").append(ad).append("\"");
}

}  // namespace

std::string Sozluk::anahtar(std::string_view owner, std::string_view ad) {
  // Oracle names never hold NUL, so it cannot join two different pairs into one key.
  std::string k(owner);
  k.push_back('\0');
  return k.append(ad);
}

std::vector<std::string> kolon_literalleri(const std::vector<std::string>& metinler) {
  std::vector<std::string> r;
  r.reserve(metinler.size());
  for (const auto& m : metinler) r.push_back("'" + tirnak_ikile(m) + "'");
  return r;
}

Sonuc<Sozluk> sozluk_yukle(const IsciOturumu& o, const std::vector<std::pair<std::string, std::string>>& objeler,
                           bool grantlar, bool yorumlar, const MetadataErisimi& erisim) {
  Sozluk s;
  if (!grantlar && !yorumlar) return s;
  // Owners and names as the catalogue holds them: a mixed-case table keeps its comments.
  std::map<std::string, std::vector<std::string>> sahipler;
  for (const auto& [owner, ad] : objeler) sahipler[owner].push_back(ad);
  // Once refused, the view is not asked again for the next owner.
  std::optional<std::string> dba_hatasi;
  for (const auto& [owner, adlar] : sahipler) {
    for (std::size_t bas = 0; bas < adlar.size(); bas += PARCA) {
      const std::vector<std::string> parca(adlar.begin() + static_cast<std::ptrdiff_t>(bas),
                                           adlar.begin() + static_cast<std::ptrdiff_t>(std::min(adlar.size(), bas + PARCA)));
      std::string liste;
      for (const auto& l : kolon_literalleri(parca)) liste += (liste.empty() ? "" : ",") + l;
      const Json b{{"o", owner}};
      if (grantlar) {
        const auto tum = [&] {
          return oturum_sorgula(o,
                                "SELECT table_name, grantee, privilege, grantable FROM all_tab_privs WHERE table_schema = :o "
                                "AND table_name IN (" + liste + ") ORDER BY table_name, grantee, privilege",
                                b, 200000);
        };
        Sonuc<Json> r = Json::object();
        if (owner == erisim.kullanici || (!erisim.kullanici.empty() && !erisim.tum_semalar)) {
          r = tum();
        } else {
          if (!dba_hatasi) {
            r = oturum_sorgula(o,
                               "SELECT table_name, grantee, privilege, grantable FROM dba_tab_privs WHERE owner = :o AND "
                               "table_name IN (" + liste + ") ORDER BY table_name, grantee, privilege",
                               b, 200000);
            if (!r && (r.error().find("ORA-00942") != std::string::npos || r.error().find("ORA-01031") != std::string::npos))
              dba_hatasi = r.error();
          }
          if (dba_hatasi) {
            auto n = ceviri_bicimle("export.grant-eksik", {owner, TamMetin{*dba_hatasi}});
            if (std::find(s.notlar.begin(), s.notlar.end(), n) == s.notlar.end()) s.notlar.push_back(std::move(n));
            r = tum();
          }
        }
        if (!r) return hata(std::move(r.error()));
        for (const auto& satir : satirlar(*r))
          s.yetkiler[Sozluk::anahtar(owner, metin_uyesi(satir, "TABLE_NAME"))].push_back(
              {metin_uyesi(satir, "GRANTEE"), metin_uyesi(satir, "PRIVILEGE"), metin_uyesi(satir, "GRANTABLE") == "YES"});
      }
      if (yorumlar) {
        auto t = oturum_sorgula(o,
                                "SELECT table_name, comments FROM all_tab_comments WHERE owner = :o AND table_name IN (" +
                                    liste + ") AND comments IS NOT NULL",
                                b, 100000);
        if (!t) return hata(std::move(t.error()));
        for (const auto& satir : satirlar(*t)) {
          auto& k = s.tablo_yorumlari[Sozluk::anahtar(owner, metin_uyesi(satir, "TABLE_NAME"))];
          const auto c = satir.is_object() ? satir.find("COMMENTS") : satir.end();
          if (satir.is_object() && c != satir.end() && c->is_string()) k.tablo = c->get<std::string>();
          else k.tablo.reset();
        }
        auto k = oturum_sorgula(o,
                                "SELECT table_name, column_name, comments FROM all_col_comments WHERE owner = :o AND "
                                "table_name IN (" + liste + ") AND comments IS NOT NULL ORDER BY table_name, column_name",
                                b, 100000);
        if (!k) return hata(std::move(k.error()));
        for (const auto& satir : satirlar(*k))
          s.tablo_yorumlari[Sozluk::anahtar(owner, metin_uyesi(satir, "TABLE_NAME"))].kolonlar.emplace_back(
              metin_uyesi(satir, "COLUMN_NAME"), metin_uyesi(satir, "COMMENTS"));
      }
    }
  }
  return s;
}

std::string obje_yorumlari_yaz(const Sozluk& s, std::string_view owner, std::string_view ad, bool onek) {
  auto it = s.tablo_yorumlari.find(Sozluk::anahtar(owner, ad));
  if (it == s.tablo_yorumlari.end()) return {};
  const auto ref = referans(owner, ad, onek);
  std::string r;
  if (it->second.tablo) r += "COMMENT ON TABLE " + ref + " IS '" + tirnak_ikile(*it->second.tablo) + "';\n";
  for (const auto& [kolon, yorum] : it->second.kolonlar)
    r += "COMMENT ON COLUMN " + ref + ".\"" + kolon + "\" IS '" + tirnak_ikile(yorum) + "';\n";
  return r;
}

std::string obje_grantlari_yaz(const Sozluk& s, std::string_view owner, std::string_view ad, bool onek) {
  auto it = s.yetkiler.find(Sozluk::anahtar(owner, ad));
  if (it == s.yetkiler.end()) return {};
  std::map<std::pair<std::string, bool>, std::vector<std::string>> gruplar;
  for (const auto& y : it->second) gruplar[{y.grantee, y.grantable}].push_back(y.privilege);
  const auto ref = referans(owner, ad, onek);
  std::string r;
  for (const auto& [anahtar, haklar] : gruplar) {
    std::string liste;
    for (const auto& h : haklar) liste += (liste.empty() ? "" : ", ") + h;
    r += "GRANT " + liste + " ON " + ref + " TO \"" + anahtar.first + "\"" + (anahtar.second ? " WITH GRANT OPTION" : "") + ";\n";
  }
  return r;
}

}  // namespace tessaravondel_lib::export_
