#pragma once
// What the desktop does when the process behind a window's page ends. The page is loaded again
// (its tabs and drafts come back from storage), unless it died again right after such a reload:
// then the restored page itself is likely what takes it down, and the user is asked instead of
// being shown the same death over and over. A page that dies while the program is being asked to
// end belongs to the end (the desktop's end of session ends the web engine's processes too), and
// the program ends without waiting for it. No Qt here: the clock is the caller's.
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace tessaravondel_lib::cerceve {

using SayfaSaati = std::chrono::steady_clock;

// A death this soon after the window's last reload counts as dying again at once.
inline constexpr std::chrono::seconds HIZLI_COKME_ARALIGI{20};
// How long an exit request waits for the main page to show it is there to answer.
inline constexpr std::chrono::milliseconds CIKIS_YANIT_SURESI{5000};

enum class CokmeKarari {
  YenidenYukle,  // load the page again and tell it why
  Sor,           // it died again at once: leave it, ask the user (quit or try again)
  Cik            // an exit was asked for meanwhile: end the program
};

class SayfaBekcisi {
 public:
  explicit SayfaBekcisi(std::chrono::milliseconds hizli = HIZLI_COKME_ARALIGI) : hizli_(hizli) {}

  // An exit request went to the main page at `an`.
  void cikis_istendi(SayfaSaati::time_point an) { cikis_ = an; }

  CokmeKarari coktu(const std::string& etiket, SayfaSaati::time_point an) {
    if (cikis_ && an - *cikis_ <= CIKIS_YANIT_SURESI) return CokmeKarari::Cik;
    if (auto it = yukleme_.find(etiket); it != yukleme_.end() && an - it->second < hizli_)
      return CokmeKarari::Sor;
    yukleme_[etiket] = an;
    return CokmeKarari::YenidenYukle;
  }

  // The user chose to load the page again after being asked.
  void yeniden_yuklendi(const std::string& etiket, SayfaSaati::time_point an) { yukleme_[etiket] = an; }

 private:
  std::chrono::milliseconds hizli_;
  std::optional<SayfaSaati::time_point> cikis_;
  std::map<std::string, SayfaSaati::time_point> yukleme_;
};

}  // namespace tessaravondel_lib::cerceve
