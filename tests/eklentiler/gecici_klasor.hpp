#pragma once
// A temporary folder for one test, removed at its end, with small writers for files in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tsvdl_test {

class GeciciKlasor {
 public:
  GeciciKlasor() {
    std::string sablon = (std::filesystem::temp_directory_path() / "tsvdl-eklenti-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    kok_ = sablon;
  }
  ~GeciciKlasor() {
    std::error_code e;
    std::filesystem::remove_all(kok_, e);
  }
  GeciciKlasor(const GeciciKlasor&) = delete;
  GeciciKlasor& operator=(const GeciciKlasor&) = delete;

  const std::filesystem::path& kok() const { return kok_; }

  static void yaz(const std::filesystem::path& yol, const std::string& icerik) {
    std::filesystem::create_directories(yol.parent_path());
    std::ofstream(yol, std::ios::binary) << icerik;
  }
  static std::string oku(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  std::filesystem::path kok_;
};

}  // namespace tsvdl_test
