#include "export/degerler.hpp"

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include <algorithm>

namespace tessaravondel_lib::export_ {

namespace {

// An SQL literal holds at most 4000 characters: HEXTORAW of more than 2000 bytes cannot load.
constexpr std::uint64_t EN_BUYUK_HEX_BAYT = 2000;
constexpr std::size_t CLOB_PARCASI = 3000;

std::uint64_t ikili_boyut(const Json& d) {
  auto b = d.find("boyut");
  if (b == d.end() || !b->is_number_integer()) return 0;
  if (b->is_number_unsigned()) return b->get<std::uint64_t>();
  const auto v = b->get<std::int64_t>();
  return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}

bool ikili_mi(const Json& d) {
  if (!d.is_object()) return false;
  auto i = d.find("__ikili");
  return i != d.end() && i->is_boolean() && i->get<bool>();
}

std::string tarih_literali(const std::string& metin, const std::string& T, const VeriAyar& a) {
  const bool dilimli = T.starts_with("TIMESTAMP") && T.find("TIME ZONE") != std::string::npos;
  if (a.tarihBicimi == "iso") return sql_metin_literali(metin);
  if (a.tarihBicimi == "literal") return "TIMESTAMP '" + metin + "'";
  if (T == "DATE") return "TO_DATE(" + sql_metin_literali(metin) + ",'YYYY-MM-DD HH24:MI:SS')";
  if (dilimli) return "TO_TIMESTAMP_TZ(" + sql_metin_literali(metin) + ",'YYYY-MM-DD HH24:MI:SS.FF6 TZR')";
  return "TO_TIMESTAMP(" + sql_metin_literali(metin) + ",'YYYY-MM-DD HH24:MI:SS.FF6')";
}

std::string lob_literali(const std::string& metin, const VeriAyar& a) {
  const std::uint64_t sinir = a.lobSinirKb * 1024;
  // The comment is read by whoever loads the script: in the UI's language.
  if (a.lob == "satir-ici" && metin.size() > sinir)
    return "NULL /* " + std::string(ceviri("export.clob-siniri", DIL_TURKCE.load(std::memory_order_relaxed))) + " */";
  if (metin.size() <= CLOB_PARCASI) return sql_metin_literali(metin);
  std::string r;
  for (const auto& p : clob_parcalari(metin, CLOB_PARCASI)) {
    if (!r.empty()) r += " || ";
    r += p;
  }
  return r;
}

}  // namespace

const Json& satir_degeri(const Json& satir, std::string_view kolon) {
  static const Json bos = nullptr;
  if (!satir.is_object()) return bos;
  auto u = satir.find(kolon);
  return u == satir.end() ? bos : *u;
}

bool sayisal_tip_mi(std::string_view tip) {
  const std::string T = metin_buyut(tip);
  return T == "FLOAT" || T == "NUMBER" || T == "INTEGER" || T.starts_with("BINARY_");
}

std::string sql_metin_literali(std::string_view metin) {
  std::string r;
  r.reserve(metin.size() + 2);
  r += '\'';
  for (char c : metin) {
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

std::string sql_literali_yaz(const Json& d, std::string_view tip, const VeriAyar& a) {
  if (d.is_null()) return "NULL";
  if (d.is_boolean()) return d.get<bool>() ? "1" : "0";
  if (d.is_number()) return d.dump();
  if (d.is_array()) return sql_metin_literali(d.dump());
  if (d.is_object()) {
    if (!ikili_mi(d)) return sql_metin_literali(d.dump());
    if (blob_yer_tutucu_mu(d, a)) return "NULL /* BLOB " + std::to_string(ikili_boyut(d)) + " B */";
    return "HEXTORAW('" + d.find("hex")->get<std::string>() + "')";
  }
  const std::string metin = d.get<std::string>();
  const std::string T = metin_buyut(tip);
  if (sayisal_tip_mi(T)) {
    if (metin.empty()) return "NULL";
    std::string s = metin;
    for (auto& c : s)
      if (c == ',') c = '.';
    return s;
  }
  if (T == "NCLOB" || T == "CLOB") return lob_literali(metin, a);
  if (T == "DATE" || (T.starts_with("TIMESTAMP") && T.find("TIME ZONE") != std::string::npos)) return tarih_literali(metin, T, a);
  if (T.size() >= 12 && T.starts_with("INTERVAL DAY")) return "TO_DSINTERVAL(" + sql_metin_literali(metin) + ")";
  if (T.size() >= 13 && T.starts_with("INTERVAL YEAR")) return "TO_YMINTERVAL(" + sql_metin_literali(metin) + ")";
  if (T.starts_with("TIMESTAMP")) return tarih_literali(metin, T, a);
  return sql_metin_literali(metin);
}

std::vector<std::string> kolon_ifadeleri(const Json& satir, const std::vector<ExportKolonu>& kolonlar, const VeriAyar& a) {
  std::vector<std::string> r;
  r.reserve(kolonlar.size());
  for (const auto& [ad, tip] : kolonlar) r.push_back(sql_literali_yaz(satir_degeri(satir, ad), tip, a) + " \"" + ad + "\"");
  return r;
}

std::string csv_degeri_yaz(const Json& d, std::string_view tip, const VeriAyar& a, char ayirici) {
  if (d.is_null()) {
    if (a.nullGosterimi == "\\N") return "\\N";
    if (a.nullGosterimi == "NULL") return "NULL";
    return {};
  }
  std::string f;
  if (d.is_string())
    f = d.get<std::string>();
  else if (d.is_object() && d.contains("__ikili"))
    f = "<BLOB " + std::to_string(ikili_boyut(d)) + " B>";
  else
    f = d.dump();
  if (a.ondalik == "," && (sayisal_tip_mi(tip) || d.is_number()))
    for (auto& c : f)
      if (c == '.') c = ',';
  if (a.csvTirnak || f.find_first_of(std::string{ayirici, '"', '\n', '\r'}) != std::string::npos) {
    std::string q = "\"";
    for (char c : f) {
      if (c == '"') q += '"';
      q += c;
    }
    return q + "\"";
  }
  return f;
}

Json ikili_deger_ozetle(const Json& d) {
  if (!d.is_object() || !d.contains("__ikili")) return d;
  auto b = d.find("boyut");
  auto t = d.find("taban64");
  return Json{{"blob", true}, {"boyut", b == d.end() ? Json(nullptr) : *b}, {"base64", t == d.end() ? Json(nullptr) : *t}};
}

bool ikili_hucre_mi(const Json& d) { return ikili_mi(d); }

bool blob_yer_tutucu_mu(const Json& d, const VeriAyar& a) {
  if (!ikili_mi(d)) return false;
  const auto b = ikili_boyut(d);
  auto hex = d.find("hex");
  auto kesildi = d.find("kesildi");
  const bool kesik = kesildi != d.end() && kesildi->is_boolean() && kesildi->get<bool>();
  return a.lob != "satir-ici" || b > a.lobSinirKb * 1024 || b > EN_BUYUK_HEX_BAYT || hex == d.end() ||
         !hex->is_string() || kesik;
}

bool clob_siniri_asar(const Json& d, std::string_view tip, const VeriAyar& a) {
  if (!d.is_string() || a.lob != "satir-ici") return false;
  const std::string T = metin_buyut(tip);
  return (T == "CLOB" || T == "NCLOB") && d.get_ref<const std::string&>().size() > a.lobSinirKb * 1024;
}

std::vector<std::string> clob_parcalari(std::string_view metin, std::size_t parca) {
  std::vector<std::string> r;
  if (parca == 0) parca = 1;
  while (!metin.empty()) {
    // Cut before a character's continuation bytes, never inside it; a piece smaller than one
    // character still takes that character whole.
    std::size_t n = std::min(metin.size(), parca);
    while (n > 0 && n < metin.size() && (static_cast<unsigned char>(metin[n]) & 0xC0) == 0x80) --n;
    if (n == 0) {
      n = 1;
      while (n < metin.size() && (static_cast<unsigned char>(metin[n]) & 0xC0) == 0x80) ++n;
    }
    r.push_back("TO_CLOB(" + sql_metin_literali(metin.substr(0, n)) + ")");
    metin.remove_prefix(n);
  }
  return r;
}

std::vector<Json> satirlari_nesneye_cevir(const Json& satirlar, const std::vector<std::string>& kolonlar) {
  std::vector<Json> r;
  if (!satirlar.is_array()) return r;
  r.reserve(satirlar.size());
  for (const auto& s : satirlar) {
    Json o = Json::object();
    for (const auto& k : kolonlar) o[k] = ikili_deger_ozetle(satir_degeri(s, k));
    r.push_back(std::move(o));
  }
  return r;
}

std::vector<ExportKolonu> kolon_adlari_oku(const Json& satirlar) {
  std::vector<ExportKolonu> r;
  if (!satirlar.is_array()) return r;
  auto metin = [](const Json& s, const char* ad) {
    if (!s.is_object()) return std::string{};
    auto u = s.find(ad);
    return u != s.end() && u->is_string() ? u->get<std::string>() : std::string{};
  };
  for (const auto& s : satirlar) r.emplace_back(metin(s, "COLUMN_NAME"), metin(s, "DATA_TYPE"));
  return r;
}

}  // namespace tessaravondel_lib::export_
