// The report package built from arbitrary forms and parts, read back by a ZIP reader of its own:
// - the build fails exactly when a kept "png" part does not hold canonical Base64 (after its
//   blanks at both ends), and then with the window's key;
// - otherwise the archive is one local header and deflate stream per entry, laid end to end, then
//   the central directory and its end record with nothing after; header and central record agree
//   on every field, every entry carries the package's one time, its data inflate to the stated
//   size and CRC-32;
// - the entries are "rapor.json" and then the parts whose names are safe to unpack (relative, no
//   empty, "." or ".." segment, no "\", ":" or control character), the first of each name, in the
//   order given; every name kept stays inside the folder it is unpacked into;
// - a text part's entry is its masked text, an image part's entry the bytes its Base64 stands
//   for; rapor.json is JSON that lists every part given with its masked name and its size.
//
// The input is text: the form's seven fields, then the parts, each "tur", "ad", "icerik" and
// "boyut" (decimal), fields parted by U+001E and parts by U+001D. The kind "png64" stands for a
// png part whose content is the Base64 of the bytes given, with the blanks that follow a "~" on
// either side, so that well-formed images are common.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cekirdek/maskeleme.hpp"
#include "cekirdek/taban64.hpp"
#include "cekirdek/utf8.hpp"
#include "cekirdek/zip.hpp"
#include "gerekli.hpp"
#include "hata_raporu/rapor_paketi.hpp"

using namespace tessaravondel_lib;

namespace {

std::vector<std::string_view> bol(std::string_view s, char ayrac) {
  std::vector<std::string_view> v;
  for (;;) {
    const auto k = s.find(ayrac);
    v.push_back(s.substr(0, k));
    if (k == std::string_view::npos) return v;
    s.remove_prefix(k + 1);
  }
}

// The texts cross the page boundary as JSON strings, so they are UTF-8: bytes that are not are
// read as Latin-1.
std::string utf8(std::string_view s) {
  if (utf8_gecerli(s)) return std::string(s);
  std::string c;
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      c.push_back(ch);
    } else {
      c.push_back(static_cast<char>(0xC0 | b >> 6));
      c.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return c;
}

std::uint64_t sayi(std::string_view s) {
  std::uint64_t n = 0;
  for (const char c : s)
    if (c >= '0' && c <= '9') n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

std::string_view kirp(std::string_view s) {
  constexpr std::string_view B = " \t\n\r\f\v";
  const auto bas = s.find_first_not_of(B);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(B) - bas + 1);
}

int deger64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Canonical padded Base64 read here: groups of four, "=" only as the last group's padding, the
// bits the padding leaves over zero.
std::optional<std::string> taban64_oku(std::string_view m) {
  if (m.size() % 4 != 0) return std::nullopt;
  std::string c;
  for (std::size_t i = 0; i < m.size(); i += 4) {
    const bool son = i + 4 == m.size();
    const int dolgu = son ? (m[i + 3] == '=') + (m[i + 2] == '=' && m[i + 3] == '=') : 0;
    int v[4];
    for (int k = 0; k < 4 - dolgu; ++k)
      if ((v[k] = deger64(m[i + k])) < 0) return std::nullopt;
    for (int k = 4 - dolgu; k < 4; ++k) v[k] = 0;
    const std::uint32_t grup = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
    if (dolgu == 2 && (grup & 0xFFFF) != 0) return std::nullopt;
    if (dolgu == 1 && (grup & 0xFF) != 0) return std::nullopt;
    c.push_back(static_cast<char>(grup >> 16));
    if (dolgu < 2) c.push_back(static_cast<char>(grup >> 8 & 0xFF));
    if (dolgu < 1) c.push_back(static_cast<char>(grup & 0xFF));
  }
  return c;
}

// A name unpacked into a folder stays inside it, and names no file the archive cannot have.
bool acilmasi_guvenli(std::string_view ad) {
  if (ad.empty() || ad.size() > 0xFFFF || ad.front() == '/') return false;
  for (const auto parca : bol(ad, '/')) {
    if (parca.empty() || parca == "." || parca == "..") return false;
    for (const char c : parca) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F || c == '\\' || c == ':') return false;
    }
  }
  const auto yol = (std::filesystem::path("/kok") / std::filesystem::path(ad)).lexically_normal().string();
  return yol.starts_with("/kok/") && yol.size() > 5;
}

std::uint32_t u16(std::string_view a, std::size_t y) {
  return static_cast<unsigned char>(a[y]) | static_cast<std::uint32_t>(static_cast<unsigned char>(a[y + 1])) << 8;
}
std::uint32_t u32(std::string_view a, std::size_t y) { return u16(a, y) | u16(a, y + 2) << 16; }

