#pragma once
// Installed plug-ins: the plug-ins folder of the data folder, one folder per plug-in holding its
// manifest "eklenti.json", its programs and its model file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::eklentiler {

// The local LLM server a plug-in needs.
struct LlmSunucuTanimi {
  std::string binary;
  std::vector<std::string> args;
  std::uint16_t port = 0;
  std::string model_dosyasi;  // relative to the plug-in folder
  std::optional<std::string> model_url;
  std::optional<std::map<std::string, std::string>> model_url_basliklar;
};

constexpr auto kayit_tanimi(std::type_identity<LlmSunucuTanimi>) {
  using L = LlmSunucuTanimi;
  return kayit<L>("LlmSunucuTanimi",
                  alan("binary", &L::binary),
                  alan("args", &L::args).varsayilan(),
                  alan("port", &L::port),
                  alan("model_dosyasi", &L::model_dosyasi),
                  alan("model_url", &L::model_url),
                  alan("model_url_basliklar", &L::model_url_basliklar));
}

// The 13-letter default of `protokol`.
std::string protokol_varsayilani();

// A plug-in's manifest, "eklenti.json". The program only reads it.
struct EklentiManifest {
  std::string id;
  std::string ad;
  std::string surum;
  std::string giris_noktasi;
  std::string protokol;  // carried and listed, never enforced
  std::vector<std::string> izinler;
  std::vector<std::string> args;
  Json sekme;  // the UI reads its `form_alanlari`
  std::optional<LlmSunucuTanimi> llm_sunucu;
  std::optional<std::string> geribildirim_url;
  std::optional<std::map<std::string, std::string>> geribildirim_basliklar;
};

constexpr auto kayit_tanimi(std::type_identity<EklentiManifest>) {
  using M = EklentiManifest;
  return kayit<M>("EklentiManifest",
                  alan("id", &M::id),
                  alan("ad", &M::ad),
                  alan("surum", &M::surum),
                  alan("giris_noktasi", &M::giris_noktasi),
                  alan("protokol", &M::protokol).varsayilan(protokol_varsayilani),
                  alan("izinler", &M::izinler).varsayilan(),
                  alan("args", &M::args).varsayilan(),
                  alan("sekme", &M::sekme).varsayilan(),
                  alan("llm_sunucu", &M::llm_sunucu),
                  alan("geribildirim_url", &M::geribildirim_url),
                  alan("geribildirim_basliklar", &M::geribildirim_basliklar));
}

// An operating-system failure as the system words it, with its number.
std::string os_hatasi(const std::error_code& e);

// `eklentiler` in the data folder, made with its parents every time it is asked for.
Sonuc<std::filesystem::path> eklentiler_dizini(const VeriDizini& veri);
Sonuc<std::filesystem::path> eklentiler_dizini(const std::filesystem::path& veri_dizini);

// A plug-in id or a file name as a path inside `taban`: refused when empty, when it holds "..",
// "/", "\" or ":", or when it resolves to `taban` itself or outside it (a link that leads out).
// A name not there yet is accepted as the joined path.
Sonuc<std::filesystem::path> guvenli_alt_yol(const std::filesystem::path& taban, std::string_view ad);

// A plain id: 1 to 128 ASCII letters, digits, ".", "_" and "-", beginning with a letter or a
// digit, without "..". Only such an id names a plug-in folder, a model, a store entry or a key of
// the consents: it cannot lead out of a folder, hide as a dot file, or carry a line break, a
// separator or a character that reads differently elsewhere.
bool duz_kimlik_mi(std::string_view id);

// The plug-in folder of an id: a plain id, by the safe sub-path rule.
Sonuc<std::filesystem::path> eklenti_klasoru(const std::filesystem::path& eklentiler, std::string_view id);

// "eklenti.json" of a plug-in folder, read anew on every call.
Sonuc<EklentiManifest> manifest_oku(const std::filesystem::path& klasor);

// The plug-in folder joined with the name when that exists, else the name as written (the
// system then looks the program up on its search path).
std::filesystem::path program_yolu(const std::filesystem::path& klasor, const std::string& ad);

}  // namespace tessaravondel_lib::eklentiler
