#pragma once
// Folders and files below a folder of the user's, reached without following a link: an export
// writes into the output folder the user chose and deletes only below a run folder, and a link
// inside either (a folder of a run pointing elsewhere, planted or left by a copy) must not take a
// write or a delete outside. The chosen folder's own path is the user's and is taken as it is;
// every component below it is opened with O_NOFOLLOW from the descriptor of the one above.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::export_ {

// An open folder, closed when dropped.
class KlasorTutucu {
 public:
  KlasorTutucu() = default;
  explicit KlasorTutucu(int fd) : fd_(fd) {}
  KlasorTutucu(KlasorTutucu&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  KlasorTutucu& operator=(KlasorTutucu&& o) noexcept;
  KlasorTutucu(const KlasorTutucu&) = delete;
  KlasorTutucu& operator=(const KlasorTutucu&) = delete;
  ~KlasorTutucu();
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The folder `kok` (made with its parents when missing) and below it the folder `goreli`, each
// component opened without following a link and made when missing and `olustur` is set. A
// component that is a link, or not a folder, fails with the message "export.klasor-bag" naming
// the path; ".." and an absolute `goreli` fail the same way.
Sonuc<KlasorTutucu> bagsiz_klasor_ac(const std::filesystem::path& kok, const std::filesystem::path& goreli,
                                     bool olustur);

// What became of one path given to bagsiz_sil.
enum class SilmeSonucu {
  silindi,        // the file (or the link itself) was removed
  yok,            // nothing there
  bag_uzerinden,  // a folder on the way is a link (or not a folder): nothing was touched
  klasor,         // the path names a folder, which is never removed with what it holds
  gecersiz,       // empty, absolute, with "..", or ending with "/" or "/." (a folder's name)
};
// Removes the entry `goreli` ("/"-separated, relative) below the open folder `kok`: every folder
// on the way is opened without following links, and the last component is removed itself,
// a link as a link. A failure of the removal is the system's text.
Sonuc<SilmeSonucu> bagsiz_sil(int kok, std::string_view goreli);

// Is there something (of any kind, a link included) at `goreli` below `kok`, reached without
// following links on the way?
bool bagsiz_var_mi(int kok, std::string_view goreli);

// Opens the regular file `goreli` below `kok` for reading, without following a link on the way
// or at its end; the descriptor or the system's text.
Sonuc<int> bagsiz_oku_ac(int kok, std::string_view goreli);

// fopen(yol, "wb") that does not follow a link at the file itself: a link planted where the
// export writes a file would take the write elsewhere. errno is set when it fails.
std::FILE* yazmaya_ac(const std::filesystem::path& yol);

}  // namespace tessaravondel_lib::export_
