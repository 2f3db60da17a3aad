#pragma once
// Record arguments by the record's name in the command table: each record's own argument reader,
// its result handed over as std::any for the body to take back by type.
#include <any>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "ipc/argumanlar.hpp"

namespace tessaravondel_lib::ipc {

Sonuc<std::any> kayit_argumani_oku(std::string_view kayit, std::string_view komut, std::string_view anahtar,
                                   const Yuk& yuk);
Sonuc<std::any> kayit_listesi_argumani_oku(std::string_view kayit, std::string_view komut, std::string_view anahtar,
                                           const Yuk& yuk);

}  // namespace tessaravondel_lib::ipc
