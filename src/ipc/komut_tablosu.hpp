#pragma once
// The row of a command the UI may call: how it runs, the JSON arguments it reads (in the order
// read, which decides which error a call with several bad arguments gets), what the framework
// hands it, the form of its result and its body. Each area keeps its rows beside their bodies;
// the spine merges the areas' rows into one sorted set, which dispatch looks names up in.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "ipc/argumanlar.hpp"

namespace tessaravondel_lib::ipc {

enum class Kip : std::uint8_t {
  Esz,         // synchronous: one at a time in call order, where the row's Yer says
  Asenkron,    // as a task on the worker pool
  Isleyicide,  // read and answered inside the handler itself, like a synchronous one
};

// Where a command the UI treats as synchronous runs. Every such call keeps its place: answers
// come in the order the calls came, whichever thread ran the body.
enum class Yer : std::uint8_t {
  Sirada,    // on the one serial worker: the body touches no window, menu or dialog
  Arayuzde,  // on the GUI thread: the body opens, closes or changes windows, menus or dialogs
  // On the worker pool, outside the order: the body waits for a child process, the network or
  // the keyring, and a slow answer must not hold up the calls behind it. Asynchronous
  // commands always run there.
  Havuzda,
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

// A record argument as its reader made it, taken back by the body with its own type. The row
// that declares the argument carries the reader, so the type a body asks for is the row's.
class KayitDegeri {
 public:
  KayitDegeri() = default;
  template <class T>
  static KayitDegeri tut(T deger) {
    KayitDegeri k;
    k.kutu_ = std::make_shared<Tutan<T>>(std::move(deger));
    return k;
  }
  // Null when the value is not of type T.
  template <class T>
  T* al() {
    auto* t = dynamic_cast<Tutan<T>*>(kutu_.get());
    return t ? &t->deger : nullptr;
  }

 private:
  struct Kutu {
    virtual ~Kutu() = default;
  };
  template <class T>
  struct Tutan final : Kutu {
    explicit Tutan(T d) : deger(std::move(d)) {}
    T deger;
  };
  std::shared_ptr<Kutu> kutu_;
};

using KayitOkuyucu = Sonuc<KayitDegeri> (*)(std::string_view komut, std::string_view anahtar, const Yuk& yuk);

struct ArgTanimi {
  std::string_view anahtar;
  ArgTuru tur;
  std::string_view kayit{};       // the record's name, for Kayit and KayitListesi
  KayitOkuyucu okuyucu = nullptr;  // none while no body of this build reads that record
};

// A record argument read by the record's description (kayit.hpp); a list of records with
// kayit_listesi_argumani.
template <class R>
Sonuc<KayitDegeri> kayit_oku(std::string_view komut, std::string_view anahtar, const Yuk& yuk) {
  auto r = komut_arg_kayit<R>(komut, anahtar, yuk);
  if (!r) return hata(std::move(r.error()));
  return KayitDegeri::tut(std::move(*r));
}
template <class R>
constexpr ArgTanimi kayit_argumani(std::string_view anahtar, std::string_view ad) {
  return {anahtar, ArgTuru::Kayit, ad, &kayit_oku<R>};
}
template <class R>
constexpr ArgTanimi kayit_listesi_argumani(std::string_view anahtar, std::string_view ad) {
  return {anahtar, ArgTuru::KayitListesi, ad, &kayit_oku<std::vector<R>>};
}

// What the body receives from the framework besides its JSON arguments (documentation of the
// contract; states the body needs are checked through the row's state requirements).
enum class Enjekte : std::uint16_t {
  Hic = 0,
  Uygulama = 1 << 0,
  Pencere = 1 << 1,
  WebGorunum = 1 << 2,
};
constexpr Enjekte operator|(Enjekte a, Enjekte b) {
  return static_cast<Enjekte>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool icerir(Enjekte a, Enjekte b) {
  return (static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b)) != 0;
}

// A managed state the body takes, checked before the JSON arguments as the framework would; the
// field is the name the refusal text gives.
struct DurumGereksinimi {
  std::string_view alan;
  bool (*var_mi)(const cerceve::Uygulama& app);
};
template <class S>
constexpr DurumGereksinimi durum_gerekir(std::string_view alan) {
  return {alan, [](const cerceve::Uygulama& app) { return app.durum_varsa<S>() != nullptr; }};
}

struct KomutBaglami;
// A body answers with the compact JSON text of its result, or with the error text that the UI
// shows. Asynchronous bodies run on the worker pool and may block.
using KomutGovdesi = Sonuc<std::string> (*)(KomutBaglami&);

inline constexpr std::span<const ArgTanimi> ARGSIZ{};
inline constexpr std::span<const DurumGereksinimi> DURUMSUZ{};

struct KomutTanimi {
  std::string_view ad;
  Kip kip;
  std::span<const ArgTanimi> argumanlar;
  Enjekte enjekte;
  std::string_view sonuc;  // the JSON form of a successful answer, as documentation
  std::span<const DurumGereksinimi> durumlar = DURUMSUZ;
  // Where a synchronous body runs; it keeps its contract (arguments, answer, texts) wherever.
  Yer yer = Yer::Sirada;
  // None for a command whose area has no body for it yet: it is answered as unknown.
  KomutGovdesi govde = nullptr;
};

// Rows must be sorted by name within an area, without repeats (areas check it at compile time).
constexpr bool sirali_ve_tekil(std::span<const KomutTanimi> satirlar) {
  for (std::size_t i = 1; i < satirlar.size(); ++i)
    if (!(satirlar[i - 1].ad < satirlar[i].ad)) return false;
  return true;
}

// A body given in place of a row's own (tests and benchmarks).
struct GovdeBagi {
  std::string_view ad;
  KomutGovdesi govde;
};

// Every area's rows merged, sorted by name. A name found twice ends the process at start: two
// areas claiming one command is a fault of the build.
class KomutKumesi {
 public:
  explicit KomutKumesi(std::initializer_list<std::span<const KomutTanimi>> alanlar);

  std::span<const KomutTanimi> satirlar() const noexcept { return satirlar_; }
  // Exact byte match; no allocation, no lock. Every call of a page passes here, so a name is
  // hashed once and compared with one row, not searched for among all of them.
  const KomutTanimi* bul(std::string_view ad) const noexcept;
  // The same rows, with only the bodies given (by name, sorted) and every other row bodiless.
  KomutKumesi yalniz(std::span<const GovdeBagi> govdeler) const;

 private:
  KomutKumesi() = default;
  std::vector<KomutTanimi> satirlar_;
  std::size_t en_kisa_ = 0, en_uzun_ = 0;
  // Open addressing over the rows: a slot holds a row's place plus one, 0 is empty; at most half
  // the slots are used, so a probe ends soon at an empty one.
  std::vector<std::uint32_t> yuvalar_;
  std::size_t maske_ = 0;
};

}  // namespace tessaravondel_lib::ipc