std::optional<std::string> ac(std::string_view sikisik, std::size_t boy) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
  std::string c(boy + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sikisik.data()));
  z.avail_in = static_cast<uInt>(sikisik.size());
  z.next_out = reinterpret_cast<Bytef*>(c.data());
  z.avail_out = static_cast<uInt>(c.size());
  const int r = inflate(&z, Z_FINISH);
  const auto yazilan = z.total_out;
  const auto kalan = z.avail_in;
  inflateEnd(&z);
  if (r != Z_STREAM_END || kalan != 0) return std::nullopt;
  c.resize(yazilan);
  return c;
}

struct Girdi {
  std::string ad;
  std::string veri;
};

// The archive's entries as a reader that trusts nothing finds them.
std::vector<Girdi> arsivi_oku(std::string_view a, zip::DosZamani zaman, std::string_view girdi) {
  gerekli(a.size() >= zip::SON_KAYIT_BOYU, "no end record", girdi);
  const std::size_t son = a.size() - zip::SON_KAYIT_BOYU;
  gerekli(u32(a, son) == 0x06054B50, "the end record's signature", girdi);
  gerekli(u16(a, son + 4) == 0 && u16(a, son + 6) == 0 && u16(a, son + 20) == 0, "the end record's disks or comment", girdi);
  const std::uint32_t adet = u16(a, son + 8);
  gerekli(u16(a, son + 10) == adet, "the end record's two counts", girdi);
  const std::size_t merkez_boyu = u32(a, son + 12);
  const std::size_t merkez_yeri = u32(a, son + 16);
  gerekli(merkez_yeri + merkez_boyu == son, "the central directory does not end where the end record starts", girdi);

  std::vector<Girdi> girdiler;
  std::size_t m = merkez_yeri;
  std::size_t yerel = 0;
  for (std::uint32_t i = 0; i < adet; ++i) {
    gerekli(m + zip::MERKEZ_KAYDI_BOYU <= son, "a central record beyond the directory", girdi);
    gerekli(u32(a, m) == 0x02014B50, "a central record's signature", girdi);
    gerekli(u16(a, m + 4) == 20 && u16(a, m + 6) == 20, "a central record's versions", girdi);
    const std::uint32_t bayrak = u16(a, m + 8), yontem = u16(a, m + 10);
    gerekli(bayrak == zip::BAYRAK_UTF8_AD && yontem == zip::YONTEM_DEFLATE, "a central record's flags or method", girdi);
    gerekli(u16(a, m + 12) == zaman.saat && u16(a, m + 14) == zaman.tarih, "an entry with another time", girdi);
    const std::uint32_t crc = u32(a, m + 16), sb = u32(a, m + 20), ab = u32(a, m + 24);
    const std::size_t ad_boyu = u16(a, m + 28);
    gerekli(u16(a, m + 30) == 0 && u16(a, m + 32) == 0 && u16(a, m + 34) == 0 && u16(a, m + 36) == 0 && u32(a, m + 38) == 0,
            "a central record's extra, comment, disk or attributes", girdi);
    const std::size_t yer = u32(a, m + 42);
    gerekli(m + zip::MERKEZ_KAYDI_BOYU + ad_boyu <= son, "a central name beyond the directory", girdi);
    const std::string_view ad = a.substr(m + zip::MERKEZ_KAYDI_BOYU, ad_boyu);
    m += zip::MERKEZ_KAYDI_BOYU + ad_boyu;

    // the entries lie end to end from the start
    gerekli(yer == yerel, "an entry that does not start where the one before ended", girdi);
    gerekli(yer + zip::YEREL_BASLIK_BOYU + ad_boyu + sb <= merkez_yeri, "an entry beyond the data", girdi);
    gerekli(u32(a, yer) == 0x04034B50, "a local header's signature", girdi);
    gerekli(u16(a, yer + 4) == 20 && u16(a, yer + 6) == bayrak && u16(a, yer + 8) == yontem, "a local header's version, flags or method", girdi);
    gerekli(u16(a, yer + 10) == zaman.saat && u16(a, yer + 12) == zaman.tarih, "a local header with another time", girdi);
    gerekli(u32(a, yer + 14) == crc && u32(a, yer + 18) == sb && u32(a, yer + 22) == ab, "a local header's CRC or sizes", girdi);
    gerekli(u16(a, yer + 26) == ad_boyu && u16(a, yer + 28) == 0, "a local header's name or extra length", girdi);
    gerekli(a.substr(yer + zip::YEREL_BASLIK_BOYU, ad_boyu) == ad, "a local name that is not the central one", girdi);
    const auto veri = ac(a.substr(yer + zip::YEREL_BASLIK_BOYU + ad_boyu, sb), ab);
    gerekli(veri && veri->size() == ab, "an entry that does not inflate to its size", girdi);
    gerekli(static_cast<std::uint32_t>(::crc32_z(0L, reinterpret_cast<const Bytef*>(veri->data()), veri->size())) == crc,
            "an entry whose CRC-32 is not its data's", girdi);
    yerel = yer + zip::YEREL_BASLIK_BOYU + ad_boyu + sb;
    girdiler.push_back({std::string(ad), *veri});
  }
  gerekli(m == son, "bytes in the directory after its records", girdi);
  gerekli(yerel == merkez_yeri, "bytes between the last entry and the directory", girdi);
  return girdiler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  const auto bolumler = bol(girdi, '\x1d');
  if (bolumler.size() > 40) return 0;

  auto alanlar = bol(bolumler[0], '\x1e');
  alanlar.resize(7);
  const Form form{utf8(alanlar[0]), utf8(alanlar[1]), utf8(alanlar[2]), utf8(alanlar[3]),
                  utf8(alanlar[4]), utf8(alanlar[5]), utf8(alanlar[6])};

  std::vector<Parca> parcalar;
  std::vector<std::optional<std::string>> resimler;  // a png part's bytes, when its text is canonical Base64
  for (std::size_t i = 1; i < bolumler.size(); ++i) {
    auto p = bol(bolumler[i], '\x1e');
    p.resize(4);
    Parca parca;
    parca.kimlik = "p" + std::to_string(i);
    parca.ad = utf8(p[1]);
    parca.boyut = sayi(p[3]);
    if (p[0] == "png64") {
      // "~" on either side of the bytes stands for a blank there
      std::string_view ham = p[2];
      std::string once, sonra;
      while (ham.starts_with('~')) once += ' ', ham.remove_prefix(1);
      while (ham.ends_with('~')) sonra += '\n', ham.remove_suffix(1);
      parca.tur = "png";
      parca.icerik = once + taban64_kodla(ham) + sonra;
    } else {
      parca.tur = utf8(p[0]);
      parca.icerik = utf8(p[2]);
    }
    resimler.push_back(parca.tur == "png" ? taban64_oku(kirp(parca.icerik)) : std::nullopt);
    parcalar.push_back(std::move(parca));
  }

  // What the package must hold, read from the rules.
  std::set<std::string> adlar{"rapor.json"};
  std::vector<std::size_t> kalanlar;
  bool bozuk = false;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (!acilmasi_guvenli(parcalar[i].ad) || !adlar.insert(parcalar[i].ad).second) continue;
    if (parcalar[i].tur == "png" && !resimler[i]) bozuk = true;
    kalanlar.push_back(i);
  }

  const auto zaman = zip::dos_zamani(2026, 12, 18, 7, 34, 5);
  const auto paket = rapor_paketi_olustur(form, parcalar, zaman);
  if (bozuk) {
    gerekli(!paket && paket.error() == RAPOR_EK_BOZUK, "a broken image kept without the window's key", girdi);
    return 0;
  }
  gerekli(paket.has_value(), "a package refused", girdi);

  const auto girdiler = arsivi_oku(*paket, zaman, girdi);
  gerekli(girdiler.size() == kalanlar.size() + 1, "another number of entries than parts kept", girdi);
  gerekli(girdiler[0].ad == "rapor.json", "rapor.json is not first", girdi);
  for (std::size_t k = 0; k < kalanlar.size(); ++k) {
    const Parca& p = parcalar[kalanlar[k]];
    const Girdi& g = girdiler[k + 1];
    gerekli(g.ad == p.ad, "an entry under another name, or out of order", girdi);
    gerekli(rapor_girdi_adi_guvenli(g.ad), "an entry name the rule refuses", girdi);
    if (p.tur == "png")
      gerekli(g.veri == *resimler[kalanlar[k]], "an image entry that is not its bytes", girdi);
    else
      gerekli(g.veri == rapor_maskele(p.icerik), "a text entry that is not its masked text", girdi);
  }

  const auto rapor = nlohmann::json::parse(girdiler[0].veri, nullptr, false);
  gerekli(rapor.is_object(), "rapor.json is not a JSON object", girdi);
  const std::pair<const char*, const std::string*> metinler[] = {
      {"aciklama", &form.aciklama}, {"adimlar", &form.adimlar},         {"baslik", &form.baslik}, {"beklenen", &form.beklenen},
      {"e_posta", &form.e_posta},   {"gerceklesen", &form.gerceklesen}, {"onem", &form.onem}};
  for (const auto& [ad, metin] : metinler)
    gerekli(rapor.contains(ad) && rapor[ad] == rapor_maskele(*metin), "a form text of rapor.json that is not masked", girdi);
  const auto& liste = rapor["parcalar"];
  gerekli(liste.is_array() && liste.size() == parcalar.size(), "rapor.json does not list every part", girdi);
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    gerekli(liste[i]["ad"] == rapor_maskele(parcalar[i].ad), "a listed name that is not the part's, masked", girdi);
    gerekli(liste[i]["boyut"].is_number_unsigned() && liste[i]["boyut"].get<std::uint64_t>() == parcalar[i].boyut,
            "a listed size that is not the part's", girdi);
  }
  return 0;
}
