#pragma once
#include <optional>
#include <string>

namespace tessaravondel_lib::cerceve {

// Holds for the end-to-end tests, off unless the test sets the variable: its value is a name and
// the path of a FIFO ("name:path"), and what the name matches waits until the test opens the
// FIFO for writing and writes a byte. A test can so keep a command's body, or the delivery of
// an asset, running for as long as it takes to observe what else goes on meanwhile.
struct DenemeBekletmesi {
  std::string ad, fifo;
};
std::optional<DenemeBekletmesi> deneme_bekletmesi(const char* ortam_degiskeni);
void deneme_fifosunu_bekle(const std::string& fifo);

}  // namespace tessaravondel_lib::cerceve
