#pragma once
// The command palette's state: per connection, what the palette keeps between searches.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessaravondel_lib {

struct PaletGirdisi;  // defined by the palette module

struct Palet {
  std::mutex kilit;
  std::map<std::string, std::shared_ptr<PaletGirdisi>> girdiler;
};

}  // namespace tessaravondel_lib
