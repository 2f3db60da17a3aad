#pragma once
// The requests a test's sidecar received, in order: the real sidecar script is started behind a
// tee that writes every request line into a file before the script reads it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"

#include "oracle/sidecar.hpp"

namespace tessaravondel_test {

class IstekKaydi {
 public:
  IstekKaydi(tessaravondel_lib::sidecar::SidecarDurum& sc, std::filesystem::path dosya,
             const std::filesystem::path& betik)
      : dosya_(std::move(dosya)) {
    sc.komut_ezme = {"sh", "-c", "tee -a \"$0\" | exec node \"$1\"", dosya_.string(),
                     std::filesystem::canonical(betik).string()};
  }
  // Every request since the last clearing: {"id", "metod", "params"}.
  std::vector<tessaravondel_lib::Json> istekler() const {
    std::vector<tessaravondel_lib::Json> r;
    std::ifstream g(dosya_);
    for (std::string l; std::getline(g, l);) r.push_back(tessaravondel_lib::Json::parse(l));
    return r;
  }
  std::vector<std::string> metodlar() const {
    std::vector<std::string> m;
    for (const auto& i : istekler()) m.push_back(i.value("metod", ""));
    return m;
  }
  // The parameters of every "sorgula" request.
  std::vector<tessaravondel_lib::Json> sorgular() const {
    std::vector<tessaravondel_lib::Json> s;
    for (const auto& i : istekler())
      if (i.value("metod", "") == "sorgula") s.push_back(i["params"]);
    return s;
  }
  void temizle() const { std::ofstream(dosya_, std::ios::trunc); }

 private:
  std::filesystem::path dosya_;
};

}  // namespace tessaravondel_test
