#pragma once
// The work of the git project set-up commands, behind their thin bodies.
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/gizli.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "git/kayit.hpp"

namespace tessaravondel_lib::git {

// The secret of a project ("git::" and the name exactly as sent), replacing an earlier one.
Sonuc<void> git_auth_sifre_kaydet(const cerceve::Uygulama& app, std::string_view proje_ad, const Gizli& sifre);
// Whether the trimmed key path is a regular file (null without one) and whether a non-empty
// secret is stored for the trimmed name; never fails.
GitFormDenetimi git_form_denetle(const cerceve::Uygulama& app, const std::optional<std::string>& proje_ad,
                                 const std::optional<std::string>& anahtar_yolu);
// The folder through the system's opener, which starts no shell.
Sonuc<void> git_klasor_ac(const cerceve::Uygulama& app, std::string_view proje_ad);
// The file dialog, starting in the user's .ssh folder when there is one; the path or none.
std::optional<std::string> git_anahtar_sec(const cerceve::Uygulama& app);
std::optional<std::string> git_klasor_sec(const cerceve::Uygulama& app);
// user.name and user.email of the project's repository.
Sonuc<void> git_kimlik_ayarla(const cerceve::Uygulama& app, std::string_view proje_ad, std::string_view ad,
                              std::string_view eposta);

}  // namespace tessaravondel_lib::git
