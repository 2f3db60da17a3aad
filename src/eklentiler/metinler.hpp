#pragma once
// The fixed texts of plug-ins, their folders and downloads. They are the users' texts as they
// stand (Turkish in every language setting) and are never looked up in the message table.
#include <string_view>

namespace tessaravondel_lib::eklentiler::metin {

// Folders and manifests.
inline constexpr std::string_view GECERSIZ_AD = "geçersiz eklenti kimliği/dosya adı";
inline constexpr std::string_view MANIFEST_OKUNAMADI = "eklenti.json okunamadı: ";
inline constexpr std::string_view MANIFEST_GECERSIZ = "eklenti.json geçersiz: ";
inline constexpr std::string_view KLASOR_SILINEMEDI = "eklenti klasörü silinemedi: ";

// The download engine; "{}" is filled in order.
inline constexpr std::string_view ZATEN_INDIRILIYOR =
    "bu dosya zaten indiriliyor, aynı hedefe eşzamanlı ikinci indirme reddedildi: {}";
inline constexpr std::string_view ISTEK_BASARISIZ = "indirme isteği başarısız: {}";
inline constexpr std::string_view HTTP_BASARISIZ = "indirme başarısız: HTTP {}";
inline constexpr std::string_view AKIS_KOPTU = "indirme akışı koptu: {}";
inline constexpr std::string_view DISKE_YAZILAMADI = "diske yazılamadı: {}";
inline constexpr std::string_view EKSIK_KALDI = "indirme eksik kaldı: {}/{} bayt (bağlantı koptu, devam ettirilebilir)";
inline constexpr std::string_view BOYUT_YOK =
    "sunucu boyut bilgisi vermedi (Content-Length/Content-Range yok) — indirme bütünlüğü doğrulanamadı";

}  // namespace tessaravondel_lib::eklentiler::metin
