#pragma once
// Plug-ins' model files: installed plug-ins listed with their state, removal, and the model
// download thread with its events on the plug-in's channel.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "eklentiler/indirme.hpp"

namespace tessaravondel_lib::eklentiler {

using OlayYayici = std::function<void(std::string_view ad, const Json& yuk)>;

// "eklenti://" + id + "/ilerleme"
std::string eklenti_olay_adi(std::string_view id);

// The model file of a plug-in: both names pass the safe sub-path rule.
Sonuc<std::filesystem::path> model_hedefi(const std::filesystem::path& eklentiler, std::string_view id,
                                          std::string_view dosya_adi);

// Ready: on disk, not downloading, not paused, and not left cut by a failed download.
bool model_hazir_mi(const std::filesystem::path& hedef);

// {var, boyut, indiriliyor, duraklatilmis} of a model file.
Json model_durumu(const std::filesystem::path& hedef);

// The download thread's body: runs the engine and tells its end as one event.
void model_indirici(const OlayYayici& yay, const std::string& adres, const std::filesystem::path& hedef,
                    const std::string& olay_adi, const std::string& dosya_adi,
                    const std::optional<std::map<std::string, std::string>>& basliklar,
                    const IndirmeAyarlari& ayarlar = {});

// Every plug-in folder with a readable manifest, as its value with `calisiyor`, `baslatiliyor`
// (its start waits for its LLM server) and, with an LLM server, the three model members.
// Folders whose manifest fails are left out.
Sonuc<Json> eklentileri_listele(const std::filesystem::path& eklentiler,
                                const std::function<bool(const std::string& id)>& calisiyor,
                                const std::function<bool(const std::string& id)>& basliyor = {});

// Deletes the plug-in folder with everything in it; one that is not there is no error.
Sonuc<void> eklenti_klasorunu_sil(const std::filesystem::path& eklentiler, std::string_view id);

}  // namespace tessaravondel_lib::eklentiler
