/*
 * Holds plain value types, each paired with a kayit_tanimi overload that ties stored field names
 * to members. The overload is picked by a std::type_identity tag, so a description can be had
 * without an object of the type. A GitProje contains its tracked objects and one authentication
 * alternative by value, so a whole project is copied and compared as one. Some defaults stand
 * twice, as member initialisers for objects built in code and in the description for records read
 * without the field; the two must agree.
 */
#pragma once
// The records of the git projects, described once for the file, the command arguments and the
// replies: the project, its tracked objects, its authentication method and the small replies of
// the git commands.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "cekirdek/kayit.hpp"

namespace tessaravondel_lib::git {

// owner, tip and ad together name the object. Equality covers the digests and etkin as well, so
// two entries for the same object differ as soon as one digest does; use the three names to look
// an entry up.
struct GitTrackedObject {
  std::string owner;
  std::string tip;
  std::string ad;
  std::string repo_yolu;
  std::optional<std::string> son_bilinen_db_hash;
  std::optional<std::string> son_bilinen_git_hash;
  std::optional<std::string> last_ddl_time;
  std::optional<std::string> bekleyen_db_hash;
  std::optional<std::string> head_hash_farkli;
  bool etkin = true;
  bool operator==(const GitTrackedObject&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<GitTrackedObject>) {
  using T = GitTrackedObject;
  // The two digests marked yoksa_yazilmaz are left out of the text while they are none. An entry
  // read without etkin counts as enabled.
  return kayit<T>("GitTrackedObject",
                  alan("owner", &T::owner),
                  alan("tip", &T::tip),
                  alan("ad", &T::ad),
                  alan("repo_yolu", &T::repo_yolu),
                  alan("son_bilinen_db_hash", &T::son_bilinen_db_hash),
                  alan("son_bilinen_git_hash", &T::son_bilinen_git_hash),
                  alan("last_ddl_time", &T::last_ddl_time),
                  alan("bekleyen_db_hash", &T::bekleyen_db_hash).yoksa_yazilmaz(),
                  alan("head_hash_farkli", &T::head_hash_farkli).yoksa_yazilmaz(),
                  alan("etkin", &T::etkin).varsayilan([] { return true; }));
}

// Keeps the paths of the key files, not their contents; the public key's path may be none.
struct SshAnahtarDosyasi {
  std::string kullanici;
  std::string ozel_anahtar_yolu;
  std::optional<std::string> genel_anahtar_yolu;
  bool operator==(const SshAnahtarDosyasi&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<SshAnahtarDosyasi>) {
  using T = SshAnahtarDosyasi;
  return kayit<T>("SshAnahtarDosyasi", alan("kullanici", &T::kullanici),
                  alan("ozel_anahtar_yolu", &T::ozel_anahtar_yolu),
                  alan("genel_anahtar_yolu", &T::genel_anahtar_yolu));
}
struct SshAgent {
  std::string kullanici;
  bool operator==(const SshAgent&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<SshAgent>) {
  return kayit<SshAgent>("SshAgent", alan("kullanici", &SshAgent::kullanici));
}
struct HttpsKullaniciSifre {
  std::string kullanici;
  bool operator==(const HttpsKullaniciSifre&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<HttpsKullaniciSifre>) {
  return kayit<HttpsKullaniciSifre>("HttpsKullaniciSifre", alan("kullanici", &HttpsKullaniciSifre::kullanici));
}
// Has no fields, so its tag alone identifies it and two values are always equal. The operator is
// still needed for comparing the variant, and through it GitProje.
struct CredentialHelper {
  bool operator==(const CredentialHelper&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<CredentialHelper>) { return kayit<CredentialHelper>("CredentialHelper"); }

// No secret is part of it: passwords, tokens and passphrases live in the credential store.
using GitAuthYontemi = std::variant<SshAnahtarDosyasi, SshAgent, HttpsKullaniciSifre, CredentialHelper>;
// The tags follow the order of the variant's alternatives, so adding or moving an alternative
// means changing both lists alike. An SshAgent is stored with "ssh_agent" under "yontem", next to
// its own kullanici field.
constexpr auto kayit_tanimi(std::type_identity<GitAuthYontemi>) {
  return etiketli<GitAuthYontemi>("GitAuthYontemi", "yontem", "internally tagged enum GitAuthYontemi",
                                  "ssh_anahtar_dosyasi", "ssh_agent", "https_kullanici_sifre", "credential_helper");
}

// A project stored without surum reads as 1, which keeps it apart from one marked with this
// number. A GitProje built in code also starts at 1, so it becomes current only by assignment.
inline constexpr std::uint32_t PROJE_SURUMU = 2;

struct GitProje {
  std::string ad;
  std::string baglanti;
  std::string klasor_yolu;
  std::optional<std::string> remote_url;
  std::vector<std::string> owner_listesi;
  GitAuthYontemi auth = CredentialHelper{};
  std::vector<GitTrackedObject> tracked_objects;
  bool otomatik_senkron = true;
  bool bildirim = true;
  bool otomatik_stage = false;
  bool otomatik_commit = false;
  bool otomatik_push = false;
  std::optional<std::uint32_t> ddl_poll_araligi_dk;
  std::uint32_t surum = 1;
  std::optional<std::string> son_bilinen_head_oid;
  bool operator==(const GitProje&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<GitProje>) {
  using P = GitProje;
  // otomatik_senkron and bildirim pass a function because their default is true; the bare
  // varsayilan() suits the fields that start empty or false. Changing a default here means
  // changing the member initialiser too.
  return kayit<P>("GitProje",
                  alan("ad", &P::ad),
                  alan("baglanti", &P::baglanti),
                  alan("klasor_yolu", &P::klasor_yolu),
                  alan("remote_url", &P::remote_url),
                  alan("owner_listesi", &P::owner_listesi),
                  alan("auth", &P::auth).varsayilan([] { return GitAuthYontemi{CredentialHelper{}}; }),
                  alan("tracked_objects", &P::tracked_objects).varsayilan(),
                  alan("otomatik_senkron", &P::otomatik_senkron).varsayilan([] { return true; }),
                  alan("bildirim", &P::bildirim).varsayilan([] { return true; }),
                  alan("otomatik_stage", &P::otomatik_stage).varsayilan(),
                  alan("otomatik_commit", &P::otomatik_commit).varsayilan(),
                  alan("otomatik_push", &P::otomatik_push).varsayilan(),
                  alan("ddl_poll_araligi_dk", &P::ddl_poll_araligi_dk),
                  alan("surum", &P::surum).varsayilan([] { return std::uint32_t{1}; }),
                  alan("son_bilinen_head_oid", &P::son_bilinen_head_oid));
}

// Reply of git_form_denetle.
struct GitFormDenetimi {
  // Three states: none is kept apart from false, so a reply can leave the question unanswered.
  std::optional<bool> anahtar_var;
  bool sir_var = false;
};
constexpr auto kayit_tanimi(std::type_identity<GitFormDenetimi>) {
  using F = GitFormDenetimi;
  return kayit<F>("GitFormDenetimi", alan("anahtar_var", &F::anahtar_var), alan("sir_var", &F::sir_var));
}

// Compact "[…]" of a list, into a buffer that starts at 128 bytes as every reply's does.
template <class T>
std::string liste_metni(std::span<const T> liste) {
  std::string c;
  c.reserve(128);
  c += '[';
  for (std::size_t i = 0; i < liste.size(); ++i) {
    // The comma goes before every element but the first, so an empty list gives "[]" and 1, 2, 3
    // give "[1,2,3]".
    if (i) c += ',';
    json_yaz(c, liste[i]);
  }
  c += ']';
  return c;
}

}  // namespace tessaravondel_lib::git
