#pragma once
// Large command replies, held for their page to read once from the program's own scheme.
//
// A reply carried through the web channel is a string inside the channel's own JSON message:
// written and parsed twice, and copied between the encodings on the way. A large one is kept
// here instead and the page is told only its address; the page reads the bytes and parses them
// once. The address holds a one-time token of 128 random bits: a reply is given once, to a
// request made by one of the program's own pages, and is dropped when read or when its time has
// passed without a read (a page that went away never reads it).
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace tessaravondel_lib::cerceve::qt {

class YanitDeposu {
 public:
  using Saat = std::chrono::steady_clock;
  using SaatOku = std::function<Saat::time_point()>;

  // Replies from this size on go by the scheme. Its request costs about 2 ms more than a channel
  // message whatever the size, and the channel's cost grows faster than the size: measured with
  // bench/sayfa_esigi.mjs, the scheme is behind up to about 150 KB, even around 600 KB, and
  // ahead from 1 MB on (1.5 MB: about 0.6 of the channel's time).
  static constexpr std::size_t ESIK = 768 * 1024;
  // The page asks for a reply as soon as it hears of it; one it has not read by then it never
  // will.
  static constexpr std::chrono::seconds OMUR{30};
  // The path of a held reply on the program's own host; no asset of the UI lives under it.
  static constexpr std::string_view YOL_ONEKI = "/.yanit/";

  explicit YanitDeposu(SaatOku saat = [] { return Saat::now(); });

  // Keeps the reply and gives its path (YOL_ONEKI and the token).
  std::string koy(std::string govde);

  enum class Ret { Yok, Yabanci };
  // The reply at this path for a request whose initiator is `koken`, handed over and forgotten.
  // A path that is not a held reply's (unknown, read already, expired) is Yok; a request that
  // does not come from the program's own origin is Yabanci, and the reply stays for its page.
  std::variant<std::string, Ret> al(std::string_view yol, std::string_view koken);

  std::size_t bekleyen() const;

 private:
  void eskileri_at(Saat::time_point simdi);

  struct Girdi {
    std::string govde;
    Saat::time_point son;
  };
  SaatOku saat_;
  mutable std::mutex kilit_;
  std::unordered_map<std::string, Girdi> girdiler_;
};

// The origin of the program's own pages, as the engine names a request's initiator.
inline constexpr std::string_view KENDI_KOKENI = "tsvdl://app";

}  // namespace tessaravondel_lib::cerceve::qt
