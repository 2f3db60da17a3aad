// The workbook writer's text and size steps on arbitrary input, each against a reading of its own:
// - the XML escaping decodes (entities, then the _xHHHH_ form) back to the text it was given, and
//   leaves nothing raw that XML 1.0 cannot hold;
// - the 32,767 cut keeps a whole prefix of code points and never ends inside one;
// - the number test agrees with the JSON number grammar;
// - column letters are bijective base 26 and sort as the columns do;
// - the ZIP layout, from sizes up to 2^64, refuses exactly when a field would not hold its value
//   (sums taken in 128 bits here) and otherwise gives the offsets a sum of the record sizes gives;
// - a small workbook written to a file reads back as a ZIP whose records agree with each other,
//   whose sheet inflates to its stated size and CRC, and whose cells hold the cut, escaped texts.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cekirdek/json.hpp"
#include "export/xlsx_yazici.hpp"
#include "cekirdek/zip.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::disa_aktar;

namespace {

void gerekli(bool kosul, std::string_view ne) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(ne.size()), ne.data());
  std::abort();
}

struct Okuyucu {
  std::string_view b;
  std::uint8_t u8() {
    if (b.empty()) return 0;
    const auto v = static_cast<std::uint8_t>(b.front());
    b.remove_prefix(1);
    return v;
  }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | u8();
    return v;
  }
  std::string_view parca(std::size_t n) {
    n = std::min(n, b.size());
    auto p = b.substr(0, n);
    b.remove_prefix(n);
    return p;
  }
};

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void utf8_ekle(std::string& s, unsigned k) {
  if (k < 0x80) {
    s.push_back(static_cast<char>(k));
  } else if (k < 0x800) {
    s.push_back(static_cast<char>(0xC0 | k >> 6));
    s.push_back(static_cast<char>(0x80 | (k & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | k >> 12));
    s.push_back(static_cast<char>(0x80 | (k >> 6 & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (k & 0x3F)));
  }
}

// What a workbook reader does with a text node: the XML entities, then every _xHHHH_ as the
// UTF-16 unit it names (here only units below U+10000, which is all the writer makes).
std::string coz(std::string_view x) {
  std::string e;
  for (std::size_t i = 0; i < x.size();) {
    if (x[i] != '&') {
      e.push_back(x[i++]);
      continue;
    }
    const auto son = x.find(';', i);
    gerekli(son != std::string_view::npos, "an & opens no entity");
    const auto ad = x.substr(i + 1, son - i - 1);
    if (ad == "amp") e.push_back('&');
    else if (ad == "lt") e.push_back('<');
    else if (ad == "gt") e.push_back('>');
    else if (ad == "quot") e.push_back('"');
    else gerekli(false, "an entity the writer does not make");
    i = son + 1;
  }
  std::string c;
  for (std::size_t i = 0; i < e.size();) {
    if (e[i] == '_' && i + 6 < e.size() && e[i + 1] == 'x' && e[i + 6] == '_') {
      int v = 0;
      bool tamam = true;
      for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int h = onaltilik(e[k]);
        tamam = tamam && h >= 0;
        v = v * 16 + (h < 0 ? 0 : h);
      }
      if (tamam) {
        utf8_ekle(c, static_cast<unsigned>(v));
        i += 7;
        continue;
      }
    }
    c.push_back(e[i++]);
  }
  return c;
}

bool gecerli_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    unsigned k = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t j = 1; j < n; ++j) {
      const auto d = static_cast<unsigned char>(s[i + j]);
      if ((d & 0xC0) != 0x80) return false;
      k = k << 6 | (d & 0x3F);
    }
    if ((n == 2 && k < 0x80) || (n == 3 && k < 0x800) || (n == 4 && (k < 0x10000 || k > 0x10FFFF)) ||
        (k >= 0xD800 && k <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}

std::size_t kod_noktasi_sayisi(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void kacis_dene(std::string_view metin) {
  const auto x = xml_kacis(metin);
  gerekli(coz(x) == metin, "the escaped text does not decode to the text");
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto b = static_cast<unsigned char>(x[i]);
    gerekli(b >= 0x20 || b == '\t' || b == '\n' || b == '\r', "a control character left raw");
    gerekli(b != '<' && b != '>' && b != '"', "markup left raw");
    if (b == 0xEF && i + 2 < x.size())
      gerekli(!(static_cast<unsigned char>(x[i + 1]) == 0xBF && (static_cast<unsigned char>(x[i + 2]) & 0xFE) == 0xBE),
              "U+FFFE or U+FFFF left raw");
  }
  if (gecerli_utf8(metin)) gerekli(gecerli_utf8(x), "valid UTF-8 escaped into invalid UTF-8");
}

void kesme_dene(std::string_view metin, std::size_t n) {
  const auto k = kod_noktasi_kes(metin, n);
  gerekli(metin.substr(0, k.size()) == k, "the cut is not a prefix");
  const std::size_t toplam = kod_noktasi_sayisi(metin);
  gerekli(kod_noktasi_sayisi(k) == std::min(n, toplam), "the cut keeps the wrong number of code points");
  if (gecerli_utf8(metin)) gerekli(gecerli_utf8(k), "the cut ends inside a code point");
}

bool json_sayisi(std::string_view m) {
  // The grammar as written in RFC 8259, read with no shortcuts shared with the writer's test.
  enum { Bas, Eksi, Sifir, Tam, Nokta, Kesir, E, EIsaret, Us } d = Bas;
  for (char c : m) {
    const bool r = c >= '0' && c <= '9';
    switch (d) {
      case Bas:
        if (c == '-') d = Eksi;
        else if (c == '0') d = Sifir;
        else if (r) d = Tam;
        else return false;
        break;
      case Eksi: if (!r) return false; d = c == '0' ? Sifir : Tam; break;
      case Sifir: if (c == '.') d = Nokta; else if (c == 'e' || c == 'E') d = E; else return false; break;
      case Tam: if (c == '.') d = Nokta; else if (c == 'e' || c == 'E') d = E; else if (!r) return false; break;
      case Nokta: if (!r) return false; d = Kesir; break;
      case Kesir: if (c == 'e' || c == 'E') d = E; else if (!r) return false; break;
      case E: if (c == '+' || c == '-') d = EIsaret; else if (r) d = Us; else return false; break;
      case EIsaret: if (!r) return false; d = Us; break;
      case Us: if (!r) return false; break;
    }
  }
  return d == Sifir || d == Tam || d == Kesir || d == Us;
}

void kolon_dene(std::size_t p) {
  const auto h = kolon_harfleri(p);
  std::size_t geri = 0;
  for (char c : h) {
    gerekli(c >= 'A' && c <= 'Z', "a column letter outside A-Z");
    geri = geri * 26 + static_cast<std::size_t>(c - 'A' + 1);
  }
  gerekli(geri - 1 == p, "the letters do not read back as the column");
  const auto s = kolon_harfleri(p + 1);
  gerekli(s.size() > h.size() || (s.size() == h.size() && s > h), "the next column does not sort after");
}

void yerlesim_dene(Okuyucu& o) {
  std::vector<zip::GirdiOlcusu> g(o.u8() % 6);
  for (auto& x : g) {
    const auto tur = o.u8();
    // Sizes near the 32-bit bound, near 2^64, or small.
    const auto boy = [&](std::uint8_t t) -> std::uint64_t {
      const auto v = o.u64();
      switch (t % 4) {
        case 0: return v % 1024;
        case 1: return 0xFFFFFFFFull - v % 200000;
        case 2: return v;
        default: return v % 0x80000000ull;
      }
    };
    x.ad_boyu = (tur & 0x40) ? 0xFFFFull + o.u8() % 3 - 1 : o.u8();
    x.sikistirilmis = boy(tur);
    x.sikistirilmamis = boy(tur >> 2);
    x.veri_tanimlayici = tur & 0x80;
  }
  const auto y = zip::yerlesim(g);
  using U = unsigned __int128;
  const U SINIR = 0xFFFFFFFEu;
  U ofset = 0, merkez = 0;
  bool sigar = true, ad_uzun = false;
  std::vector<std::uint32_t> yerler;
  // Entries are laid out in order: the first that cannot be written decides the refusal.
  for (const auto& x : g) {
    if (!sigar) break;
    if (x.ad_boyu > 0xFFFF) {
      ad_uzun = true;
      break;
    }
    sigar = ofset <= SINIR && x.sikistirilmis <= SINIR && x.sikistirilmamis <= SINIR;
    if (!sigar) break;
    yerler.push_back(static_cast<std::uint32_t>(ofset));
    ofset += U(30) + x.ad_boyu + x.sikistirilmis + (x.veri_tanimlayici ? 16 : 0);
    merkez += U(46) + x.ad_boyu;
  }
  if (sigar && !ad_uzun) sigar = ofset <= SINIR && merkez <= SINIR;
  if (ad_uzun) {
    gerekli(!y && y.error() == zip::AD_METNI, "a name past 65,535 bytes is not refused as such");
    return;
  }
  if (!sigar) {
    gerekli(!y && y.error() == zip::DORT_GB_METNI, "a field past its 32 bits is not refused");
    return;
  }
  gerekli(y.has_value(), "a layout whose fields all fit is refused");
  gerekli(y->yerel_baslik == yerler, "local header offsets differ from the sums of the records before");
  gerekli(y->merkez_yeri == ofset && y->merkez_boyu == merkez, "the central directory is not where the records end");
  gerekli(y->toplam == ofset + merkez + 22, "the archive's length is not the sum of its records");
}

std::uint32_t u32(std::string_view b, std::size_t i) {
  gerekli(i + 4 <= b.size(), "a record runs past the file");
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[i + static_cast<std::size_t>(k)]);
  return v;
}
std::uint16_t u16(std::string_view b, std::size_t i) {
  gerekli(i + 2 <= b.size(), "a record runs past the file");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
}

