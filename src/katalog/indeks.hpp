#pragma once
// The local object catalogue's state: the open catalogue databases, one per connection.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessaravondel_lib {

struct IndeksBaglantisi;  // an open catalogue database; defined by the catalogue module

struct Indeks {
  std::mutex kilit;
  std::map<std::string, std::shared_ptr<IndeksBaglantisi>> baglantilar;
};

}  // namespace tessaravondel_lib
