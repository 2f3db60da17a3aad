#include "oracle/baglanti_tanim.hpp"

namespace tessaravondel_lib {

std::string rol_varsayilani() { return "normal"; }
std::string baglanti_turu_varsayilani() { return "servis"; }

Sonuc<std::vector<BaglantiTanim>> baglanti_tanimlari_oku(std::string_view metin) {
  return json_metinden_oku<std::vector<BaglantiTanim>>(metin);
}

Sonuc<BaglantiTanim> komut_arg_baglanti_tanim(std::string_view komut, std::string_view anahtar, const ipc::Yuk& yuk) {
  return ipc::komut_arg_kayit<BaglantiTanim>(komut, anahtar, yuk);
}

std::string baglanti_tanimlari_yaz(std::span<const BaglantiTanim> liste) {
  std::string c;
  c.reserve(128);
  c += '[';
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (i) c += ',';
    json_yaz(c, liste[i]);
  }
  c += ']';
  return c;
}

std::string baglanti_tanimlari_guzel_yaz(std::span<const BaglantiTanim> liste) {
  std::string c;
  c.reserve(128);
  JsonGuzelYazici y(c);
  y.dizi_ac();
  for (std::size_t i = 0; i < liste.size(); ++i) {
    y.oge_baslat(i == 0);
    json_guzel_yaz(y, liste[i]);
  }
  y.dizi_kapat(!liste.empty());
  return c;
}

}  // namespace tessaravondel_lib
