#pragma once
// The companion windows and the detached worksheet windows: opening them with a request that
// the new page fetches once it has loaded, bringing them forward, closing the worksheet windows
// and finding the one that has the focus.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::ek_pencere {

// "ws-" followed by one or more ASCII digits and nothing else.
bool ws_pencere_etiketi_mi(std::string_view etiket);

// The last request given for each window label. Entries are never removed: a window that
// reloads gets its request again.
struct EkPencereIstekleri {
  std::mutex kilit;
  std::map<std::string, Json> istekler;
};

struct EkPencereTanimi {
  std::string_view etiket;
  std::string_view baslik_anahtari;
  double genislik, yukseklik, en_az_genislik, en_az_yukseklik;  // logical pixels of the inner area
};

inline constexpr std::array<EkPencereTanimi, 4> EK_PENCERELER{{
    {"ayarlar", "ayarlar.pencere", 960, 680, 720, 480},
    {"git-ayarlar", "git-ayarlar.pencere", 780, 720, 600, 480},
    {"git-izlenen", "git-izlenen.pencere", 820, 640, 600, 420},
    {"hata-bildir", "hata-bildir.pencere", 760, 720, 560, 480},
}};

// A page that never shows its window gets it shown this long after the window was built.
inline constexpr std::chrono::milliseconds GORUNURLUK_BEKLEMESI{3000};

using Uyuyucu = std::function<void(std::chrono::milliseconds)>;
// Starts f on a new detached thread; an error text when no thread could be started.
using IsBaslatici = std::function<Sonuc<void>(std::function<void()> f)>;

// Process-wide: how the builder threads are started and how they wait. Each setter returns the
// one it replaces, so a test can put it back.
IsBaslatici is_baslatici_ayarla(IsBaslatici baslatici);
Uyuyucu uyuyucu_ayarla(Uyuyucu uyuyucu);

// Starts a builder thread through the current starter. A failure becomes
// "[label] pencere iş parçacığı başlatılamadı: " and the reason; the process goes on.
Sonuc<void> kurucu_baslat(std::string_view etiket, std::function<void()> is);

// Builds a window and removes the application menu from it (extra windows show none). A failure
// to build is written to standard error as "[label] pencere oluşturulamadı: " and the error;
// false then.
bool pencereyi_olustur(const cerceve::Uygulama& app, const cerceve::PencereTanimi& tanim);

// Unminimize, show, always-on-top on and off again, focus: each step also when one failed.
void one_getir(const cerceve::Pencere& pencere);

// Commands of the pages.
Sonuc<void> ek_pencere_ac(const cerceve::Uygulama& app, std::string_view etiket, const Json& istek);
Sonuc<void> ws_pencere_ac(const cerceve::Uygulama& app, std::int64_t ws_id, std::string_view baslik,
                          const Json& istek);
Sonuc<Json> ek_pencere_baslangic(const cerceve::Uygulama& app, std::string_view pencere_etiketi);
Sonuc<void> ws_pencereleri_kapat(const cerceve::Uygulama& app);
Sonuc<void> ana_pencereyi_one_getir(const cerceve::Uygulama& app);

// The label of the worksheet window that has the keyboard focus; a window whose answer fails
// counts as not focused.
std::optional<std::string> odakli_ws_penceresi(const cerceve::Uygulama& app);

// Bodies of the builder threads; they take everything by value and report nothing back.
void ek_pencere_kur(cerceve::Uygulama app, EkPencereTanimi satir, Uyuyucu uyu);
void ws_pencere_kur(cerceve::Uygulama app, std::string etiket, std::string baslik, Uyuyucu uyu);

}  // namespace tessaravondel_lib::ek_pencere
