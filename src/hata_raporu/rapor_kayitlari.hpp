#pragma once
// The records of error reports as they cross the page boundary: what the report window sends to
// be collected, the form the user fills in, the parts that come back and go out again, and the
// answer of a sent report.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"

namespace tessaravondel_lib {

// One open worksheet of the page.
struct WsGirdi {
  std::string baslik;
  std::string icerik;
  std::optional<std::string> baglanti;
};
constexpr auto kayit_tanimi(std::type_identity<WsGirdi>) {
  using W = WsGirdi;
  return kayit<W>("WsGirdi", alan("baslik", &W::baslik).varsayilan(), alan("icerik", &W::icerik).varsayilan(),
                  alan("baglanti", &W::baglanti));
}

// What the page knows at the moment a report is opened. A null free value is no value.
struct ToplaGirdi {
  std::vector<WsGirdi> worksheetler;
  std::vector<std::string> mesajlar;
  std::optional<std::string> baglam;
  std::optional<Json> baglanti;
  std::optional<std::string> ekran;
  std::vector<std::string> js_hatalari;
  std::optional<Json> arayuz;
};
constexpr auto kayit_tanimi(std::type_identity<ToplaGirdi>) {
  using T = ToplaGirdi;
  return kayit<T>("ToplaGirdi", alan("worksheetler", &T::worksheetler).varsayilan(),
                  alan("mesajlar", &T::mesajlar).varsayilan(), alan("baglam", &T::baglam),
                  alan("baglanti", &T::baglanti), alan("ekran", &T::ekran),
                  alan("js_hatalari", &T::js_hatalari).varsayilan(), alan("arayuz", &T::arayuz));
}

// The report form; only the title is required, and an empty one is still a title here.
struct Form {
  std::string baslik;
  std::string aciklama;
  std::string adimlar;
  std::string beklenen;
  std::string gerceklesen;
  std::string onem;
  std::string e_posta;
};
constexpr auto kayit_tanimi(std::type_identity<Form>) {
  using F = Form;
  return kayit<F>("Form", alan("baslik", &F::baslik), alan("aciklama", &F::aciklama).varsayilan(),
                  alan("adimlar", &F::adimlar).varsayilan(), alan("beklenen", &F::beklenen).varsayilan(),
                  alan("gerceklesen", &F::gerceklesen).varsayilan(), alan("onem", &F::onem).varsayilan(),
                  alan("e_posta", &F::e_posta).varsayilan());
}

// One attachment: `ad` is its path inside the package, `tur` "metin" or "png" (Base64 content),
// `boyut` its size in bytes (of the text, or of the decoded image).
struct Parca {
  std::string kimlik;
  std::string ad;
  std::string tur;
  std::string icerik;
  std::uint64_t boyut = 0;
  bool operator==(const Parca&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<Parca>) {
  using P = Parca;
  return kayit<P>("Parca", alan("kimlik", &P::kimlik), alan("ad", &P::ad), alan("tur", &P::tur),
                  alan("icerik", &P::icerik), alan("boyut", &P::boyut));
}

// The answer of a sent report: the number the service gave it and the package's size.
struct GonderimSonucu {
  std::int64_t id = 0;
  std::uint64_t boyut = 0;
};
constexpr auto kayit_tanimi(std::type_identity<GonderimSonucu>) {
  using G = GonderimSonucu;
  return kayit<G>("GonderimSonucu", alan("id", &G::id), alan("boyut", &G::boyut));
}

// "[", the parts written compactly with their five members in order, separated by ",", "]".
void json_parca_listesi_yaz(std::string& cikti, const std::vector<Parca>& parcalar);

// The reply of a sent report, in a new buffer of 128 bytes.
std::string yanit_gonderim_sonucu(std::int64_t id, std::uint64_t boyut);

}  // namespace tessaravondel_lib
