// The two sides of one working-tree path as the git tab compares them: HEAD's blob and what the
// working tree holds at that path, each read the way git reads it.
#include <fcntl.h>
#include <git2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "cekirdek/utf8.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/obje_dosyasi.hpp"

namespace tessaravondel_lib::git {

namespace {

// The working-tree side of a path as git sees it: a link is its target's text (never what it
// points at, which may lie outside the project), a file its bytes; nothing for a folder, a pipe
// or a device, and nothing when a folder on the way is a link, as git tracks no path beyond one.
std::optional<std::string> calisma_tarafi(const std::string& klasor, std::string_view goreli) {
  int fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t bas = 0;
  for (;;) {
    const auto son = goreli.find('/', bas);
    const std::string parca(goreli.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas));
    if (son == std::string_view::npos) {
      struct stat st {};
      std::optional<std::string> c;
      if (parca.empty() || ::fstatat(fd, parca.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // nothing there
      } else if (S_ISLNK(st.st_mode)) {
        std::string hedef(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
        const ssize_t n = ::readlinkat(fd, parca.c_str(), hedef.data(), hedef.size());
        if (n >= 0 && static_cast<std::size_t>(n) < hedef.size()) {
          hedef.resize(static_cast<std::size_t>(n));
          if (utf8_gecerli(hedef)) c = std::move(hedef);
        }
      } else if (S_ISREG(st.st_mode)) {
        const int dosya = ::openat(fd, parca.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (dosya >= 0) {
          std::string m;
          char tampon[65536];
          ssize_t n;
          while ((n = ::read(dosya, tampon, sizeof tampon)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) m.append(tampon, static_cast<std::size_t>(n));
          if (n == 0 && utf8_gecerli(m)) c = std::move(m);
          ::close(dosya);
        }
      }
      ::close(fd);
      return c;
    }
    // "a//b" and "a/./b" name the same file as git's "a/b"
    if (!parca.empty() && parca != ".") {
      const int alt = ::openat(fd, parca.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      ::close(fd);
      if (alt < 0) return std::nullopt;
      fd = alt;
    }
    bas = son + 1;
  }
}

}  // namespace

Sonuc<GitDiffSonucu> dosya_farki(const std::string& klasor, std::string_view yol) {
  std::string goreli;
  auto tam = calisma_yolu(klasor, yol, goreli);
  if (!tam) return hata(tam.error());
  auto d = calisma_deposu(klasor);
  if (!d) return hata(d.error());
  GitDiffSonucu c;
  git_object* o = nullptr;
  if (!goreli.empty() && git_revparse_single(&o, d->get(), "HEAD^{tree}") == 0) {
    NesneTutamaci agac(o);
    git_tree_entry* g = nullptr;
    if (git_tree_entry_bypath(&g, reinterpret_cast<git_tree*>(o), goreli.c_str()) == 0) {
      AgacGirdisiTutamaci girdi(g);
      git_blob* b = nullptr;
      if (git_tree_entry_type(g) == GIT_OBJECT_BLOB && git_blob_lookup(&b, d->get(), git_tree_entry_id(g)) == 0) {
        BlobTutamaci blob(b);
        c.eski = utf8_onarimli(std::string_view(static_cast<const char*>(git_blob_rawcontent(b)),
                                                static_cast<std::size_t>(git_blob_rawsize(b))));
      }
    }
  }
  if (!goreli.empty()) c.yeni = calisma_tarafi(klasor, goreli).value_or("");
  return c;
}

}  // namespace tessaravondel_lib::git
