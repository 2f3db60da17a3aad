#pragma once
// The plug-in store's settings: its base address, the access value its requests carry and the
// minisign public key its files are signed with. Empty address: no store.
#include <string>

namespace tessaravondel_lib {

struct MagazaAyarlari {
  std::string sunucu;
  std::string erisim;
  std::string genel_anahtar;
};

// The build's settings, or all three from the environment variables of the same names when all
// three are set there.
MagazaAyarlari magaza_ayarlari();

}  // namespace tessaravondel_lib
