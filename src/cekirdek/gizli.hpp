#pragma once
// A secret (a password): its bytes are overwritten before their memory is given back, it cannot
// be copied by accident, and it has no text form, so it is never printed or logged. Only ac()
// shows it, at the one place it is handed on (the request to the sidecar, the credential store).
//
// Copies this type cannot reach stay as they are: the UI's strings and the JSON of a command's
// request (and of the request line to the sidecar) are the framework's and the JSON library's,
// and are freed without being wiped.
#include <sodium.h>

#include <string>
#include <string_view>
#include <utility>

namespace tessaravondel_lib {

class Gizli {
 public:
  Gizli() = default;
  // Implicit: a secret is made from the text it arrives as, which the caller gives up.
  Gizli(std::string s) noexcept : s_(std::move(s)) {}  // NOLINT(google-explicit-constructor)
  Gizli(const char* s) : s_(s) {}                      // NOLINT(google-explicit-constructor)
  Gizli(Gizli&& o) : s_(o.s_) { o.sil(); }
  Gizli& operator=(Gizli&& o) {
    if (this != &o) {
      sil();
      s_ = o.s_;
      o.sil();
    }
    return *this;
  }
  Gizli(const Gizli&) = delete;
  Gizli& operator=(const Gizli&) = delete;
  ~Gizli() { sil(); }

  // An explicit copy, for the one place that keeps a second owner (the session identities).
  Gizli kopya() const { return Gizli(std::string(s_)); }

  std::string_view ac() const noexcept { return s_; }
  bool bos() const noexcept { return s_.empty(); }
  bool operator==(std::string_view s) const noexcept { return s_ == s; }

  void sil() noexcept {
    // Moving or swapping a short string copies its bytes: only overwriting them in place clears
    // them, and the whole buffer is overwritten, not just what is in use.
    if (s_.capacity() > 0) sodium_memzero(s_.data(), s_.capacity());
    s_.clear();
  }

 private:
  std::string s_;
};

}  // namespace tessaravondel_lib
