#pragma once
// Values of each argument kind the command readers accept, for the tests that call every row of
// the command table: a plain sample of each kind, and the same kind carrying a long text wherever
// it can hold one.
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_test {

// A record of the kind the row names, with the members its reader needs; null for a kind with
// no sample (the reader then refuses it, which is a path of its own).
inline tessaravondel_lib::Json kayit_ornegi(std::string_view kayit, const std::string& metin) {
  using tessaravondel_lib::Json;
  if (kayit == "BaglantiTanim")
    return Json{{"ad", "ornek"},   {"host", "127.0.0.1"}, {"port", 1},       {"servis", "XE"},
                {"kullanici", "U"}, {"tip", "test"},       {"tns_yol", nullptr}, {"grup", nullptr}};
  if (kayit == "Kapsam") return Json::object();
  if (kayit == "Profil") return Json{{"ad", "ornek"}, {"ayarlar", Json::object()}};
  if (kayit == "GitProje")
    return Json{{"ad", "ornek"}, {"baglanti", "B"}, {"klasor_yolu", metin}, {"owner_listesi", Json::array()}};
  if (kayit == "Form") return Json{{"baslik", ""}};
  if (kayit == "ToplaGirdi") return Json::object();
  if (kayit == "BaslatIstegi") return Json{{"blok", "BEGIN NULL; END;"}};
  if (kayit == "Breakpoint") return Json{{"owner", "HR"}, {"ad", "P"}, {"tip", "PROCEDURE"}, {"satir", 1}};
  return nullptr;
}

// A value of each kind the readers accept; optional kinds get a value too, so that their
// reading is exercised. Texts are `metin` (the callers give a path inside the temporary HOME: a
// body that writes where it is told writes there).
inline tessaravondel_lib::Json ornek_deger(const tessaravondel_lib::ipc::ArgTanimi& a, const std::string& metin) {
  using tessaravondel_lib::Json;
  using tessaravondel_lib::ipc::ArgTuru;
  switch (a.tur) {
    case ArgTuru::Metin:
    case ArgTuru::SecimliMetin: return metin;
    case ArgTuru::Bool:
    case ArgTuru::SecimliBool: return false;
    case ArgTuru::I64:
    case ArgTuru::SecimliI64:
    case ArgTuru::U64:
    case ArgTuru::SecimliU64:
    case ArgTuru::Usize:
    case ArgTuru::SecimliUsize: return 1;
    case ArgTuru::F64: return 1.5;
    case ArgTuru::Json:
    case ArgTuru::SecimliJson:
    case ArgTuru::MetinHaritasi:
    case ArgTuru::SecimliMetinHaritasi: return Json::object();
    case ArgTuru::MetinListesi:
    case ArgTuru::SecimliMetinListesi:
    case ArgTuru::JsonListesi:
    case ArgTuru::KayitListesi: return Json::array();
    case ArgTuru::Kayit: return kayit_ornegi(a.kayit, metin);
  }
  return nullptr;
}

// The values of the argument's kind that carry `uzun`: a text is the long text, a list holds it,
// a map has it as a key and as a value, a JSON value is it and holds it, a record has it in each
// of its text members in turn (and in one more member of its own). A kind that holds no text is
// given the long text in its place: the reader's refusal is an error too.
inline std::vector<tessaravondel_lib::Json> uzun_degerler(const tessaravondel_lib::ipc::ArgTanimi& a,
                                                          const std::string& metin, const std::string& uzun) {
  using tessaravondel_lib::Json;
  using tessaravondel_lib::ipc::ArgTuru;
  const auto kayit_cesitleri = [&] {
    std::vector<Json> r;
    Json ornek = kayit_ornegi(a.kayit, metin);
    if (!ornek.is_object()) ornek = Json::object();
    for (auto it = ornek.begin(); it != ornek.end(); ++it) {
      if (!it->is_string()) continue;
      Json k = ornek;
      k[it.key()] = uzun;
      r.push_back(std::move(k));
    }
    Json ek = ornek;
    ek["uzun"] = uzun;
    r.push_back(std::move(ek));
    return r;
  };
  switch (a.tur) {
    case ArgTuru::Metin:
    case ArgTuru::SecimliMetin: return {uzun};
    case ArgTuru::MetinListesi:
    case ArgTuru::SecimliMetinListesi: return {Json::array({uzun})};
    case ArgTuru::MetinHaritasi:
    case ArgTuru::SecimliMetinHaritasi: return {Json{{uzun, "x"}}, Json{{"x", uzun}}};
    case ArgTuru::Json:
    case ArgTuru::SecimliJson: return {uzun, Json{{"x", uzun}}};
    case ArgTuru::JsonListesi: return {Json::array({uzun}), Json::array({Json{{"x", uzun}}})};
    case ArgTuru::Kayit: return kayit_cesitleri();
    case ArgTuru::KayitListesi: {
      std::vector<Json> r;
      for (auto& k : kayit_cesitleri()) r.push_back(Json::array({std::move(k)}));
      return r;
    }
    default: return {uzun};
  }
}

}  // namespace tessaravondel_test
