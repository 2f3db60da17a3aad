#pragma once
// The fixed texts of plug-ins and their folders (Turkish in every language setting). What the
// store and the downloads say comes from the message table instead (cekirdek/mesajlar.cpp).
#include <string_view>

namespace tessaravondel_lib::eklentiler::metin {

// Manifests and folders.
inline constexpr std::string_view MANIFEST_OKUNAMADI = "eklenti.json okunamadı: ";
inline constexpr std::string_view MANIFEST_GECERSIZ = "eklenti.json geçersiz: ";
inline constexpr std::string_view KLASOR_SILINEMEDI = "eklenti klasörü silinemedi: ";

}  // namespace tessaravondel_lib::eklentiler::metin

namespace tessaravondel_lib::eklentiler::metin {

// Plug-in processes.
inline constexpr std::string_view BASLATILAMADI = "eklenti başlatılamadı ({}): {}";
inline constexpr std::string_view STDIN_YOK = "eklenti stdin açılamadı";
inline constexpr std::string_view STDOUT_YOK = "eklenti stdout açılamadı";
inline constexpr std::string_view CALISMIYOR = "eklenti çalışmıyor, önce başlatılmalı: ";
inline constexpr std::string_view COKMUS = "eklenti çökmüş, yeniden başlatılmalı: ";
inline constexpr std::string_view YAZILAMADI = "eklentiye yazılamadı: ";
inline constexpr std::string_view BASLATILDI = "[eklenti] başlatıldı: ";
inline constexpr std::string_view IZIN_YOK = "eklentinin bu bağlantıyı kullanma izni yok: ";
inline constexpr std::string_view IZIN_SYSDBA_YOK = "eklentinin bu bağlantıyı SYSDBA olarak kullanma izni yok: ";
inline constexpr std::string_view GERIBILDIRIM_YOK = "eklenti geri bildirim ucu tanımlamamış: ";
inline constexpr std::string_view GONDERIM_BASARISIZ = "gönderim isteği başarısız: ";
inline constexpr std::string_view GONDERIM_REDDEDILDI = "gönderim reddedildi: HTTP ";
inline constexpr std::string_view IZINLER_BOZUK = "eklenti-izinleri.json bozuk: ";

// Local LLM servers.
inline constexpr std::string_view MODEL_INDIRILIYOR = "model henüz indiriliyor; indirme tamamlanmadan eklenti başlatılamaz";
inline constexpr std::string_view MODEL_DURAKLATILDI = "model indirmesi duraklatıldı; devam ettirilmeden eklenti başlatılamaz";
inline constexpr std::string_view MODEL_EKSIK = "model dosyası eksik ({}); önce eklenti_model_indir çağrılmalı";
inline constexpr std::string_view LLM_BASLATILAMADI = "LLM sunucusu başlatılamadı: ";
inline constexpr std::string_view LLM_ZAMAN_ASIMI = "LLM sunucusu zaman aşımında hazır olmadı (90 sn)";
inline constexpr std::string_view MODEL_KULLANIMDA = "eklenti çalışırken modeli indirilemez; önce eklentiyi durdurun: ";

}  // namespace tessaravondel_lib::eklentiler::metin
