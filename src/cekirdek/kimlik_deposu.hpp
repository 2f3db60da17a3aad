#pragma once
// The desktop's credential store: secrets kept by the Secret Service (GNOME Keyring, KWallet)
// under one service name, one entry per account. Connection passwords use the connection name as
// the account, git credentials accounts that begin with "git::". There is deliberately no
// fallback: when no keyring answers, every call fails and nothing is written anywhere else.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

class KimlikDeposu {
 public:
  virtual ~KimlikDeposu() = default;
  // The secret of the account; none when the store has no such entry. An error means the store
  // itself could not be asked.
  virtual Sonuc<std::optional<std::string>> oku(std::string_view hesap) = 0;
  // Stores or replaces the secret.
  virtual Sonuc<void> yaz(std::string_view hesap, std::string_view sir) = 0;
  // Removes the entry; a missing entry is no error.
  virtual Sonuc<void> sil(std::string_view hesap) = 0;
};

// The Secret Service through libsecret, entries under `servis` (the application identifier in
// the program; tests use a name of their own so that parallel runs never share entries).
std::shared_ptr<KimlikDeposu> gizli_servis_deposu(std::string servis);

// The accounts that have an entry under `servis`, sorted: what a check for entries no connection
// names needs.
Sonuc<std::vector<std::string>> gizli_servis_hesaplari(std::string servis);

}  // namespace tessaravondel_lib
