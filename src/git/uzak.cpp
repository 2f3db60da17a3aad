#include "git/uzak.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "git/calisma.hpp"
#include "git/metinler.hpp"
#include "oracle/baglantilar.hpp"

extern char** environ;

namespace tessaravondel_lib::git {

namespace {

using ReferansTutamaci = std::unique_ptr<git_reference, GitBirakici<git_reference, git_reference_free>>;
using CommitTutamaci = std::unique_ptr<git_commit, GitBirakici<git_commit, git_commit_free>>;
using NotluCommit = std::unique_ptr<git_annotated_commit, GitBirakici<git_annotated_commit, git_annotated_commit_free>>;
using YuruyucuTutamaci = std::unique_ptr<git_revwalk, GitBirakici<git_revwalk, git_revwalk_free>>;

template <class... F>
struct Secici : F... {
  using F::operator()...;
};

std::string gosterim(int k) { return git_hatasi_gosterim(son_git_hatasi(k)); }

// Texts joined by appending (the compiler's bounds check misreads chains of string additions).
std::string bitistir(std::initializer_list<std::string_view> parcalar) {
  std::string c;
  for (auto p : parcalar) c.append(p);
  return c;
}

// Every failure leaves through here, so no URL password reaches the page or the log.
auto red(std::string m) { return hata(url_sifresini_sil(m)); }

// The state of one remote operation's callbacks: the counted credential requests, the
// callback's own failure, and the first reference the remote refused.
struct GeriCagri {
  explicit GeriCagri(const UzakKimlik* k) : kimlik(k) {}
  const UzakKimlik* kimlik;
  std::uint32_t sayac = 0;
  std::optional<GitHatasi> hata;
  std::optional<std::string> red;
};

int geri_cagri_hatasi(GeriCagri& g, std::string mesaj) {
  git_error_set_str(GIT_ERROR_CALLBACK, mesaj.c_str());
  g.hata = GitHatasi{std::move(mesaj), GIT_ERROR_CALLBACK, GIT_EAUTH};
  return GIT_EAUTH;
}

const std::string* auth_kullanicisi(const GitAuthYontemi& a) {
  return std::visit(Secici{[](const SshAnahtarDosyasi& s) -> const std::string* { return &s.kullanici; },
                           [](const SshAgent& s) -> const std::string* { return &s.kullanici; },
                           [](const HttpsKullaniciSifre& s) -> const std::string* { return &s.kullanici; },
                           [](const CredentialHelper&) -> const std::string* { return nullptr; }},
                    a);
}

int kimlik_istegi(git_credential** cikti, const char* url, const char* url_kullanici, unsigned int izinli,
                  void* veri) {
  auto& g = *static_cast<GeriCagri*>(veri);
  const auto& auth = g.kimlik->auth;
  const std::string adres = url ? url : "";
  if (izinli == GIT_CREDENTIAL_USERNAME) {
    std::string ad;
    if (const auto* k = auth_kullanicisi(auth); k && !k->empty()) ad = *k;
    else if (url_kullanici) ad = url_kullanici;
    if (!ad.empty()) return git_credential_username_new(cikti, ad.c_str());
  }
  // A second request means the server refused what the first one answered: asking again with
  // the same secret would only repeat the refusal.
  if (++g.sayac > 1)
    return geri_cagri_hatasi(g, bitistir({E_KIMLIK, "the server rejected the credentials for ", adres}));

  std::optional<Gizli> sir;
  const bool sirli = std::holds_alternative<SshAnahtarDosyasi>(auth) || std::holds_alternative<HttpsKullaniciSifre>(auth);
  if (sirli && g.kimlik->sir) sir = g.kimlik->sir(bitistir({HESAP_ONEKI, g.kimlik->proje_ad}));
  if (auto d = git_sir_denetle(auth, sir); !d) return geri_cagri_hatasi(g, d.error());

  auto kimlik = git_kimlik_bilgisi_kur(auth, sir, adres, url_kullanici);
  if (!kimlik) return geri_cagri_hatasi(g, kimlik.error());
  *cikti = *kimlik;
  return 0;
}

int push_ref_durumu(const char* referans, const char* durum, void* veri) {
  auto& g = *static_cast<GeriCagri*>(veri);
  if (durum && !g.red) g.red = push_red_siniflandir(referans ? referans : "", durum);
  return 0;
}

git_remote_callbacks geri_cagrilar(GeriCagri& g) {
  git_remote_callbacks c;
  git_remote_init_callbacks(&c, GIT_REMOTE_CALLBACKS_VERSION);
  c.credentials = kimlik_istegi;
  c.payload = &g;
  return c;
}

// The coded text of a failed connect, fetch or push: the callback's own failure when it ended the
// operation, libgit2's otherwise.
std::string uzak_hatasi(const GeriCagri& g, int k) {
  GitHatasi h = son_git_hatasi(k);
  if (g.hata) h = *g.hata;
  return git_hatasi_metne(h);
}

struct HazirDepo {
  DepoTutamaci depo;
  UzakTutamaci origin;
  std::string head;  // the full name HEAD resolved to
};

// The steps push and pull share: open, origin at the project's URL, HEAD resolved.
std::expected<HazirDepo, std::string> origin_ve_head(const std::string& klasor, std::string_view remote_url) {
  auto d = depo_ac_duz(klasor);
  if (!d) return std::unexpected(git_hatasi_gosterim(d.error()));
  auto o = origin_hazirla(d->get(), remote_url);
  if (!o) return std::unexpected(o.error());
  git_reference* h = nullptr;
  if (int k = git_repository_head(&h, d->get()); k < 0) return std::unexpected(gosterim(k));
  ReferansTutamaci head(h);
  const char* ad = git_reference_name(head.get());
  if (!ad || !utf8_gecerli(ad)) return std::unexpected(std::string(HEAD_ADSIZ));
  return HazirDepo{std::move(*d), std::move(*o), ad};
}

std::string kisa_dal(std::string_view tam) {
  constexpr std::string_view ON = "refs/heads/";
  if (tam.size() > ON.size() && tam.starts_with(ON)) return std::string(tam.substr(ON.size()));
  return std::string(tam);
}

Sonuc<void> dal_fetch(git_remote* origin, const std::string& dal, const UzakKimlik& kimlik) {
  GeriCagri g{&kimlik};
  git_fetch_options fo;
  git_fetch_options_init(&fo, GIT_FETCH_OPTIONS_VERSION);
  fo.callbacks = geri_cagrilar(g);
  std::string spec = dal;
  char* s = spec.data();
  git_strarray dizi{&s, 1};
  if (int k = git_remote_fetch(origin, &dizi, &fo, nullptr); k < 0) return hata(uzak_hatasi(g, k));
  return {};
}

}  // namespace

SirOkuyucu sir_okuyucu(const baglantilar::BaglantiDeposu& depo) {
  return [depo](std::string_view hesap) -> std::optional<Gizli> {
    auto s = baglantilar::sifre_oku(depo, hesap);
    if (!s) return std::nullopt;
    return std::move(*s);
  };
}

Sonuc<void> git_sir_denetle(const GitAuthYontemi& auth, const std::optional<Gizli>& sir) {
  if (const auto* h = std::get_if<HttpsKullaniciSifre>(&auth)) {
    if (!sir || sir->bos())
      return hata(bitistir({E_SIR_YOK, "no password/token stored for user '", h->kullanici, "'"}));
  }
  if (const auto* s = std::get_if<SshAnahtarDosyasi>(&auth)) {
    // A NUL would cut the path the library opens short of the one checked here.
    const auto nul = [](std::string_view y) { return y.find('\0') != std::string_view::npos; };
    struct stat st {};
    if (nul(s->ozel_anahtar_yolu) || (s->genel_anahtar_yolu && nul(*s->genel_anahtar_yolu)) ||
        ::stat(s->ozel_anahtar_yolu.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return hata(bitistir({E_ANAHTAR_YOK, satir_ici_ad(s->ozel_anahtar_yolu)}));
  }
  return {};
}

namespace {
// libgit2 refuses a key credential whose user differs from the one it was given for the
// user-name request, and that request is answered with the URL's user when the project names
// nobody: the key then goes out under that same name.
std::string ssh_kullanicisi(const std::string& kullanici, const char* url_kullanici) {
  if (!kullanici.empty() || !url_kullanici) return kullanici;
  return url_kullanici;
}
}  // namespace

Sonuc<git_credential*> git_kimlik_bilgisi_kur(const GitAuthYontemi& auth, const std::optional<Gizli>& sir,
                                             std::string_view url, const char* url_kullanici) {
  git_credential* c = nullptr;
  const std::string adres(url);
  const int k = std::visit(
      Secici{
          [&](const SshAnahtarDosyasi& s) {
            const std::string kullanici = ssh_kullanicisi(s.kullanici, url_kullanici);
            const char* genel = s.genel_anahtar_yolu && !s.genel_anahtar_yolu->empty() ? s.genel_anahtar_yolu->c_str()
                                                                                      : nullptr;
            // The secret's own buffer ends in a zero byte: no unwiped copy is made for libgit2.
            return git_credential_ssh_key_new(&c, kullanici.c_str(), genel, s.ozel_anahtar_yolu.c_str(),
                                              sir ? sir->ac().data() : nullptr);
          },
          [&](const SshAgent& s) {
            return git_credential_ssh_key_from_agent(&c, ssh_kullanicisi(s.kullanici, url_kullanici).c_str());
          },
          [&](const HttpsKullaniciSifre& s) {
            if (acik_http_uzak_mi(adres)) return 1;
            return git_credential_userpass_plaintext_new(&c, s.kullanici.c_str(), sir ? sir->ac().data() : "");
          },
          [&](const CredentialHelper&) {
            if (acik_http_uzak_mi(adres)) return 1;
            auto h = helper_kimligi_al(adres, url_kullanici);
            if (!h) return 2;
            return git_credential_userpass_plaintext_new(&c, h->kullanici.c_str(), h->sifre.ac().data());
          }},
      auth);
  if (k == 1) return hata(bitistir({HTTP_SIFRE_YASAK, adres}));
  if (k == 2) return hata(std::string(HELPER_BOS));
  if (k < 0) return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  return c;
}

std::optional<HelperKimligi> helper_kimligi_al(std::string_view url, const char* url_kullanici,
                                              std::chrono::milliseconds sure) {
  const auto sema = url.find("://");
  if (sema == std::string_view::npos) return std::nullopt;
  std::string girdi = "protocol=" + std::string(url.substr(0, sema)) + "\n";
  auto kalan = url.substr(sema + 3);
  auto yetki = kalan.substr(0, kalan.find('/'));
  std::string_view yol = yetki.size() < kalan.size() ? kalan.substr(yetki.size() + 1) : std::string_view{};
  if (auto et = yetki.rfind('@'); et != std::string_view::npos) yetki = yetki.substr(et + 1);
  // A line break inside a value would let the URL add lines of its own to the request, and git
  // refuses a value with a zero byte.
  auto satirsiz = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; };
  if (!satirsiz(url.substr(0, sema)) || !satirsiz(yetki) || !satirsiz(yol)) return std::nullopt;
  girdi += "host=" + std::string(yetki) + "\n";
  if (!yol.empty()) girdi += "path=" + std::string(yol) + "\n";
  if (url_kullanici && *url_kullanici && satirsiz(url_kullanici)) girdi += "username=" + std::string(url_kullanici) + "\n";
  girdi += "\n";

  int giris[2], cikis[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, giris) != 0) return std::nullopt;
  if (::pipe2(cikis, O_CLOEXEC) != 0) {
    ::close(giris[0]);
    ::close(giris[1]);
    return std::nullopt;
  }
  const int bos = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawn_file_actions_adddup2(&eylem, giris[1], 0);
  posix_spawn_file_actions_adddup2(&eylem, cikis[1], 1);
  if (bos >= 0) posix_spawn_file_actions_adddup2(&eylem, bos, 2);
  // nothing else of the program's: not everything under the window opens close-on-exec
  posix_spawn_file_actions_addclosefrom_np(&eylem, 3);
  // The helpers' own environment, without a terminal prompt or an askpass program to wait on.
  std::vector<std::string> ortam;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("GIT_TERMINAL_PROMPT=") || v.starts_with("GIT_ASKPASS=") || v.starts_with("SSH_ASKPASS="))
      continue;
    ortam.emplace_back(v);
  }
  ortam.emplace_back("GIT_TERMINAL_PROMPT=0");
  ortam.emplace_back("GIT_ASKPASS=");
  std::vector<char*> envp;
  for (auto& s : ortam) envp.push_back(s.data());
  envp.push_back(nullptr);
  char a0[] = "git", a1[] = "credential", a2[] = "fill";
  char* argv[] = {a0, a1, a2, nullptr};
  // A group of its own, so that a helper that never answers goes with git when the wait ends.
  posix_spawnattr_t nitelik;
  posix_spawnattr_init(&nitelik);
  posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&nitelik, 0);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "git", &eylem, &nitelik, argv, envp.data());
  posix_spawn_file_actions_destroy(&eylem);
  posix_spawnattr_destroy(&nitelik);
  ::close(giris[1]);
  ::close(cikis[1]);
  if (bos >= 0) ::close(bos);
  if (r != 0) {
    ::close(giris[0]);
    ::close(cikis[0]);
    return std::nullopt;
  }
  (void)::send(giris[0], girdi.data(), girdi.size(), MSG_NOSIGNAL);
  ::shutdown(giris[0], SHUT_WR);
  std::string cikti;
  char tampon[1024];
  bool zaman_asimi = false;
  // An answer is a few short lines. One past the bound is refused whole rather than cut: a
  // password cut at the bound would be taken for the helper's answer.
  bool cok_uzun = false;
  const auto son = std::chrono::steady_clock::now() + sure;
  for (;;) {
    const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    if (kalan.count() <= 0) {
      zaman_asimi = true;
      break;
    }
    pollfd pf{cikis[0], POLLIN, 0};
    const int hazir = ::poll(&pf, 1, static_cast<int>(std::min<std::int64_t>(kalan.count(), 60'000)));
    if (hazir < 0 && errno == EINTR) continue;
    if (hazir <= 0) continue;
    const ssize_t n = ::read(cikis[0], tampon, sizeof tampon);
    if (n > 0) {
      cikti.append(tampon, static_cast<std::size_t>(n));
      if (cikti.size() > HELPER_CEVABI_EN_COK) {
        cok_uzun = true;
        break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::close(cikis[0]);
  ::close(giris[0]);
  if (zaman_asimi || cok_uzun) ::kill(-pid, SIGKILL);
  int durum = 0;
  while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
  }
  Gizli kopya(std::move(cikti));
  if (zaman_asimi || cok_uzun || !WIFEXITED(durum) || WEXITSTATUS(durum) != 0) return std::nullopt;
  std::optional<std::string> kullanici;
  std::optional<Gizli> sifre;
  std::string_view m = kopya.ac();
  while (!m.empty()) {
    const auto n = m.find('\n');
    const auto satir = m.substr(0, n);
    if (satir.starts_with("username=")) kullanici = std::string(satir.substr(9));
    if (satir.starts_with("password=")) sifre = Gizli(std::string(satir.substr(9)));
    if (n == std::string_view::npos) break;
    m.remove_prefix(n + 1);
  }
  if (!kullanici || !sifre) return std::nullopt;
  return HelperKimligi{std::move(*kullanici), std::move(*sifre)};
}

std::expected<UzakTutamaci, std::string> origin_hazirla(git_repository* depo, std::string_view remote_url) {
  const std::string url = uzak_url_duzelt(remote_url);
  git_remote* u = nullptr;
  if (git_remote_lookup(&u, depo, "origin") < 0) {
    if (int k = git_remote_create(&u, depo, "origin", url.c_str()); k < 0) return std::unexpected(gosterim(k));
    git_remote_free(u);
  } else {
    UzakTutamaci eski(u);
    const char* simdi = git_remote_url(u);
    if (!simdi || url != simdi) {
      if (int k = git_remote_set_url(depo, "origin", url.c_str()); k < 0) return std::unexpected(gosterim(k));
    }
  }
  u = nullptr;
  if (int k = git_remote_lookup(&u, depo, "origin"); k < 0) return std::unexpected(gosterim(k));
  return UzakTutamaci(u);
}

Sonuc<void> dali_push_et(const std::string& klasor, std::string_view remote_url, const UzakKimlik& kimlik) {
  auto h = origin_ve_head(klasor, remote_url);
  if (!h) return red(h.error());
  GeriCagri g{&kimlik};
  git_push_options po;
  git_push_options_init(&po, GIT_PUSH_OPTIONS_VERSION);
  po.callbacks = geri_cagrilar(g);
  po.callbacks.push_update_reference = push_ref_durumu;
  std::string spec = h->head + ":" + h->head;
  char* s = spec.data();
  git_strarray dizi{&s, 1};
  if (int k = git_remote_push(h->origin.get(), &dizi, &po); k < 0) return red(uzak_hatasi(g, k));
  if (g.red) return red(*g.red);
  return {};
}

Sonuc<GitPullSonucu> hizli_ileri_pull(const std::string& klasor, std::string_view remote_url,
                                      const UzakKimlik& kimlik) {
  auto h = origin_ve_head(klasor, remote_url);
  if (!h) return red(h.error());
  git_repository* depo = h->depo.get();
  const std::string dal = kisa_dal(h->head);
  if (auto f = dal_fetch(h->origin.get(), dal, kimlik); !f) return red(f.error());

  git_reference* r = nullptr;
  if (git_reference_lookup(&r, depo, ("refs/remotes/origin/" + dal).c_str()) < 0)
    return red("remote'ta '" + dal + "' dalı bulunamadı — henüz push edilmemiş olabilir");
  ReferansTutamaci uzak(r);
  const git_oid* hedef = git_reference_target(uzak.get());
  if (!hedef) return hata(std::string(UZAK_DAL_HEDEFSIZ));
  git_annotated_commit* ac = nullptr;
  if (int k = git_annotated_commit_lookup(&ac, depo, hedef); k < 0) return red(gosterim(k));
  NotluCommit notlu(ac);
  git_merge_analysis_t analiz{};
  git_merge_preference_t tercih{};
  const git_annotated_commit* basliklar[] = {notlu.get()};
  if (int k = git_merge_analysis(&analiz, &tercih, depo, basliklar, 1); k < 0) return red(gosterim(k));
  if (analiz & GIT_MERGE_ANALYSIS_UP_TO_DATE) return GitPullSonucu{false, std::string(ZATEN_GUNCEL)};
  if (!(analiz & GIT_MERGE_ANALYSIS_FASTFORWARD)) return hata(std::string(AYRISTI));

  git_reference* y = nullptr;
  if (int k = git_reference_lookup(&y, depo, h->head.c_str()); k < 0) return red(gosterim(k));
  ReferansTutamaci yerel(y);
  git_object* o = nullptr;
  if (int k = git_object_lookup(&o, depo, hedef, GIT_OBJECT_COMMIT); k < 0) return red(gosterim(k));
  NesneTutamaci commit(o);
  git_checkout_options co;
  git_checkout_options_init(&co, GIT_CHECKOUT_OPTIONS_VERSION);
  co.checkout_strategy = GIT_CHECKOUT_SAFE;
  if (int k = git_checkout_tree(depo, commit.get(), &co); k < 0) return red(git_hatasi_metne(son_git_hatasi(k)));
  git_reference* yeni = nullptr;
  if (int k = git_reference_set_target(&yeni, yerel.get(), hedef, std::string(PULL_REFLOG).c_str()); k < 0)
    return red(gosterim(k));
  git_reference_free(yeni);
  if (int k = git_repository_set_head(depo, h->head.c_str()); k < 0) return red(gosterim(k));
  return GitPullSonucu{true, std::string(FF_TAMAM)};
}

Sonuc<void> baglanti_dene(std::string_view remote_url, const UzakKimlik& kimlik) {
  libgit2_baslat();
  const std::string url = uzak_url_duzelt(remote_url);
  git_remote* u = nullptr;
  if (int k = git_remote_create_detached(&u, url.c_str()); k < 0) return red(git_hatasi_metne(son_git_hatasi(k)));
  UzakTutamaci uzak(u);
  GeriCagri g{&kimlik};
  auto cb = geri_cagrilar(g);
  const int k = git_remote_connect(u, GIT_DIRECTION_FETCH, &cb, nullptr, nullptr);
  if (k < 0) return red(uzak_hatasi(g, k));
  const bool bagli = git_remote_connected(u);
  git_remote_disconnect(u);
  if (!bagli) return hata(bitistir({E_AG, BAGLANTI_KAPALI}));
  return {};
}

Sonuc<void> origin_getir(const std::string& klasor, std::string_view remote_url, const UzakKimlik& kimlik) {
  auto d = depo_ac_duz(klasor);
  if (!d) return red(git_hatasi_gosterim(d.error()));
  auto o = origin_hazirla(d->get(), remote_url);
  if (!o) return red(o.error());
  GeriCagri g{&kimlik};
  git_fetch_options fo;
  git_fetch_options_init(&fo, GIT_FETCH_OPTIONS_VERSION);
  fo.callbacks = geri_cagrilar(g);
  git_strarray bos{nullptr, 0};
  if (int k = git_remote_fetch(o->get(), &bos, &fo, nullptr); k < 0) return red(uzak_hatasi(g, k));
  return {};
}

GitDurumOzeti durum_ozeti_hesapla(const GitProje& proje, const SirOkuyucu& sir) {
  GitDurumOzeti oz;
  if (auto l = calisma_agaci_durumu(proje.klasor_yolu)) oz.degisen_sayisi = l->size();
  if (!proje.remote_url) return oz;
  auto dur = [&](std::string m) {
    oz.fetch_hata = url_sifresini_sil(m);
    return oz;
  };
  auto d = depo_ac_duz(proje.klasor_yolu);
  if (!d) return dur(git_hatasi_gosterim(d.error()));
  git_repository* depo = d->get();
  {
    git_reference* h = nullptr;
    const int k = git_repository_head(&h, depo);
    if (k == GIT_EUNBORNBRANCH) {
      std::string dal;
      git_reference* s = nullptr;
      if (git_reference_lookup(&s, depo, "HEAD") == 0) {
        ReferansTutamaci sembol(s);
        if (const char* hedef = git_reference_symbolic_target(s)) {
          std::string_view v(hedef);
          while (v.starts_with("refs/heads/")) v.remove_prefix(11);
          dal = v;
        }
      }
      return dur(bitistir({DAL_BOS, dal}));
    }
    if (k == 0) git_reference_free(h);
  }
  auto o = origin_hazirla(depo, *proje.remote_url);
  if (!o) return dur(o.error());
  std::string dal;
  {
    git_reference* h = nullptr;
    if (int k = git_repository_head(&h, depo); k < 0) return dur(gosterim(k));
    ReferansTutamaci head(h);
    const char* ad = git_reference_name(head.get());
    if (!ad || !utf8_gecerli(ad)) return dur(std::string(HEAD_ADSIZ));
    dal = kisa_dal(ad);
  }
  UzakKimlik kimlik{proje.auth, proje.ad, sir};
  if (auto f = dal_fetch(o->get(), dal, kimlik); !f) return dur(f.error());
  git_reference* h = nullptr;
  if (int k = git_repository_head(&h, depo); k < 0) return dur(gosterim(k));
  ReferansTutamaci head(h);
  const git_oid* yerel = git_reference_target(head.get());
  if (!yerel) return dur(std::string(HEAD_HEDEFSIZ));
  std::optional<git_oid> uzak;
  {
    git_object* ob = nullptr;
    if (git_revparse_single(&ob, depo, ("refs/remotes/origin/" + dal).c_str()) == 0) {
      NesneTutamaci nesne(ob);
      git_object* c = nullptr;
      if (git_object_peel(&c, ob, GIT_OBJECT_COMMIT) == 0) {
        uzak = *git_object_id(c);
        git_object_free(c);
      }
    }
  }
  if (uzak) {
    std::size_t ileri = 0, geri = 0;
    if (int k = git_graph_ahead_behind(&ileri, &geri, depo, yerel, &*uzak); k < 0) return dur(gosterim(k));
    oz.ileride = static_cast<std::uint32_t>(ileri);
    oz.geride = static_cast<std::uint32_t>(geri);
    return oz;
  }
  git_revwalk* w = nullptr;
  if (int k = git_revwalk_new(&w, depo); k < 0) return dur(gosterim(k));
  YuruyucuTutamaci yuruyucu(w);
  if (int k = git_revwalk_push(w, yerel); k < 0) return dur(gosterim(k));
  std::uint64_t sayi = 0;
  git_oid id;
  while (git_revwalk_next(&id, w) == 0) ++sayi;
  oz.ileride = static_cast<std::uint32_t>(sayi);
  oz.geride = 0;
  return oz;
}

Sonuc<void> yeni_dal_ac(const std::string& klasor, std::string_view ad) {
  {
    auto d = depo_ac_duz(klasor);
    if (!d) return hata(git_hatasi_gosterim(d.error()));
    git_reference* h = nullptr;
    if (git_repository_head(&h, d->get()) < 0) return hata(std::string(COMMIT_YOK));
    ReferansTutamaci head(h);
    git_object* c = nullptr;
    if (int k = git_reference_peel(&c, head.get(), GIT_OBJECT_COMMIT); k < 0) return hata(gosterim(k));
    NesneTutamaci commit(c);
    git_reference* yeni = nullptr;
    const std::string isim(ad);
    if (int k = git_branch_create(&yeni, d->get(), isim.c_str(), reinterpret_cast<git_commit*>(c), 0); k < 0)
      return hata(git_hatasi_metne(son_git_hatasi(k)));
    git_reference_free(yeni);
  }
  return dala_gec(klasor, ad);
}

namespace {
// Safe checkout of a commit, then HEAD to the branch.
Sonuc<void> gec(git_repository* depo, git_object* commit, const std::string& referans) {
  git_checkout_options co;
  git_checkout_options_init(&co, GIT_CHECKOUT_OPTIONS_VERSION);
  co.checkout_strategy = GIT_CHECKOUT_SAFE;
  if (int k = git_checkout_tree(depo, commit, &co); k < 0) return hata(git_hatasi_metne(son_git_hatasi(k)));
  if (int k = git_repository_set_head(depo, referans.c_str()); k < 0) return hata(gosterim(k));
  return {};
}
}  // namespace

Sonuc<void> dala_gec(const std::string& klasor, std::string_view ad) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  const std::string referans = "refs/heads/" + std::string(ad);
  git_reference* r = nullptr;
  if (git_reference_lookup(&r, d->get(), referans.c_str()) < 0) return hata(bitistir({DAL_BULUNAMADI, ad}));
  ReferansTutamaci dal(r);
  git_object* c = nullptr;
  if (int k = git_reference_peel(&c, dal.get(), GIT_OBJECT_COMMIT); k < 0) return hata(gosterim(k));
  NesneTutamaci commit(c);
  return gec(d->get(), commit.get(), referans);
}

Sonuc<void> uzak_dali_yerele_al(const std::string& klasor, std::string_view ad) {
  const std::string isim(ad);
  {
    auto d = depo_ac_duz(klasor);
    if (!d) return hata(git_hatasi_gosterim(d.error()));
    git_reference* r = nullptr;
    if (git_reference_lookup(&r, d->get(), ("refs/remotes/origin/" + isim).c_str()) < 0)
      return hata(bitistir({UZAK_DAL_BULUNAMADI, isim}));
    ReferansTutamaci uzak(r);
    git_object* c = nullptr;
    if (int k = git_reference_peel(&c, uzak.get(), GIT_OBJECT_COMMIT); k < 0) return hata(gosterim(k));
    NesneTutamaci commit(c);
    git_reference* y = nullptr;
    if (git_branch_lookup(&y, d->get(), isim.c_str(), GIT_BRANCH_LOCAL) < 0) {
      if (int k = git_branch_create(&y, d->get(), isim.c_str(), reinterpret_cast<git_commit*>(c), 0); k < 0)
        return hata(git_hatasi_metne(son_git_hatasi(k)));
      ReferansTutamaci yeni(y);
      if (int k = git_branch_set_upstream(yeni.get(), ("origin/" + isim).c_str()); k < 0) return hata(gosterim(k));
      return gec(d->get(), commit.get(), "refs/heads/" + isim);
    }
    git_reference_free(y);
  }
  // A local branch of that name came into being since the list was read: checking out the
  // remote's tree under it would leave the remote state as uncommitted changes on it, so the
  // switch goes to the local branch's own commit.
  return dala_gec(klasor, ad);
}

}  // namespace tessaravondel_lib::git
