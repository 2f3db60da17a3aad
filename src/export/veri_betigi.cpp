#include "export/veri_betigi.hpp"

#include <algorithm>

namespace tessaravondel_lib::export_ {

namespace {

constexpr std::size_t INSERT_ALL_PARTISI = 100;

std::string tirnakli(std::string_view ad) { return "\"" + std::string(ad) + "\""; }

std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ara) {
  std::string r;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (i) r += ara;
    r += parcalar[i];
  }
  return r;
}

std::string degerler(const Json& satir, const InsertDurumu& d, const VeriAyar& a) {
  std::string r;
  for (std::size_t i = 0; i < d.kolonlar.size(); ++i) {
    if (i) r += ", ";
    r += sql_literali_yaz(satir_degeri(satir, d.kolonlar[i].first), d.kolonlar[i].second, a);
  }
  return r;
}

bool lob_tipi(std::string_view tip) {
  return tip == "CLOB" || tip == "NCLOB" || tip == "BLOB";
}

}  // namespace

std::string insert_blogu(InsertDurumu& d, const std::vector<Json>& satirlar, const VeriAyar& a) {
  const std::string hedef = tirnakli(d.sema) + "." + tirnakli(d.obje);
  std::vector<std::string> adlar;
  for (const auto& k : d.kolonlar) adlar.push_back(tirnakli(k.first));
  const std::string kolon_listesi = birlestir(adlar, ", ");
  const auto commit = a.commitSikligi;
  std::string m;
  m.reserve(satirlar.size() * 160);
  if (a.insertTuru == "all") {
    for (std::size_t bas = 0; bas < satirlar.size(); bas += INSERT_ALL_PARTISI) {
      const std::size_t son = std::min(satirlar.size(), bas + INSERT_ALL_PARTISI);
      m += "INSERT ALL\n";
      for (std::size_t i = bas; i < son; ++i)
        m.append("  INTO ").append(hedef).append(" (").append(kolon_listesi).append(") VALUES (").append(degerler(satirlar[i], d, a)).append(")\n");
      m += "SELECT 1 FROM dual;\n";
      const std::uint64_t parti = son - bas;
      d.yazilan += parti;
      if (commit > 0 && d.yazilan % commit < parti) m += "COMMIT;\n";
    }
    return m;
  }
  if (a.insertTuru == "merge") {
    // Without a key every column is one, LOBs excepted: they cannot be compared with "=".
    std::vector<std::string> anahtar = d.anahtar;
    const bool anahtarsiz = anahtar.empty();
    if (anahtarsiz)
      for (const auto& k : d.kolonlar)
        if (!lob_tipi(k.second)) anahtar.push_back(k.first);
    std::vector<std::string> kosul, guncelle, kaynak;
    for (const auto& k : anahtar) {
      const auto t = tirnakli(k);
      // With every column a key, NULLs must match too, or a re-run inserts the row again.
      kosul.push_back(anahtarsiz ? "(t." + t + " = s." + t + " OR (t." + t + " IS NULL AND s." + t + " IS NULL))"
                                 : "t." + t + " = s." + t);
    }
    for (const auto& k : d.kolonlar) {
      const auto t = tirnakli(k.first);
      kaynak.push_back("s." + t);
      if (std::find(anahtar.begin(), anahtar.end(), k.first) == anahtar.end() && !anahtarsiz)
        guncelle.push_back("t." + t + " = s." + t);
    }
    const std::string on = birlestir(kosul, " AND ");
    const std::string guncelle_metni = birlestir(guncelle, ", ");
    const std::string kaynak_metni = birlestir(kaynak, ", ");
    for (const auto& s : satirlar) {
      m.append("MERGE INTO ").append(hedef).append(" t USING (SELECT ").append(birlestir(kolon_ifadeleri(s, d.kolonlar, a), ", "));
      m.append(" FROM dual) s ON (").append(on).append(")\n");
      if (!guncelle_metni.empty()) m.append("  WHEN MATCHED THEN UPDATE SET ").append(guncelle_metni).append("\n");
      m.append("  WHEN NOT MATCHED THEN INSERT (").append(kolon_listesi).append(") VALUES (").append(kaynak_metni).append(");\n");
      ++d.yazilan;
      if (commit > 0 && d.yazilan % commit == 0) m += "COMMIT;\n";
    }
    return m;
  }
  for (const auto& s : satirlar) {
    m.append("INSERT INTO ").append(hedef).append(" (").append(kolon_listesi).append(") VALUES (").append(degerler(s, d, a)).append(");\n");
    ++d.yazilan;
    if (commit > 0 && d.yazilan % commit == 0) m += "COMMIT;\n";
  }
  return m;
}

std::string insert_sonu(const InsertDurumu& d, const VeriAyar& a) {
  if (a.commitSikligi > 0 && d.yazilan > 0 && d.yazilan % a.commitSikligi == 0) return {};
  return "COMMIT;\n";
}

}  // namespace tessaravondel_lib::export_
