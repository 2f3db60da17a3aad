#pragma once
// The command palette's state: per connection, what the palette keeps between searches.
#include <map>
#include <memory>
#include <string>

#include "katalog/kilit.hpp"

namespace tessaravondel_lib {

struct PaletGirdisi;  // defined by the palette module

struct Palet {
  ZehirliKilit kilit;
  // Keyed like Indeks: the connection name trimmed of surrounding white space.
  std::map<std::string, std::shared_ptr<PaletGirdisi>> girdiler;
};

}  // namespace tessaravondel_lib
