// The system's JSON reader and writer against nlohmann's parse and dump on the same text: a list
// of connection definitions with long texts, about 10 MB, as a data-folder file or a large reply
// would be; the readers also against simdjson's DOM parser (its parser kept between reads, as it
// is meant to be used). The value type (objects as sorted member vectors) is measured against the
// std::map layout it replaced, on that text and on a page of query rows (many small objects, the
// shape of the sidecar's replies): parse, copy, lookup and write, each done the same way on both.
// Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "cekirdek/json.hpp"
#include "oracle/baglanti_tanim.hpp"

using namespace tessaravondel_lib;

namespace {

std::string uzun_metin(std::mt19937& r, std::size_t uzunluk) {
  static const char* const parcalar[] = {"SELECT ", "owner", "_tablo ", "Müşteri ", "İstanbul ", "\"tırnak\" ",
                                         "\\yol\\", "\t", "şğüöçı ", "(DESCRIPTION=(ADDRESS=", "1521", ") "};
  std::string m;
  while (m.size() < uzunluk) m += parcalar[r() % std::size(parcalar)];
  return m;
}

const std::vector<BaglantiTanim>& liste() {
  static const std::vector<BaglantiTanim> l = [] {
    std::mt19937 r(7);
    std::vector<BaglantiTanim> v;
    std::size_t toplam = 0;
    while (toplam < 10'000'000) {
      BaglantiTanim t{"baglanti " + std::to_string(v.size()),
                      "db" + std::to_string(r() % 100) + ".ornek.local",
                      static_cast<std::uint16_t>(1521 + r() % 10),
                      uzun_metin(r, 200 + r() % 400),
                      "kullanici_" + std::to_string(r() % 1000),
                      r() % 2 ? "prod" : "test",
                      "normal",
                      "ozel",
                      r() % 2 ? std::optional<std::string>(uzun_metin(r, 60)) : std::nullopt,
                      r() % 3 ? std::optional<std::string>("Grup " + std::to_string(r() % 20)) : std::nullopt};
      toplam += t.servis.size() + 200;
      v.push_back(std::move(t));
    }
    return v;
  }();
  return l;
}

const std::string& metin() {
  static const std::string m = baglanti_tanimlari_guzel_yaz(liste());
  return m;
}

// A reply of query rows: {"id":..,"sonuc":{"kolonlar":[..],"satirlar":[{column: value, ...}]}},
// the columns in the query's order (not sorted), short texts, integers, decimals and nulls; about
// 10 MB like the other text.
const std::string& satir_metni() {
  static const std::string m = [] {
    static const char* const kolonlar[] = {"EMPLOYEE_ID", "FIRST_NAME", "LAST_NAME", "EMAIL",       "PHONE_NUMBER",
                                           "HIRE_DATE",   "JOB_ID",     "SALARY",    "COMMISSION_PCT", "DEPARTMENT_ID",
                                           "ŞEHİR",       "açıklama"};
    static const char* const adlar[] = {"Steven", "Neena", "Lex", "Alexander", "Bruce", "Çağla", "Şükrü", "İpek"};
    std::mt19937 r(11);
    std::string c = R"({"id":7,"sonuc":{"kolonlar":[)";
    for (std::size_t i = 0; i < std::size(kolonlar); ++i) {
      if (i) c += ',';
      json_dize_yaz(c, kolonlar[i]);
    }
    c += R"(],"satirlar":[)";
    for (int satir = 0; c.size() < 10'000'000; ++satir) {
      if (satir) c += ',';
      const std::string degerler[] = {std::to_string(100 + satir),
                                      std::string("\"") + adlar[r() % 8] + '"',
                                      std::string("\"") + adlar[r() % 8] + "oğlu\"",
                                      "\"E" + std::to_string(r() % 100000) + "\"",
                                      "\"515.123." + std::to_string(r() % 10000) + "\"",
                                      "\"2003-06-17T00:00:00.000Z\"",
                                      r() % 2 ? "\"IT_PROG\"" : "\"SA_REP\"",
                                      std::to_string(2000 + r() % 20000),
                                      r() % 3 ? "null" : "0." + std::to_string(r() % 40),
                                      std::to_string(10 * (r() % 27)),
                                      r() % 2 ? "\"İstanbul\"" : "\"Köln\"",
                                      r() % 4 ? "null" : "\"uzun bir açıklama metni\""};
      c += '{';
      for (std::size_t i = 0; i < std::size(kolonlar); ++i) {
        if (i) c += ',';
        json_dize_yaz(c, kolonlar[i]);
        c += ':';
        c += degerler[i];
      }
      c += '}';
    }
    c += "]}}";
    return c;
  }();
  return m;
}

const std::string& metni(const benchmark::State& s) { return s.range(0) == 0 ? metin() : satir_metni(); }

// The value type before: nlohmann's json with a std::map per object, read by the same reader
// steps the library's own value reader takes (each member put into the map as it is read, a later
// duplicate replacing the earlier one), and written by the same steps as json_deger_yaz.
using EskiJson = nlohmann::json;

bool eski_oku(JsonOkuyucu& o, EskiJson& d) {
  const int c = o.bak();
  switch (c) {
    case '"': {
      std::string m;
      if (!o.dize_oku(m)) return false;
      d = std::move(m);
      return true;
    }
    case '{': {
      if (!o.nesne_ac()) return false;
      d = EskiJson::object();
      auto& nesne = d.get_ref<EskiJson::object_t&>();
      bool ilk = true;
      std::string_view ad;
      for (;;) {
        const auto a = o.nesne_uyesi(ilk, ad);
        if (a == JsonOkuyucu::Adim::BITTI) return true;
        if (a == JsonOkuyucu::Adim::HATA) return false;
        std::string anahtar(ad);
        EskiJson deger;
        if (!eski_oku(o, deger)) return false;
        nesne.insert_or_assign(std::move(anahtar), std::move(deger));
      }
    }
    case '[': {
      if (!o.dizi_ac()) return false;
      d = EskiJson::array();
      auto& dizi = d.get_ref<EskiJson::array_t&>();
      bool ilk = true;
      for (;;) {
        const auto a = o.dizi_ogesi(ilk);
        if (a == JsonOkuyucu::Adim::BITTI) return true;
        if (a == JsonOkuyucu::Adim::HATA) return false;
        dizi.emplace_back();
        if (!eski_oku(o, dizi.back())) return false;
      }
    }
    case 't':
    case 'f': {
      bool b = false;
      if (!o.mantiksal_oku(b)) return false;
      d = b;
      return true;
    }
    case 'n': {
      bool bos = false;
      if (!o.null_mu(bos)) return false;
      d = nullptr;
      return true;
    }
    default: break;
  }
  JsonSayi s;
  if (!o.sayi_oku(s)) return false;
  switch (s.tur) {
    case JsonSayi::Tur::isaretsiz: d = s.u; break;
    case JsonSayi::Tur::isaretli: d = s.i; break;
    case JsonSayi::Tur::kayan: d = s.f; break;
  }
  return true;
}

EskiJson eski_deger_oku(std::string_view m) {
  JsonOkuyucu o(m);
  EskiJson d;
  if (!eski_oku(o, d) || !o.bitir()) return nullptr;
  return d;
}

void eski_yaz(std::string& c, const EskiJson& d) {
  switch (d.type()) {
    case EskiJson::value_t::object: {
      c += '{';
      bool ilk = true;
      for (const auto& [ad, deger] : d.get_ref<const EskiJson::object_t&>()) {
        if (!ilk) c += ',';
        ilk = false;
        json_dize_yaz(c, ad);
        c += ':';
        eski_yaz(c, deger);
      }
      c += '}';
      return;
    }
    case EskiJson::value_t::array: {
      c += '[';
      bool ilk = true;
      for (const auto& o : d.get_ref<const EskiJson::array_t&>()) {
        if (!ilk) c += ',';
        ilk = false;
        eski_yaz(c, o);
      }
      c += ']';
      return;
    }
    case EskiJson::value_t::string: json_dize_yaz(c, d.get_ref<const std::string&>()); return;
    case EskiJson::value_t::boolean: c += d.get<bool>() ? "true" : "false"; return;
    case EskiJson::value_t::number_unsigned: json_sayi_yaz(c, d.get<std::uint64_t>()); return;
    case EskiJson::value_t::number_integer: json_sayi_yaz(c, d.get<std::int64_t>()); return;
    case EskiJson::value_t::number_float: json_sayi_yaz(c, d.get<double>()); return;
    default: c += "null"; return;
  }
}

// Both trees of a text, made once; each is checked to write the same bytes as the other.
template <class J>
const J& agac(const benchmark::State& s);
template <>
const Json& agac<Json>(const benchmark::State& s) {
  static const Json a[] = {*json_deger_oku(metin()), *json_deger_oku(satir_metni())};
  return a[s.range(0)];
}
template <>
const EskiJson& agac<EskiJson>(const benchmark::State& s) {
  static const EskiJson a[] = {eski_deger_oku(metin()), eski_deger_oku(satir_metni())};
  return a[s.range(0)];
}
bool ayni_metin(benchmark::State& s) {
  std::string yeni, eski;
  json_deger_yaz(yeni, agac<Json>(s));
  eski_yaz(eski, agac<EskiJson>(s));
  if (yeni == eski && !yeni.empty() && yeni != "null") return true;
  s.SkipWithError("the two value types write different texts");
  return false;
}

// Every object of a tree with the names of its members, and one name it lacks, to look up.
template <class J>
void nesneleri_topla(const J& j, std::vector<std::pair<const J*, std::vector<std::string>>>& c) {
  if (j.is_array()) {
    for (const auto& o : j) nesneleri_topla(o, c);
  } else if (j.is_object()) {
    std::vector<std::string> adlar;
    for (const auto& [ad, deger] : j.items()) {
      adlar.push_back(ad);
      nesneleri_topla(deger, c);
    }
    adlar.push_back("YOK");
    c.emplace_back(&j, std::move(adlar));
  }
}

template <class J>
void DegerAra(benchmark::State& s) {
  if (!ayni_metin(s)) return;
  std::vector<std::pair<const J*, std::vector<std::string>>> nesneler;
  nesneleri_topla(agac<J>(s), nesneler);
  std::size_t arama = 0;
  for (auto _ : s) {
    std::size_t bulunan = 0;
    for (const auto& [j, adlar] : nesneler) {
      const auto& n = j->template get_ref<const typename J::object_t&>();
      for (const auto& ad : adlar) bulunan += n.find(std::string_view(ad)) != n.end();
    }
    benchmark::DoNotOptimize(bulunan);
  }
  for (const auto& n : nesneler) arama += n.second.size();
  s.counters["arama"] = static_cast<double>(arama);
  s.SetItemsProcessed(static_cast<int64_t>(s.iterations() * arama));
}

void OkuSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto l = baglanti_tanimlari_oku(metin());
    if (!l) s.SkipWithError(l.error().c_str());
    benchmark::DoNotOptimize(l);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void OkuNlohmann(benchmark::State& s) {
  for (auto _ : s) {
    auto j = Json::parse(metin());
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
// Ours building a free value (no records), for comparison with the same work of nlohmann.
void DegerOkuSistem(benchmark::State& s) {
  const auto& m = metni(s);
  for (auto _ : s) {
    auto j = json_deger_oku(m);
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * m.size()));
}
void DegerOkuEski(benchmark::State& s) {
  const auto& m = metni(s);
  for (auto _ : s) {
    auto j = eski_deger_oku(m);
    benchmark::DoNotOptimize(j);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * m.size()));
}
// The value type's own share of a read: the same tree made again by copying (every object's
// members, every string, no text read), and dropped.
template <class J>
void DegerKopyala(benchmark::State& s) {
  if (!ayni_metin(s)) return;
  const J& j = agac<J>(s);
  for (auto _ : s) {
    J k = j;
    benchmark::DoNotOptimize(k);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metni(s).size()));
}
void DegerYazSistem(benchmark::State& s) {
  if (!ayni_metin(s)) return;
  const Json& j = agac<Json>(s);
  for (auto _ : s) {
    std::string m;
    json_deger_yaz(m, j);
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metni(s).size()));
}
void DegerYazEski(benchmark::State& s) {
  if (!ayni_metin(s)) return;
  const EskiJson& j = agac<EskiJson>(s);
  for (auto _ : s) {
    std::string m;
    eski_yaz(m, j);
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metni(s).size()));
}
void OkuSimdjsonDom(benchmark::State& s) {
  const simdjson::padded_string m(metni(s));
  simdjson::dom::parser p;
  for (auto _ : s) {
    simdjson::dom::element e;
    if (p.parse(m).get(e) != simdjson::SUCCESS) s.SkipWithError("simdjson");
    benchmark::DoNotOptimize(e);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * m.size()));
}
void DegerKopyalaSistem(benchmark::State& s) { DegerKopyala<Json>(s); }
void DegerKopyalaEski(benchmark::State& s) { DegerKopyala<EskiJson>(s); }
void DegerAraSistem(benchmark::State& s) { DegerAra<Json>(s); }
void DegerAraEski(benchmark::State& s) { DegerAra<EskiJson>(s); }
void YazSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto m = baglanti_tanimlari_yaz(liste());
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void YazNlohmann(benchmark::State& s) {
  static const Json j = Json::parse(metin());
  for (auto _ : s) {
    auto m = j.dump();
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void GuzelYazSistem(benchmark::State& s) {
  for (auto _ : s) {
    auto m = baglanti_tanimlari_guzel_yaz(liste());
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}
void GuzelYazNlohmann(benchmark::State& s) {
  static const Json j = Json::parse(metin());
  for (auto _ : s) {
    auto m = j.dump(2);
    benchmark::DoNotOptimize(m);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * metin().size()));
}

BENCHMARK(OkuSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(OkuNlohmann)->Unit(benchmark::kMillisecond);
// The value type's benchmarks on both texts: 0 the definitions, 1 the rows.
BENCHMARK(DegerOkuSistem)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerOkuEski)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(OkuSimdjsonDom)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerKopyalaSistem)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerKopyalaEski)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerAraSistem)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerAraEski)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerYazSistem)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(DegerYazEski)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(YazSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(YazNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(GuzelYazSistem)->Unit(benchmark::kMillisecond);
BENCHMARK(GuzelYazNlohmann)->Unit(benchmark::kMillisecond);

// Keeps each run's CPU time per iteration so the ratios can be printed after the table: every
// reader runs on one thread, and on a shared machine the wall clock also counts the waits for a
// core.
class OranRaporcusu : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) sure_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void oranlari_yaz() const {
    std::printf("\ntexts: 0 = %.1f MB, %zu definitions; 1 = %.1f MB of rows\n", static_cast<double>(metin().size()) / 1e6,
                liste().size(), static_cast<double>(satir_metni().size()) / 1e6);
    const std::pair<const char*, const char*> ciftler[] = {{"OkuSistem", "OkuNlohmann"},
                                                           {"OkuSistem", "OkuSimdjsonDom/0"},
                                                           {"DegerOkuSistem/0", "OkuSimdjsonDom/0"},
                                                           {"DegerOkuSistem/1", "OkuSimdjsonDom/1"},
                                                           {"DegerOkuSistem/0", "DegerOkuEski/0"},
                                                           {"DegerOkuSistem/1", "DegerOkuEski/1"},
                                                           {"DegerKopyalaSistem/0", "DegerKopyalaEski/0"},
                                                           {"DegerKopyalaSistem/1", "DegerKopyalaEski/1"},
                                                           {"DegerAraSistem/0", "DegerAraEski/0"},
                                                           {"DegerAraSistem/1", "DegerAraEski/1"},
                                                           {"DegerYazSistem/0", "DegerYazEski/0"},
                                                           {"DegerYazSistem/1", "DegerYazEski/1"},
                                                           {"DegerKopyalaSistem/0", "DegerOkuSistem/0"},
                                                           {"YazSistem", "YazNlohmann"},
                                                           {"GuzelYazSistem", "GuzelYazNlohmann"}};
    for (const auto& [biz, o] : ciftler) {
      const auto a = sure_.find(biz), b = sure_.find(o);
      if (a == sure_.end() || b == sure_.end()) continue;
      std::printf("%-20s / %-20s = %.2f\n", biz, o, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> sure_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  OranRaporcusu raporcu;
  benchmark::RunSpecifiedBenchmarks(&raporcu);
  raporcu.oranlari_yaz();
  benchmark::Shutdown();
  return 0;
}