void calisma_kitabi_dene(Okuyucu& o) {
  static const std::filesystem::path yol = [] {
    auto y = std::filesystem::temp_directory_path() / ("xlsx_yazici_fuzz_" + std::to_string(::getpid()) + ".xlsx");
    // The run leaves no workbook behind.
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove(std::filesystem::temp_directory_path() /
                                  ("xlsx_yazici_fuzz_" + std::to_string(::getpid()) + ".xlsx"),
                              e);
    });
    return y;
  }();
  const std::size_t kolon = 1 + o.u8() % 4;
  std::vector<std::string> adlar;
  for (std::size_t i = 0; i < kolon; ++i) adlar.emplace_back(o.parca(o.u8() % 8));
  // A cell now and then longer than the cut, built from a piece of the input repeated.
  std::vector<Json> satirlar;
  std::vector<std::string> beklenen;
  for (std::size_t s = 0, n = o.u8() % 4; s < n; ++s) {
    Json satir = Json::object();
    for (std::size_t k = 0; k < kolon; ++k) {
      const auto tur = o.u8();
      std::string metin(o.parca(tur % 16));
      if (!gecerli_utf8(metin)) metin = "?";
      if ((tur & 0xF0) == 0xF0 && !metin.empty()) {
        std::string uzun;
        const std::size_t parca = kod_noktasi_sayisi(metin);
        for (std::size_t n = 0; n <= HUCRE_SINIRI; n += parca) uzun += metin;
        metin = std::move(uzun);
      }
      // A text that is also a number is written as a number cell, unescaped; keep texts here.
      if (sayi_mi(kod_noktasi_kes(metin, HUCRE_SINIRI))) metin.insert(0, "x");
      satir[adlar[k]] = metin;
    }
    satirlar.push_back(std::move(satir));
  }
  for (const auto& satir : satirlar)
    for (std::size_t k = 0; k < kolon; ++k) {
      // Two columns of one name read the same member.
      const auto& m = satir[adlar[k]].get_ref<const std::string&>();
      beklenen.push_back(xml_kacis(kod_noktasi_kes(m, HUCRE_SINIRI)));
    }

  auto y = xlsx_yazici_ac(yol, adlar);
  gerekli(y.has_value(), "the workbook could not be opened");
  gerekli(xlsx_satir_yaz(**y, satirlar).has_value(), "rows could not be written");
  gerekli(xlsx_yazici_bitir(std::move(*y)).has_value(), "the workbook could not be finished");

  std::ifstream f(yol, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  gerekli(b.size() >= 22, "no end record");
  const std::size_t son = b.size() - 22;
  gerekli(u32(b, son) == 0x06054b50u, "the end record is not at the end");
  const std::uint16_t sayi = u16(b, son + 10);
  const std::uint32_t merkez_boyu = u32(b, son + 12);
  const std::uint32_t merkez_yeri = u32(b, son + 16);
  gerekli(sayi == 5 && merkez_yeri + static_cast<std::uint64_t>(merkez_boyu) == son, "the directory does not end at the end record");
  std::size_t k = merkez_yeri;
  std::string sayfa;
  for (std::uint16_t i = 0; i < sayi; ++i) {
    gerekli(u32(b, k) == 0x02014b50u, "a central record's signature");
    const std::uint16_t yontem = u16(b, k + 10);
    const std::uint32_t crc = u32(b, k + 16), sik = u32(b, k + 20), ham = u32(b, k + 24);
    const std::uint16_t ad_boyu = u16(b, k + 28);
    const std::uint32_t yerel = u32(b, k + 42);
    const std::string ad = b.substr(k + 46, ad_boyu);
    gerekli(u32(b, yerel) == 0x04034b50u, "a central record points at no local header");
    gerekli(b.compare(yerel + 30, u16(b, yerel + 26), ad) == 0, "the local header names another entry");
    const std::size_t veri = yerel + 30 + u16(b, yerel + 26) + u16(b, yerel + 28);
    gerekli(veri + sik <= merkez_yeri, "an entry's data runs into the directory");
    std::string acik;
    if (yontem == zip::YONTEM_SAKLI) {
      acik = b.substr(veri, sik);
    } else {
      gerekli(yontem == zip::YONTEM_DEFLATE, "an unknown method");
      acik.resize(ham);
      z_stream z{};
      gerekli(inflateInit2(&z, -15) == Z_OK, "inflate init");
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + veri));
      z.avail_in = sik;
      z.next_out = reinterpret_cast<Bytef*>(acik.data());
      z.avail_out = ham;
      const int r = inflate(&z, Z_FINISH);
      gerekli(r == Z_STREAM_END && z.total_out == ham && z.total_in == sik, "the sheet does not inflate to its sizes");
      inflateEnd(&z);
      gerekli(u32(b, veri + sik) == 0x08074b50u && u32(b, veri + sik + 4) == crc && u32(b, veri + sik + 8) == sik &&
                  u32(b, veri + sik + 12) == ham,
              "the data descriptor disagrees with the directory");
    }
    gerekli(acik.size() == ham && zip::crc32(acik) == crc, "an entry's CRC or size");
    if (ad == SAYFA_ADI) sayfa = std::move(acik);
    k += 46 + ad_boyu;
  }
  // The cells in order, each the cut text escaped.
  std::size_t yer = sayfa.find("</row>");
  gerekli(yer != std::string::npos, "no header row");
  for (const auto& m : beklenen) {
    const std::string_view ac = "<t xml:space=\"preserve\">";
    yer = sayfa.find(ac, yer);
    gerekli(yer != std::string::npos, "a cell is missing");
    yer += ac.size();
    const auto kapa = sayfa.find("</t>", yer);
    gerekli(sayfa.compare(yer, kapa - yer, m) == 0, "a cell's text is not its cut, escaped text");
    yer = kapa;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  Okuyucu o{std::string_view(reinterpret_cast<const char*>(veri), boyut)};
  switch (o.u8() % 6) {
    case 0: kacis_dene(o.b); break;
    case 1: {
      const std::size_t n = o.u8() % 16;
      kesme_dene(o.b, n);
      break;
    }
    case 2:
      if (o.b.size() <= 4096) gerekli(sayi_mi(o.b) == json_sayisi(o.b), "the number test disagrees with the grammar");
      break;
    case 3: kolon_dene(static_cast<std::size_t>(o.u64() % (1ull << 40))); break;
    case 4: yerlesim_dene(o); break;
    default: calisma_kitabi_dene(o); break;
  }
  return 0;
}
