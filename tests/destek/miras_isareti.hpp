#pragma once
// A file held open by the test process without close-on-exec, as the web engine and the libraries
// under the window hold some of theirs, and the shell text a child runs to count how many of its
// own descriptors lead to it: 0 when the program's child did not inherit it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tessaravondel_test {

class MirasIsareti {
 public:
  MirasIsareti() {
    yol_ = std::filesystem::temp_directory_path() / ("tsvdl-miras-" + std::to_string(::getpid()));
    std::ofstream(yol_) << "x";
    fd_ = ::open(yol_.c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
    if (fd_ < 0) std::abort();
  }
  ~MirasIsareti() {
    ::close(fd_);
    std::error_code e;
    std::filesystem::remove(yol_, e);
  }
  MirasIsareti(const MirasIsareti&) = delete;
  MirasIsareti& operator=(const MirasIsareti&) = delete;

  // What /proc shows for the test's own descriptor: the check below can see an inherited one.
  std::string kendi_gordugu() const {
    std::error_code e;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd_), e).string();
  }
  const std::filesystem::path& yol() const { return yol_; }

  // sh text that sets n to the number of the shell's descriptors leading to the file.
  std::string sayan_kabuk() const {
    return "n=0; for f in /proc/$$/fd/*; do [ \"$(readlink \"$f\")\" = '" + yol_.string() + "' ] && n=$((n+1)); done; ";
  }

 private:
  std::filesystem::path yol_;
  int fd_ = -1;
};

}  // namespace tessaravondel_test
