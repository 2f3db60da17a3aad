#pragma once
// Sending an error report to the maker's report service: the package the save would write, the
// form's masked texts and the system record in one JSON body, posted once; the service's answer
// made into the report number or one of the window's error keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/http_istemcisi.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"
#include "hata_raporu/rapor_yaniti.hpp"

namespace tessaravondel_lib {

class Gunluk;

inline constexpr std::uint64_t RAPOR_PAKET_SINIRI = 0xA00000;  // 10 MiB: exactly this is still sent
inline constexpr std::string_view RAPOR_SUNUCU_AYARI = "TSVDL_HATA_RAPORU_SUNUCUSU";
inline constexpr std::string_view RAPOR_UC_NOKTASI = "/api/hata";

// Characters (scalar values) of the body's texts.
inline constexpr std::size_t RAPOR_BASLIK_EN_COK = 200;
inline constexpr std::size_t RAPOR_UZUN_METIN = 20'000;   // description, steps
inline constexpr std::size_t RAPOR_KISA_METIN = 10'000;   // expected, actual
inline constexpr std::size_t RAPOR_OS_SURUM_EN_COK = 120;

// The text the user is shown for an error of the report commands, in the current language: the
// window's keys (the refusal's with the service's reason after U+001F) and the package's "zip"
// limit as the message table writes them; any other text (a file or compressor error) as it came.
// The functions below answer keys; the commands answer this.
std::string rapor_hata_metni(std::string_view hata);

// The service's base address: the environment variable of that name when set (a private service,
// the tests), else the build's setting; trailing slashes dropped. Empty when there is none.
std::string rapor_sunucusu();

// The severity as the service knows it: one of the four values, anything else "orta".
std::string_view rapor_onemi(std::string_view onem) noexcept;

// The request body, compact, members in the service's order: the title trimmed, masked and cut;
// the four texts masked and cut; the severity; the e-mail trimmed; the system record's four
// texts (null when not text); the package in padded Base64.
std::string rapor_govdesi(const Form& form, std::string_view paket, const Json& sistem);

// What the exchange is given: 120 s in all, 10 s to connect, the program's User-Agent, no
// redirect followed (a report is not sent on to another host).
cerceve::http::Ayarlar rapor_http_ayarlari();

// Posts the body to `taban` + "/gonder". The report number, or the error key text of the answer
// as rapor_yaniti_oku reads it (the refusal's key followed by U+001F and the service's reason).
Sonuc<std::int64_t> rapor_gonder_istek(std::string_view taban, std::string govde,
                                       const cerceve::http::Ayarlar& ayarlar = rapor_http_ayarlari());

// The send of a built package: its size checked before any network, the body posted to `sunucu`
// + "/api/hata"; after a success the log entry "hata_raporu_gonder" with "#N size bayt".
Sonuc<GonderimSonucu> rapor_paketini_gonder(const Gunluk& gunluk, const Form& form, std::string paket,
                                            std::string_view sunucu,
                                            const cerceve::http::Ayarlar& ayarlar = rapor_http_ayarlari());

// The whole send: the title checked before anything else, then the package built and sent as
// above. Blocks on the network: call it on a worker.
Sonuc<GonderimSonucu> hata_raporu_gonder(const Gunluk& gunluk, const Form& form, const std::vector<Parca>& parcalar,
                                         std::string_view sunucu,
                                         const cerceve::http::Ayarlar& ayarlar = rapor_http_ayarlari());

}  // namespace tessaravondel_lib
