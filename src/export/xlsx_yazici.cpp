#include "export/xlsx_yazici.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "cekirdek/zip.hpp"
#include "kabuk/dosya.hpp"

namespace tessaravondel_lib::disa_aktar {

const SabitParca SABIT_PARCALAR[4] = {
    {"[Content_Types].xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)"},
    {"_rels/.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
    {"xl/workbook.xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
    {"xl/_rels/workbook.xml.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
};

namespace {

constexpr std::string_view BAS =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)";
constexpr std::string_view SON = "</sheetData></worksheet>";
constexpr std::size_t DOSYA_TAMPONU = 8 * 1024;
constexpr std::size_t DEFLATE_TAMPONU = 32 * 1024;

enum class KolonTuru : std::uint8_t { Serbest, Sayisal, Metin };

std::string sistem_hatasi(int e) { return std::error_code(e, std::generic_category()).message(); }

KolonTuru tur_oku(std::string_view tip) {
  auto bosluk = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  if (tip.empty()) return KolonTuru::Serbest;
  while (!tip.empty() && bosluk(tip.front())) tip.remove_prefix(1);
  while (!tip.empty() && bosluk(tip.back())) tip.remove_suffix(1);
  std::string b(tip);
  for (char& c : b)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view s : {"FLOAT", "NUMBER", "INTEGER", "BINARY_FLOAT", "BINARY_DOUBLE"})
    if (b == s) return KolonTuru::Sayisal;
  return KolonTuru::Metin;
}

}  // namespace

struct XlsxYazici {
  std::FILE* dosya = nullptr;
  std::array<char, DOSYA_TAMPONU> dosya_tamponu{};
  z_stream z{};
  bool z_acik = false;
  std::array<unsigned char, DEFLATE_TAMPONU> cikti{};
  std::filesystem::path yol;
  // The fixed parts' CRCs in file order; their sizes and the sheet's go to the layout.
  std::vector<std::uint32_t> sabit_crc;
  std::vector<zip::GirdiOlcusu> olculer;
  zip::DosZamani zaman;
  std::vector<std::string> kolonlar;
  std::vector<std::string> harfler;
  std::vector<KolonTuru> turler;
  // Column positions in the order of their names: a row object's members come in that order,
  // so one walk over both finds every cell without a lookup per column.
  std::vector<std::size_t> ada_gore;
  std::vector<const Json*> hucreler;
  std::uint64_t ofset = 0;
  std::uint64_t sayfa_baslik_yeri = 0;
  std::uint64_t sikistirilmamis = 0;
  std::uint32_t crc = zip::CRC_BASLANGIC;
  std::uint64_t satir = 1;
  std::string parti;  // the piece being built, kept for its capacity

  // Deflating is half the work: a second thread compresses one piece of a batch while the next
  // piece is being built. Each call still waits for its last piece, so its result (and any
  // write error) is the batch's own.
  std::mutex m;
  std::condition_variable cv;
  std::string teslim;           // the piece the compressor holds
  bool teslim_var = false;      // it is still working on it
  bool dur = false;
  std::optional<std::string> arka_hata;
  std::optional<std::jthread> sikistirici;

  XlsxYazici() = default;
  XlsxYazici(const XlsxYazici&) = delete;
  XlsxYazici& operator=(const XlsxYazici&) = delete;
  ~XlsxYazici() { kapat(); }

  void sikistiriciyi_durdur() noexcept {
    if (!sikistirici) return;
    {
      std::lock_guard l(m);
      dur = true;
    }
    cv.notify_all();
    sikistirici.reset();  // joins
  }

  void sikistirici_dongusu() {
    std::unique_lock l(m);
    while (true) {
      cv.wait(l, [&] { return teslim_var || dur; });
      if (!teslim_var) return;
      l.unlock();
      auto r = sikistir_parcali(teslim);
      l.lock();
      if (!r && !arka_hata) arka_hata = std::move(r.error());
      teslim_var = false;
      cv.notify_all();
    }
  }

  // Hands the built piece to the compressor once it has finished the one before; without the
  // thread (it could not be started) the piece is compressed here.
  Sonuc<void> parcayi_ver() {
    if (!sikistirici) {
      try {
        sikistirici.emplace([this] { sikistirici_dongusu(); });
      } catch (const std::system_error&) {
        sikistirici.reset();
      }
    }
    if (!sikistirici) return sikistir_parcali(parti);
    std::unique_lock l(m);
    cv.wait(l, [&] { return !teslim_var; });
    if (arka_hata) return hata(*arka_hata);
    std::swap(teslim, parti);
    teslim_var = true;
    l.unlock();
    cv.notify_all();
    return {};
  }

  // Waits until every handed piece is compressed and written; the first failure among them.
  Sonuc<void> parcalari_bekle() {
    if (!sikistirici) return {};
    std::unique_lock l(m);
    cv.wait(l, [&] { return !teslim_var; });
    if (arka_hata) return hata(*arka_hata);
    return {};
  }

  void kapat() noexcept {
    sikistiriciyi_durdur();
    if (z_acik) deflateEnd(&z);
    z_acik = false;
    if (dosya) std::fclose(dosya);
    dosya = nullptr;
  }

  Sonuc<void> yaz(std::string_view v) {
    if (v.empty()) return {};
    if (std::fwrite(v.data(), 1, v.size(), dosya) != v.size()) return hata(sistem_hatasi(errno));
    return {};
  }

  // Drains the compressor's output buffer to the file.
  Sonuc<void> cikti_bosalt() {
    const std::size_t n = cikti.size() - z.avail_out;
    if (n > 0 && std::fwrite(cikti.data(), 1, n, dosya) != n) return hata(sistem_hatasi(errno));
    z.next_out = cikti.data();
    z.avail_out = static_cast<uInt>(cikti.size());
    return {};
  }

  Sonuc<void> sikistir(std::string_view v, int kip) {
    // zlib's CRC-32 is the same function as zip::crc32_ilerlet, computed several bytes at a
    // time: the worksheet is the bulk of the bytes, and a byte-wise table costs as much as the
    // deflate itself. zlib keeps no pre- and post-complement state, so the running value is
    // complemented on the way in and out.
    crc = ~static_cast<std::uint32_t>(crc32_z(~crc, reinterpret_cast<const Bytef*>(v.data()), v.size()));
    sikistirilmamis += v.size();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(v.data()));
    z.avail_in = static_cast<uInt>(v.size());
    while (true) {
      const int r = deflate(&z, kip);
      if (r == Z_STREAM_ERROR) return hata("deflate: " + std::string(z.msg ? z.msg : "stream error"));
      if (z.avail_out == 0) {
        if (auto b = cikti_bosalt(); !b) return b;
        continue;
      }
      if (kip == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0) break;
    }
    return cikti_bosalt();
  }

  // Large batches go to zlib in pieces its 32-bit counters can hold.
  Sonuc<void> sikistir_parcali(std::string_view v) {
    constexpr std::size_t PARCA = 1u << 30;
    while (v.size() > PARCA) {
      if (auto r = sikistir(v.substr(0, PARCA), Z_NO_FLUSH); !r) return r;
      v.remove_prefix(PARCA);
    }
    return sikistir(v, Z_NO_FLUSH);
  }
};

void XlsxYaziciSilici::operator()(XlsxYazici* y) const noexcept { delete y; }

std::string kolon_harfleri(std::size_t p) {
  std::string s;
  while (true) {
    s.insert(s.begin(), static_cast<char>('A' + p % 26));
    if (p <= 25) break;
    p = p / 26 - 1;
  }
  return s;
}

void xml_kacis_ekle(std::string& c, std::string_view m) {
  static constexpr char ONALTI[] = "0123456789ABCDEF";
  auto kod = [&](unsigned v) {
    c.append("_x");
    for (int k = 12; k >= 0; k -= 4) c.push_back(ONALTI[(v >> k) & 0xF]);
    c.push_back('_');
  };
  std::size_t bas = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    const auto b = static_cast<unsigned char>(m[i]);
    std::string_view yerine;
    bool ozel = true;
    switch (b) {
      case '&': yerine = "&amp;"; break;
      case '<': yerine = "&lt;"; break;
      case '>': yerine = "&gt;"; break;
      case '"': yerine = "&quot;"; break;
      case '_': ozel = i + 1 < m.size() && m[i + 1] == 'x'; break;
      case 0xEF:
        ozel = i + 2 < m.size() && static_cast<unsigned char>(m[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(m[i + 2]) == 0xBE || static_cast<unsigned char>(m[i + 2]) == 0xBF);
        break;
      default: ozel = b < 0x20 && b != '\t' && b != '\n' && b != '\r';
    }
    if (!ozel) continue;
    c.append(m.substr(bas, i - bas));
    if (!yerine.empty()) {
      c.append(yerine);
      bas = i + 1;
    } else if (b == '_') {
      kod('_');
      bas = i + 1;  // the x follows as itself
    } else if (b == 0xEF) {
      kod(0xFF00u | (static_cast<unsigned char>(m[i + 2]) == 0xBE ? 0xFEu : 0xFFu));
      i += 2;
      bas = i + 1;
    } else {
      kod(b);
      bas = i + 1;
    }
  }
  c.append(m.substr(bas));
}

std::string xml_kacis(std::string_view metin) {
  std::string s;
  s.reserve(metin.size());
  xml_kacis_ekle(s, metin);
  return s;
}

bool sayi_mi(std::string_view m) noexcept {
  std::size_t i = 0;
  const std::size_t n = m.size();
  auto rakam = [&](std::size_t k) { return k < n && m[k] >= '0' && m[k] <= '9'; };
  if (i < n && m[i] == '-') ++i;
  if (!rakam(i)) return false;
  if (m[i] == '0') {
    ++i;
  } else {
    while (rakam(i)) ++i;
  }
  if (i < n && m[i] == '.') {
    ++i;
    if (!rakam(i)) return false;
    while (rakam(i)) ++i;
  }
  if (i < n && (m[i] == 'e' || m[i] == 'E')) {
    ++i;
    if (i < n && (m[i] == '+' || m[i] == '-')) ++i;
    if (!rakam(i)) return false;
    while (rakam(i)) ++i;
  }
  return i == n;
}

Sonuc<XlsxYaziciPtr> xlsx_yazici_ac(const std::filesystem::path& yol, std::vector<std::string> kolonlar, zip::DosZamani zaman) {
  XlsxYaziciPtr y(new XlsxYazici);
  y->zaman = zaman;
  y->dosya = std::fopen(yol.c_str(), "wb");
  if (!y->dosya) return hata(sistem_hatasi(errno));
  std::setvbuf(y->dosya, y->dosya_tamponu.data(), _IOFBF, y->dosya_tamponu.size());
  y->yol = yol;

  for (const auto& p : SABIT_PARCALAR) {
    const std::uint32_t crc = zip::crc32(p.icerik);
    const auto boyut = static_cast<std::uint32_t>(p.icerik.size());  // a few hundred bytes each
    const std::string baslik = zip::zip_yerel_basligi(p.ad, crc, boyut, boyut, 0, zip::YONTEM_SAKLI, zaman);
    if (auto r = y->yaz(baslik); !r) return hata(r.error());
    if (auto r = y->yaz(p.icerik); !r) return hata(r.error());
    y->sabit_crc.push_back(crc);
    y->olculer.push_back({.ad_boyu = p.ad.size(), .sikistirilmis = boyut, .sikistirilmamis = boyut});
    y->ofset += baslik.size() + p.icerik.size();
  }

  y->sayfa_baslik_yeri = y->ofset;
  const std::string baslik =
      zip::zip_yerel_basligi(SAYFA_ADI, 0, 0, 0, zip::BAYRAK_VERI_TANIMLAYICI, zip::YONTEM_DEFLATE, zaman);
  if (auto r = y->yaz(baslik); !r) return hata(r.error());
  y->ofset += baslik.size();

  if (deflateInit2(&y->z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return hata("deflate: init");
  y->z_acik = true;
  y->z.next_out = y->cikti.data();
  y->z.avail_out = static_cast<uInt>(y->cikti.size());

  std::string bas(BAS);
  for (std::size_t p = 0; p < kolonlar.size(); ++p) y->harfler.push_back(kolon_harfleri(p));
  xlsx_baslik_hucreleri(bas, kolonlar, 0);
  bas.append("</row>");
  if (auto r = y->sikistir(bas, Z_NO_FLUSH); !r) return hata(r.error());
  y->kolonlar = std::move(kolonlar);
  y->ada_gore.resize(y->kolonlar.size());
  for (std::size_t p = 0; p < y->ada_gore.size(); ++p) y->ada_gore[p] = p;
  std::ranges::stable_sort(y->ada_gore, [&](std::size_t a, std::size_t b) { return y->kolonlar[a] < y->kolonlar[b]; });
  y->hucreler.assign(y->kolonlar.size(), nullptr);
  return y;
}

void xlsx_kolon_tipleri_ayarla(XlsxYazici& y, std::vector<std::string> tipler) {
  y.turler.clear();
  for (const auto& t : tipler) y.turler.push_back(tur_oku(t));
}

namespace {

void hucre_yaz(std::string& c, std::string_view harf, std::string_view satir_no, std::string_view metin,
               bool sayi) {
  c.append(R"(<c r=")").append(harf).append(satir_no);
  if (sayi) {
    c.append(R"("><v>)").append(metin).append("</v></c>");
  } else {
    c.append(R"(" t="inlineStr"><is><t xml:space="preserve">)");
    xml_kacis_ekle(c, metin);
    c.append("</t></is></c>");
  }
}

}  // namespace

void xlsx_baslik_hucreleri(std::string& cikti, const std::vector<std::string>& basliklar, std::size_t ilk) {
  for (std::size_t i = 0; i < basliklar.size(); ++i) {
    cikti.append(R"(<c r=")").append(kolon_harfleri(ilk + i)).append(R"(1" t="inlineStr"><is><t xml:space="preserve">)");
    xml_kacis_ekle(cikti, basliklar[i]);
    cikti.append("</t></is></c>");
  }
}

Sonuc<std::uint64_t> xlsx_satir_yaz(XlsxYazici& y, std::span<const Json> satirlar) {
  // Spreadsheet programs read no row past the last one a sheet can hold; a workbook that goes
  // on would show a cut table as if it were whole.
  if (satirlar.size() > EN_COK_SATIR - y.satir) return hata(std::string(SATIR_SINIRI_METNI));
  std::string& c = y.parti;
  c.clear();
  std::string metin_tutucu;
  std::string duzeltilmis;
  char no[24];
  char sayi_tamponu[24];
  const auto yaz_satir = [&](const Json& satir) {
    ++y.satir;
    const auto [son, _] = std::to_chars(no, no + sizeof no, y.satir);
    const std::string_view satir_no(no, static_cast<std::size_t>(son - no));
    c.append(R"(<row r=")").append(satir_no).append(R"(">)");
    if (satir.is_object()) {
      std::ranges::fill(y.hucreler, nullptr);
      const auto& uyeler = satir.get_ref<const Json::object_t&>();
      auto u = uyeler.begin();
      for (std::size_t s = 0; s < y.ada_gore.size() && u != uyeler.end();) {
        const std::string& ad = y.kolonlar[y.ada_gore[s]];
        const int k = u->first.compare(ad);
        if (k < 0) {
          ++u;
        } else if (k > 0) {
          ++s;
        } else {
          // Two columns of one name both take the member.
          for (; s < y.ada_gore.size() && y.kolonlar[y.ada_gore[s]] == ad; ++s) y.hucreler[y.ada_gore[s]] = &u->second;
          ++u;
        }
      }
      for (std::size_t p = 0; p < y.kolonlar.size(); ++p) {
        if (!y.hucreler[p] || y.hucreler[p]->is_null()) continue;
        const Json& d = *y.hucreler[p];
        std::string_view metin;
        if (d.is_string()) {
          metin = d.get_ref<const std::string&>();
        } else if (d.is_boolean()) {
          metin = d.get<bool>() ? "true" : "false";
        } else if (d.is_object() && d.contains("__ikili") && d["__ikili"] == true) {
          const auto b = d.find("boyut");
          std::uint64_t boyut = 0;
          if (b != d.end() && b->is_number_unsigned()) boyut = b->get<std::uint64_t>();
          else if (b != d.end() && b->is_number_integer() && b->get<std::int64_t>() >= 0) boyut = b->get<std::uint64_t>();
          metin_tutucu = "[BLOB, " + std::to_string(boyut) + " bayt]";
          hucre_yaz(c, y.harfler[p], satir_no, metin_tutucu, false);
          continue;
        } else if (d.is_number_integer()) {
          // Whole numbers are most of the numeric cells: written without a string per cell.
          const auto [son_s, _e] = d.is_number_unsigned()
                                       ? std::to_chars(sayi_tamponu, sayi_tamponu + sizeof sayi_tamponu,
                                                       d.get<std::uint64_t>())
                                       : std::to_chars(sayi_tamponu, sayi_tamponu + sizeof sayi_tamponu,
                                                       d.get<std::int64_t>());
          metin = std::string_view(sayi_tamponu, static_cast<std::size_t>(son_s - sayi_tamponu));
        } else {
          metin_tutucu = d.dump();
          metin = metin_tutucu;
        }
        metin = kod_noktasi_kes(metin, HUCRE_SINIRI);
        const KolonTuru tur = p < y.turler.size() ? y.turler[p] : KolonTuru::Serbest;
        bool sayi = false;
        if (tur == KolonTuru::Serbest) {
          sayi = sayi_mi(metin);
        } else if (tur == KolonTuru::Sayisal) {
          if (metin.starts_with("-.")) {
            duzeltilmis.assign("-0.").append(metin.substr(2));
            metin = duzeltilmis;
          } else if (metin.starts_with(".")) {
            duzeltilmis.assign("0.").append(metin.substr(1));
            metin = duzeltilmis;
          }
          sayi = sayi_mi(metin);
        }
        hucre_yaz(c, y.harfler[p], satir_no, metin, sayi);
      }
    }
    c.append("</row>");
  };
  constexpr std::size_t PARCA_BAYT = 256 * 1024;
  for (const auto& s : satirlar) {
    yaz_satir(s);
    if (c.size() >= PARCA_BAYT) {
      if (auto r = y.parcayi_ver(); !r) return hata(r.error());
      c.clear();
    }
  }
  if (!c.empty()) {
    if (auto r = y.parcayi_ver(); !r) return hata(r.error());
    c.clear();
  }
  if (auto r = y.parcalari_bekle(); !r) return hata(r.error());
  // Do not keep a huge row's memory in either piece.
  if (c.capacity() > (16u << 20)) std::string().swap(c);
  if (y.teslim.capacity() > (16u << 20)) std::string().swap(y.teslim);
  return y.satir - 1;
}

Sonuc<XlsxSonucu> xlsx_yazici_bitir(XlsxYaziciPtr y) {
  if (auto r = y->parcalari_bekle(); !r) return hata(r.error());
  y->sikistiriciyi_durdur();
  if (auto r = y->sikistir(SON, Z_FINISH); !r) return hata(r.error());
  const std::uint64_t sikistirilmis = y->z.total_out;
  y->ofset += sikistirilmis;
  const std::uint32_t crc = zip::crc32_bitir(y->crc);
  y->olculer.push_back({.ad_boyu = SAYFA_ADI.size(),
                        .sikistirilmis = sikistirilmis,
                        .sikistirilmamis = y->sikistirilmamis,
                        .veri_tanimlayici = true});
  // Every size and offset is checked before the first record that holds one is written.
  auto yer = zip::yerlesim(y->olculer);
  if (!yer) return hata(yer.error());
  y->ofset += zip::VERI_TANIMLAYICI_BOYU;
  if (yer->merkez_yeri != y->ofset || yer->yerel_baslik.back() != y->sayfa_baslik_yeri)
    return hata("zip: the archive's layout does not match what was written");
  const auto sik = static_cast<std::uint32_t>(sikistirilmis);
  const auto ham = static_cast<std::uint32_t>(y->sikistirilmamis);
  if (auto r = y->yaz(zip::zip_veri_tanimlayici(crc, sik, ham)); !r) return hata(r.error());
  for (std::size_t i = 0; i < std::size(SABIT_PARCALAR); ++i) {
    const auto boyut = static_cast<std::uint32_t>(y->olculer[i].sikistirilmis);
    if (auto r = y->yaz(zip::zip_merkez_kaydi(SABIT_PARCALAR[i].ad, y->sabit_crc[i], boyut, boyut, yer->yerel_baslik[i],
                                              0, zip::YONTEM_SAKLI, y->zaman));
        !r)
      return hata(r.error());
  }
  if (auto r = y->yaz(zip::zip_merkez_kaydi(SAYFA_ADI, crc, sik, ham, yer->yerel_baslik.back(),
                                            zip::BAYRAK_VERI_TANIMLAYICI, zip::YONTEM_DEFLATE, y->zaman));
      !r)
    return hata(r.error());
  if (auto r = y->yaz(zip::zip_son_kaydi(static_cast<std::uint16_t>(y->olculer.size()), yer->merkez_boyu,
                                         yer->merkez_yeri));
      !r)
    return hata(r.error());
  if (std::fflush(y->dosya) != 0) return hata(sistem_hatasi(errno));
  deflateEnd(&y->z);
  y->z_acik = false;
  std::FILE* f = std::exchange(y->dosya, nullptr);
  if (std::fclose(f) != 0) return hata(sistem_hatasi(errno));
  XlsxSonucu s;
  s.yol = dosya::yol_metni(y->yol);
  s.satir_sayisi = y->satir - 1;
  return s;
}

void xlsx_yazici_birak(XlsxYaziciPtr y) noexcept {
  if (!y) return;
  const std::filesystem::path yol = y->yol;
  y->kapat();
  std::error_code e;
  std::filesystem::remove(yol, e);
}

}  // namespace tessaravondel_lib::disa_aktar
