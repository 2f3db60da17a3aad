#pragma once
// The application context: identity, the configured main window, the embedded assets, the
// updater's settings and which windows' pages may use the framework's services.
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

inline constexpr std::string_view URUN_ADI = "Tessaravondel";
inline constexpr std::string_view SURUM = "0.18.8";
inline constexpr std::string_view TANIMLAYICI = "com.orvantel.tessaravondel";

cerceve::UygulamaYapilandirma uygulama_yapilandirmasi();
cerceve::Baglam uygulama_baglami_olustur(const cerceve::VarlikTablosu& varliklar);

}  // namespace tessaravondel_lib
