#include "ipc/argumanlar.hpp"

namespace tessaravondel_lib::ipc {

namespace {

Sonuc<std::string> metin(const Json& j) {
  if (!j.is_string()) return hata(json_gecersiz_tur(json_bulunan(j), "a string"));
  return j.get_ref<const Json::string_t&>();
}

Sonuc<std::vector<std::string>> metin_listesi(const Json& j) { return json_degerden_oku<std::vector<std::string>>(j); }

Sonuc<std::map<std::string, std::string>> metin_haritasi(const Json& j) {
  return json_degerden_oku<std::map<std::string, std::string>>(j);
}

Sonuc<bool> mantiksal(const Json& j) {
  if (!j.is_boolean()) return hata(json_gecersiz_tur(json_bulunan(j), "a boolean"));
  return j.get<bool>();
}

Sonuc<std::size_t> usize(const Json& j) { return json_tamsayi_al<std::size_t>(j, "usize"); }
Sonuc<std::int64_t> i64(const Json& j) { return json_tamsayi_al<std::int64_t>(j, "i64"); }
Sonuc<std::uint64_t> u64(const Json& j) { return json_tamsayi_al<std::uint64_t>(j, "u64"); }
Sonuc<Json> kopya(const Json& j) { return j; }

}  // namespace

namespace {

// The reader's text quotes the value it found, which a page can make megabytes long. Past a few
// hundred bytes the middle goes: the first ALINTI bytes (the bridge's rule for a quoted input,
// cut before a character that would not fit, "…" where it was cut) and the reader's last words,
// which say what was expected.
constexpr std::size_t ALINTI = 200;
constexpr std::size_t IC_SONU = 100;

bool devam_bayti(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string alinti(std::string_view m) {
  if (m.size() <= ALINTI) return std::string(m);
  std::size_t n = ALINTI;
  while (n > 0 && devam_bayti(m[n])) --n;
  return std::string(m.substr(0, n)) + "…";
}

std::string kisa_ic(std::string_view ic) {
  if (ic.size() <= ALINTI + IC_SONU) return std::string(ic);
  std::size_t bas = ic.size() - IC_SONU;
  while (bas < ic.size() && devam_bayti(ic[bas])) ++bas;
  return alinti(ic) + std::string(ic.substr(bas));
}

}  // namespace

std::string komut_arg_hatasi(std::string_view komut, std::string_view anahtar, std::string_view ic) {
  std::string c = "invalid args `";
  c.append(alinti(anahtar)).append("` for command `").append(alinti(komut)).append("`: ");
  c.append(kisa_ic(ic));
  return c;
}

Sonuc<const Json*> komut_arg_deger_bul(std::string_view komut, std::string_view anahtar, const Yuk& yuk) {
  const Json* j = std::get_if<Json>(&yuk);
  if (!j) {
    std::string ic = "command ";
    ic.append(komut).append(" expected a value for key ").append(anahtar).append(" but the IPC call used a bytes payload");
    return hata(komut_arg_hatasi(komut, anahtar, ic));
  }
  if (!j->is_object()) return nullptr;
  const auto& nesne = j->get_ref<const Json::object_t&>();
  const auto it = nesne.find(anahtar);
  return it == nesne.end() ? nullptr : &it->second;
}

Sonuc<std::optional<std::string>> komut_arg_metin(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<std::string>(k, a, y, metin);
}
Sonuc<std::optional<std::vector<std::string>>> komut_arg_metin_listesi(std::string_view k, std::string_view a,
                                                                       const Yuk& y) {
  return komut_arg_secimli<std::vector<std::string>>(k, a, y, metin_listesi);
}
Sonuc<std::optional<std::map<std::string, std::string>>> komut_arg_metin_haritasi(std::string_view k,
                                                                                  std::string_view a, const Yuk& y) {
  return komut_arg_secimli<std::map<std::string, std::string>>(k, a, y, metin_haritasi);
}
Sonuc<std::optional<Json>> komut_arg_json(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<Json>(k, a, y, kopya);
}
Sonuc<std::optional<bool>> komut_arg_bool(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<bool>(k, a, y, mantiksal);
}
Sonuc<std::optional<std::size_t>> komut_arg_usize(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<std::size_t>(k, a, y, usize);
}
Sonuc<std::optional<std::int64_t>> komut_arg_i64(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<std::int64_t>(k, a, y, i64);
}
Sonuc<std::optional<std::uint64_t>> komut_arg_u64(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_secimli<std::uint64_t>(k, a, y, u64);
}

Sonuc<std::string> komut_arg_zorunlu_metin(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<std::string>(k, a, y, metin);
}
Sonuc<std::vector<std::string>> komut_arg_zorunlu_metin_listesi(std::string_view k, std::string_view a,
                                                                const Yuk& y) {
  return komut_arg_zorunlu<std::vector<std::string>>(k, a, y, metin_listesi);
}
Sonuc<std::map<std::string, std::string>> komut_arg_zorunlu_metin_haritasi(std::string_view k, std::string_view a,
                                                                           const Yuk& y) {
  return komut_arg_zorunlu<std::map<std::string, std::string>>(k, a, y, metin_haritasi);
}
Sonuc<Json> komut_arg_zorunlu_json(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<Json>(k, a, y, kopya);
}
Sonuc<std::vector<Json>> komut_arg_json_listesi(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<std::vector<Json>>(k, a, y, [](const Json& j) -> Sonuc<std::vector<Json>> {
    if (!j.is_array()) return hata(json_gecersiz_tur(json_bulunan(j), "a sequence"));
    return json_deger_listesi_oku(j.get_ref<const Json::array_t&>());
  });
}
Sonuc<bool> komut_arg_zorunlu_bool(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<bool>(k, a, y, mantiksal);
}
Sonuc<double> komut_arg_f64(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<double>(k, a, y, [](const Json& j) { return json_kayan_al(j, "f64"); });
}
Sonuc<std::size_t> komut_arg_zorunlu_usize(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<std::size_t>(k, a, y, usize);
}
Sonuc<std::int64_t> komut_arg_zorunlu_i64(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<std::int64_t>(k, a, y, i64);
}
Sonuc<std::uint64_t> komut_arg_zorunlu_u64(std::string_view k, std::string_view a, const Yuk& y) {
  return komut_arg_zorunlu<std::uint64_t>(k, a, y, u64);
}

}  // namespace tessaravondel_lib::ipc
