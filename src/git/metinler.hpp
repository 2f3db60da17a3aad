#pragma once
// Every fixed text of the git projects: the Turkish texts the commands answer (the UI keeps its
// own translations of them), the prefixes the UI recognises, and the credential accounts.
#include <string_view>

namespace tessaravondel_lib::git {

inline constexpr std::string_view PROJE_DOSYASI = "git_projeler.json";
inline constexpr std::string_view DOSYA_BOZUK = "git_projeler.json bozuk: ";
inline constexpr std::string_view PROJE_BULUNAMADI = "git projesi bulunamadı: ";
inline constexpr std::string_view AD_KLASOR_ZORUNLU = "proje adı ve klasör yolu zorunlu";
inline constexpr std::string_view KIMLIK_AYARSIZ =
    "git kullanıcı adı/e-postası ayarlı değil (git config user.name/user.email)";
inline constexpr std::string_view INDEKS_KAYIP = "indeks yok";
// A remote URL with a password in it would stand in git_projeler.json, .git/config and every
// error text that names the remote: the secret belongs in the credential store instead.
inline constexpr std::string_view URL_SIFRELI =
    "remote URL parola içeremez: parolayı ya da token'ı kimlik doğrulama alanına gir";

inline constexpr std::string_view KLASOR_YOK = "git-klasor-yok:";
inline constexpr std::string_view DEPO_YOK = "git-depo-yok:";
inline constexpr std::string_view DAL_BOS = "git-dal-bos:";

inline constexpr std::string_view E_ONEKI = "git-e-";
inline constexpr std::string_view E_DAL_VAR = "git-e-dal-var:";
inline constexpr std::string_view E_PUSH_GERIDE = "git-e-push-geride:";
inline constexpr std::string_view E_PUSH_RED = "git-e-push-red:";
inline constexpr std::string_view E_DAL_ADI = "git-e-dal-adi:";
inline constexpr std::string_view E_CAKISMA = "git-e-cakisma:";
inline constexpr std::string_view E_KILITLI = "git-e-kilitli:";
inline constexpr std::string_view E_HOST_ANAHTARI = "git-e-host-anahtari:";
inline constexpr std::string_view E_SSH_ALGORITMA = "git-e-ssh-algoritma:";
inline constexpr std::string_view E_ANAHTAR_YOK = "git-e-anahtar-yok:";
inline constexpr std::string_view E_KIMLIK = "git-e-kimlik:";
inline constexpr std::string_view E_SIR_YOK = "git-e-sir-yok:";
inline constexpr std::string_view E_UZAK_DEPO_YOK = "git-e-uzak-depo-yok:";
inline constexpr std::string_view E_AG = "git-e-ag:";

// Credential-store accounts of the projects: this prefix and the project name.
inline constexpr std::string_view HESAP_ONEKI = "git::";

}  // namespace tessaravondel_lib::git
