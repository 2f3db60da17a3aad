#pragma once
// What the main window's page keeps across starts in the data folder rather than in the web
// view's own storage, which reaches the disk seconds after a write: the open tabs and the source
// drafts, each a JSON value in a file of its own name. The page hands a value over whole; the
// latest one handed over is written atomically on a worker, in the order the page sent them, and
// its call is answered once it is on the disk. A read sees the latest value handed over, also
// while it is still on its way there.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {
class VeriDizini;
}

namespace tessaravondel_lib::kalici {

// The values a page may keep, each in "<name>.json" directly in the data folder.
inline constexpr std::string_view ADLAR[] = {"acik-worksheetler", "kaynak-taslaklar"};

// The most one kept value may take on the disk; a larger value is refused and a larger file is
// not read (the page would stall parsing it).
inline constexpr std::size_t SINIR = 32u * 1024u * 1024u;

// The file of a kept value, or the refusal of a name that is not one of ADLAR.
Sonuc<std::filesystem::path> dosya_yolu(const VeriDizini& dizin, std::string_view ad);

// The text a value is kept as: the tab list must be a JSON array, the drafts a JSON object, and
// the text at most SINIR bytes.
Sonuc<std::string> kalici_metni(std::string_view ad, const Json& deger);

// Runs a job on another thread; a runner that cannot start one throws.
using Calistirici = std::function<void(std::function<void()>)>;
// Called once a value handed over is on the disk, or with the failure of its write.
using Bitti = std::function<void(Sonuc<void>)>;

class KaliciDurum {
 public:
  KaliciDurum() = default;
  KaliciDurum(const KaliciDurum&) = delete;
  KaliciDurum& operator=(const KaliciDurum&) = delete;

  // Hands a value over for the file. A value not yet being written when a newer one comes is
  // never written: the newer replaces it, and its caller hears when the newer one is on the disk.
  void yaz(const std::filesystem::path& yol, std::string icerik, Bitti bitti, const Calistirici& calistir);

  // The latest value handed over for the file, else the file's content; none when neither exists.
  Sonuc<std::optional<std::string>> oku(const std::filesystem::path& yol);

  // Waits until every value handed over is written, at most `sure`; false when time ran out.
  bool bosalt(std::chrono::milliseconds sure);

 private:
  struct Yazim {
    std::shared_ptr<const std::string> icerik;
    std::vector<Bitti> bitenler;
  };
  struct Dosya {
    std::optional<Yazim> sirada;
    // The value the worker writes now, until it is on the disk.
    std::shared_ptr<const std::string> yaziliyor;
    bool calisiyor = false;
  };
  void dongu(const std::filesystem::path& yol);

  std::mutex kilit_;
  std::condition_variable bitti_;
  std::map<std::filesystem::path, Dosya> dosyalar_;
};

// The values handed over and not yet written are written before the program ends (at most a few
// seconds: a disk that hangs does not keep the program from ending).
void kalici_bosalt(KaliciDurum& durum);

}  // namespace tessaravondel_lib::kalici
