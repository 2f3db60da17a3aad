#include "git/hata.hpp"

#include <git2.h>

#include <array>
#include <initializer_list>

#include "git/metinler.hpp"

namespace tessaravondel_lib::git {

namespace {

constexpr std::array<std::string_view, 35> SINIFLAR = {
    "None",     "NoMemory",  "Os",         "Invalid",  "Reference", "Zlib",     "Repository",
    "Config",   "Regex",     "Odb",        "Index",    "Object",    "Net",      "Tag",
    "Tree",     "Indexer",   "Ssl",        "Submodule", "Thread",   "Stash",    "Checkout",
    "FetchHead", "Merge",    "Ssh",        "Filter",   "Revert",    "Callback", "CherryPick",
    "Describe", "Rebase",    "Filesystem", "Patch",    "Worktree",  "Sha1",     "Http"};

std::optional<std::string_view> kod_adi(int kod) {
  static constexpr std::array<std::string_view, 26> ADLAR = {
      "NotFound",   "Exists",       "Ambiguous",   "BufSize",      "User",     "BareRepo",   "UnbornBranch",
      "Unmerged",   "NotFastForward", "InvalidSpec", "Conflict",   "Locked",   "Modified",   "Auth",
      "Certificate", "Applied",     "Peel",        "Eof",          "Invalid",  "Uncommitted", "Directory",
      "MergeConflict", "GenericError", "GenericError", "GenericError", "GenericError"};
  if (kod <= -3 && kod >= -28) return ADLAR[static_cast<std::size_t>(-kod - 3)];
  switch (kod) {
    case -33: return "HashsumMismatch";
    case -34: return "IndexDirty";
    case -35: return "ApplyFail";
    case -36: return "Owner";
    case -37: return "Timeout";
    default: return std::nullopt;
  }
}

std::string kucult(std::string_view s) {
  std::string c(s);
  for (char& ch : c)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return c;
}

bool biri_var(std::string_view m, std::initializer_list<std::string_view> parcalar) {
  for (auto p : parcalar)
    if (m.find(p) != std::string_view::npos) return true;
  return false;
}

}  // namespace

GitHatasi son_git_hatasi(int kod) {
  GitHatasi h;
  h.kod = kod;
  if (const git_error* e = git_error_last(); e && e->message) {
    h.mesaj = e->message;
    h.sinif = e->klass;
  } else {
    h.mesaj = "libgit2 error " + std::to_string(kod);
  }
  return h;
}

std::string git_hatasi_gosterim(const GitHatasi& h) {
  std::string c = h.mesaj;
  if (h.sinif >= 1 && h.sinif <= 34) {
    c += "; class=";
    c += SINIFLAR[static_cast<std::size_t>(h.sinif)];
    c += " (" + std::to_string(h.sinif) + ")";
  }
  if (auto ad = kod_adi(h.kod)) {
    c += "; code=";
    c += *ad;
    c += " (" + std::to_string(h.kod) + ")";
  }
  return c;
}

std::optional<std::string_view> git_hata_kodu(const GitHatasi& h) {
  const std::string m = kucult(h.mesaj);
  switch (h.kod) {
    case GIT_EEXISTS:
      if (h.sinif == GIT_ERROR_REFERENCE) return E_DAL_VAR;
      break;
    case GIT_ENONFASTFORWARD: return E_PUSH_GERIDE;
    case GIT_EINVALIDSPEC:
      if (h.sinif == GIT_ERROR_REFERENCE) return E_DAL_ADI;
      break;
    case GIT_ECONFLICT: return E_CAKISMA;
    case GIT_ELOCKED: return E_KILITLI;
    case GIT_ECERTIFICATE: return E_HOST_ANAHTARI;
    default: break;
  }
  if (biri_var(m, {"hostkey preference", "requested method(s) are not currently supported",
                   "unable to exchange encryption keys"}))
    return E_SSH_ALGORITMA;
  if (biri_var(m, {"unable to open private key file"})) return E_ANAHTAR_YOK;
  if (h.kod == GIT_EAUTH ||
      biri_var(m, {"authentication replays", "failed to authenticate ssh session", "username/publickey combination invalid",
                   "unable to extract public key from private key", "authentication required",
                   "failed to acquire username/password", "status code: 401", "status code: 403"}))
    return E_KIMLIK;
  if (biri_var(m, {"invalid or unknown remote ssh hostkey", "hostkey mismatch", "certificate"})) return E_HOST_ANAHTARI;
  if (biri_var(m, {"could not find repository", "status code: 404", "repository not found",
                   "does not appear to be a git repository", "not a git repository", "failed to resolve path"}))
    return E_UZAK_DEPO_YOK;
  if ((h.sinif == GIT_ERROR_OS || h.sinif == GIT_ERROR_NET || h.sinif == GIT_ERROR_SSH || h.sinif == GIT_ERROR_HTTP) &&
      biri_var(m, {"failed to resolve address", "could not resolve host", "server name or address could not be resolved",
                   "failed to connect", "connection refused", "timed out", "network is unreachable",
                   "failed to send request", "failed to start ssh session", "connection reset"}))
    return E_AG;
  if (biri_var(m, {"conflict prevents checkout", "conflicts prevent checkout"})) return E_CAKISMA;
  if (biri_var(m, {"reference name"}) && biri_var(m, {"is not valid"})) return E_DAL_ADI;
  return std::nullopt;
}

std::string git_hatasi_metne(const GitHatasi& h) {
  if (h.mesaj.size() >= E_ONEKI.size() && h.mesaj.starts_with(E_ONEKI)) return h.mesaj;
  std::string c;
  if (auto k = git_hata_kodu(h)) c = *k;
  c += git_hatasi_gosterim(h);
  return c;
}

std::string push_red_siniflandir(std::string_view referans, std::string_view durum) {
  const std::string m = kucult(durum);
  std::string c(biri_var(m, {"non-fast-forward", "fetch first", "stale info"}) ? E_PUSH_GERIDE : E_PUSH_RED);
  c += referans;
  c += ": ";
  c += durum;
  return c;
}

}  // namespace tessaravondel_lib::git
