#include "ipc/kayit_argumanlari.hpp"

#include <string>

#include "oracle/baglanti_tanim.hpp"

namespace tessaravondel_lib::ipc {

namespace {

template <class F>
Sonuc<std::any> sar(F&& sonuc) {
  if (!sonuc) return hata(std::move(sonuc.error()));
  return std::any(std::move(*sonuc));
}

// A record named by the table whose reader this build does not have yet: no command with a body
// reads one, so meeting it is a fault of the table, said plainly.
Sonuc<std::any> okuyucu_yok(std::string_view kayit) {
  return hata("kayıt okuyucusu yok: " + std::string(kayit));
}

}  // namespace

Sonuc<std::any> kayit_argumani_oku(std::string_view kayit, std::string_view komut, std::string_view anahtar,
                                   const Yuk& yuk) {
  if (kayit == "BaglantiTanim") return sar(komut_arg_baglanti_tanim(komut, anahtar, yuk));
  return okuyucu_yok(kayit);
}

Sonuc<std::any> kayit_listesi_argumani_oku(std::string_view kayit, std::string_view, std::string_view,
                                           const Yuk&) {
  return okuyucu_yok(kayit);
}

}  // namespace tessaravondel_lib::ipc
