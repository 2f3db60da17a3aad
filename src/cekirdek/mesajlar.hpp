#pragma once
// The back end's message table: every text the user sees comes from here, by key, in Turkish or
// English. The texts are constants of the program, so lookups hand out views that never dangle and
// never allocate; one process-wide flag picks the language.
#include <atomic>
#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// What any key the table lacks gives, in both languages. Callers that compose keys at run time
// (the sidecar client) compare against it to tell "no such key" from a real text.
inline constexpr std::string_view EKSIK_CEVIRI = "\u2039missing translation\u203A";

// true = Turkish, false = English (the start value). Written on the main thread only; readers on
// any thread use relaxed loads, a message formatted during a switch may come out in either language.
extern std::atomic<bool> DIL_TURKCE;

// Exact byte match on the key; EKSIK_CEVIRI when the table has no such key.
std::string_view ceviri(std::string_view anahtar, bool turkce) noexcept;

// A text filled into a placeholder whole: another message of this table, or an error text the
// system or the database gave.
struct TamMetin {
    std::string_view metin;
};

// One argument of ceviri_bicimle. Anything but a TamMetin is taken for an input, which a page can
// make megabytes long: at most ALINTI_BAYT bytes of it are quoted (metin.hpp's alintila).
class BicimArgumani {
public:
    template <class T>
        requires std::convertible_to<const T&, std::string_view>
    BicimArgumani(const T& metin) : metin_(metin) {}  // NOLINT(google-explicit-constructor)
    BicimArgumani(TamMetin t) : metin_(t.metin), tam_(true) {}  // NOLINT(google-explicit-constructor)
    std::string_view metin() const { return metin_; }
    bool tam() const { return tam_; }

private:
    std::string_view metin_;
    bool tam_ = false;
};

// The key's text in the current language with "{i}" replaced by argument i, one argument after the
// other (see the .cpp for why the order matters). The texts of a list are all inputs.
std::string ceviri_bicimle(std::string_view anahtar, std::span<const std::string> argumanlar);
std::string ceviri_bicimle(std::string_view anahtar, std::initializer_list<BicimArgumani> argumanlar);

// The language of the native menu as last chosen, kept in "menu-dili.txt" of the data folder so the
// menu can be built in it before any window has loaded.
std::optional<std::string> menu_dili_oku(const std::filesystem::path& veri_dizini);
// Writes "tr" when dil is exactly "tr", otherwise "en". Failures are ignored: the language still
// switches for this run, only the next start falls back to English.
void menu_dili_yaz(const std::filesystem::path& veri_dizini, std::string_view dil);

struct MesajGirdisi {
    std::string_view anahtar, turkce, ingilizce;
};

// All entries, grouped by area, for code that has to enumerate them.
std::span<const MesajGirdisi> mesaj_tablosu() noexcept;

}  // namespace tessaravondel_lib
