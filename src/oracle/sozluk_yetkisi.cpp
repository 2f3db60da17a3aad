#include "oracle/sozluk_yetkisi.hpp"

#include "cekirdek/mesajlar.hpp"

namespace tessaravondel_lib {

bool yetkisiz_mi(std::string_view hata) {
  return hata.find("ORA-00942") != std::string_view::npos || hata.find("ORA-01031") != std::string_view::npos;
}

std::string sozluk_yetkisi_metni(std::string_view hata, std::string_view gorunumler) {
  // the first line only: the help line the driver adds after it says nothing here
  const auto ilk = hata.substr(0, hata.find_first_of("\n\x1f"));
  return ceviri_bicimle("sozluk.yetki-gerekli", {TamMetin{gorunumler}, TamMetin{ilk}});
}

}  // namespace tessaravondel_lib
