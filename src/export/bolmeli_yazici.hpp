#pragma once
// The output file writer of every text file an export job writes: the folder made, the text
// written under "{name}.part" and renamed when complete, line ends and the code page of the run,
// the byte order mark, and, where the job allows it, parts of at most `bolmeMb` MiB cut only
// after a line that ends a statement (HR.T.sql → HR.T_001.sql, HR.T_002.sql, …). An output that
// needs one part keeps its plain name.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"

struct UConverter;

namespace tessaravondel_lib::export_ {

struct BolmeliYaziciDurumu {
  std::filesystem::path temel_yol;
  std::string kodlama;
  std::vector<std::filesystem::path> parcalar;
  std::string bekleyen;
  std::size_t taranan = 0;  // bytes of `bekleyen` known to hold no statement end
  std::optional<std::filesystem::path> acik_parca;
  std::uint64_t parca_siniri = 0;
  std::uint64_t parca_bayt = 0;
  std::uint64_t toplam_bayt = 0;
  std::uint32_t parca_no = 0;
  bool crlf = false;
  bool son_cr = false;  // the last byte handed to a file was a carriage return

  struct DosyaKapat {
    void operator()(std::FILE* f) const noexcept;
  };
  std::unique_ptr<std::FILE, DosyaKapat> dosya;
  std::unique_ptr<char[]> tampon;
  struct DonusturucuKapat {
    void operator()(UConverter* c) const noexcept;
  };
  std::unique_ptr<UConverter, DonusturucuKapat> donusturucu;  // the single-byte code pages
};

// A writer dropped before bolmeli_bitir completed it removes what it wrote (its open part's
// temporary file and the parts it finished): a job that fails half way, on a full disk or when
// the sidecar goes, leaves no ".part" behind and no part of a file that was never completed.
struct BolmeliYazici : BolmeliYaziciDurumu {
  BolmeliYazici() = default;
  BolmeliYazici(BolmeliYazici&& o) noexcept;
  BolmeliYazici& operator=(BolmeliYazici&& o) noexcept;
  BolmeliYazici(const BolmeliYazici&) = delete;
  BolmeliYazici& operator=(const BolmeliYazici&) = delete;
  ~BolmeliYazici();
  void yazdiklarini_sil() noexcept;
};

struct BolmeliSonuc {
  std::vector<std::filesystem::path> yollar;
  std::uint64_t bayt = 0;
};

Sonuc<BolmeliYazici> bolmeli_yazici_ac(const std::filesystem::path& yol, const CiktiAyar& cikti, bool bolunebilir);
Sonuc<void> bolmeli_yaz(BolmeliYazici& y, std::string_view metin);
Sonuc<BolmeliSonuc> bolmeli_bitir(BolmeliYazici y);
// Deletes everything the writer wrote.
void bolmeli_birak(BolmeliYazici y);

// The numbered part name of part `n` of `yol`: "{stem}_{NNN}{.ext}".
std::filesystem::path parca_yolu(const std::filesystem::path& yol, std::uint32_t n);
// Is `ad` a numbered part of `verilen`: the stem, "_", three digits (or four and more without a
// leading zero, the parts from 1000 on) and the extension.
bool numarali_ad_mi(std::string_view ad, std::string_view verilen);

// A line feed becomes CR LF unless a carriage return comes before it (`son_cr`: the text before
// ended with one); then the single-byte code pages through ICU, "?" for a missing character.
std::string metni_kodla(BolmeliYazici& y, std::string_view metin);

}  // namespace tessaravondel_lib::export_
