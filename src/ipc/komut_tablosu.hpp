#pragma once
// The table of every command the UI may call: how it runs, the JSON arguments it reads (in the
// order read, which decides which error a call with several bad arguments gets), what the
// framework hands it and the form of its result. Fixed when the program is built.
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaravondel_lib::ipc {

enum class Kip : std::uint8_t {
  Esz,         // on the thread that delivers the call (the GUI thread), answered before it returns
  Asenkron,    // as a task on the worker pool
  Isleyicide,  // read and answered inside the handler itself, like a synchronous one
};

enum class ArgTuru : std::uint8_t {
  Metin,
  SecimliMetin,
  Bool,
  SecimliBool,
  I64,
  SecimliI64,
  U64,
  SecimliU64,
  Usize,
  SecimliUsize,
  F64,
  Json,
  SecimliJson,
  MetinListesi,
  SecimliMetinListesi,
  JsonListesi,
  MetinHaritasi,
  SecimliMetinHaritasi,
  Kayit,         // a record in its object or array form; ArgTanimi::kayit names it
  KayitListesi,  // a list of such records
};

struct ArgTanimi {
  std::string_view anahtar;
  ArgTuru tur;
  std::string_view kayit{};
};

// What the body receives besides its JSON arguments.
enum class Enjekte : std::uint16_t {
  Hic = 0,
  Uygulama = 1 << 0,
  Pencere = 1 << 1,
  WebGorunum = 1 << 2,
  Indeks = 1 << 3,
  Palet = 1 << 4,
  BekleyenDosyalar = 1 << 5,
  IzlemeDurum = 1 << 6,
  EklentilerDurum = 1 << 7,
};
constexpr Enjekte operator|(Enjekte a, Enjekte b) {
  return static_cast<Enjekte>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool icerir(Enjekte a, Enjekte b) {
  return (static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b)) != 0;
}

struct KomutTanimi {
  std::string_view ad;
  Kip kip;
  std::span<const ArgTanimi> argumanlar;
  Enjekte enjekte;
  std::string_view sonuc;  // the JSON form of a successful answer, as documentation
};

// Sorted by name.
std::span<const KomutTanimi> komut_tablosu() noexcept;
// Exact byte match; no allocation, no lock.
const KomutTanimi* komut_bul(std::string_view ad) noexcept;

}  // namespace tessaravondel_lib::ipc
