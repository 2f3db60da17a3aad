#pragma once
// A plug-in's feedback: a JSON body posted to the address its manifest names, with the headers
// it names. The address passes the HTTP client's rule (https, or plain http to this machine only),
// also on every redirect.
#include <filesystem>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/http_istemcisi.hpp"

namespace tessaravondel_lib::eklentiler {

// 10 s to set up the connection, 30 s for the whole post.
cerceve::http::Ayarlar geribildirim_ayarlari();

Sonuc<void> geribildirim_gonder(const std::filesystem::path& eklentiler, std::string_view id, const Json& govde,
                                const cerceve::http::Ayarlar& ayarlar = geribildirim_ayarlari());

}  // namespace tessaravondel_lib::eklentiler
