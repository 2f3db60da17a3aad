#pragma once
// The streamed export of all rows of a worksheet query into an XLSX file: the export query in
// the sidecar (on the worksheet's own session when it is idle, else on a side session), and the
// one open workbook of the whole application behind a lock.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "export/xlsx_yazici.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::disa_aktar {

inline constexpr std::string_view ZATEN_SURUYOR_METNI = "Bir dışa aktarma zaten sürüyor";
inline constexpr std::string_view OTURUM_YOK_METNI = "dışa aktarma oturumu yok";
inline constexpr std::string_view ZEHIRLI_METNI = "poisoned lock: another task failed inside";
inline constexpr std::string_view AKIS_ADI = "disaAktar";
inline constexpr std::int64_t BLOK = 5000;

struct DisaAktarimDurum {
  std::mutex kilit;
  bool zehirli = false;  // a holder left by an exception: the writer may be half changed
  // The workbook is written beside its target under a temporary name and renamed over it only
  // once it is complete: a failed, cancelled or killed export leaves the file it would have
  // replaced as it was. Guarded by kilit.
  XlsxYaziciPtr yazici;
  std::filesystem::path hedef;
  std::filesystem::path gecici;
};

// The side session of a connection's export query.
std::string yan_oturum_adi(std::string_view baglanti);

// The worksheet session to run the export query on: only one of this connection's worksheets
// ("name::ws…") that the sidecar holds open and is not running a statement.
std::optional<std::string> bos_oturum_sec(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                          const std::optional<std::string>& oturum);

inline constexpr std::string_view SORGU_DEGIL_METNI = "Yalnızca bir sorgunun satırları dışa aktarılabilir";

// The first block of the export query, with `ayniOturum` saying which session it runs on.
// Running the grid's query again is the job, running a DML twice is not: any other statement is
// refused. So is a second export while a workbook is open, before the sidecar is called: its
// query would replace the first one's cursor on the shared side session. `degiskenler` are the
// worksheet's bind values (absent: none).
Sonuc<Json> disa_aktar_sorgu_baslat(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                    DisaAktarimDurum& d, std::string_view baglanti, std::string_view sql,
                                    const std::optional<std::string>& oturum, const std::optional<Json>& degiskenler);
Sonuc<Json> disa_aktar_sorgu_devam(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                             const std::optional<std::string>& oturum);
// Never fails: what the sidecar says to closing is dropped.
void disa_aktar_sorgu_kapat(sidecar::SidecarDurum& sc, std::string_view baglanti,
                            const std::optional<std::string>& oturum);

// `yol` must be the answer of the save dialog asked for this export (dosya::aktarma_hedefini_al).
Sonuc<void> disa_aktar_baslat(DisaAktarimDurum& d, const VeriDizini& dizin, std::string_view yol,
                              std::vector<std::string> kolonlar, std::optional<std::vector<std::string>> tipler);
// A failed batch abandons the export (its temporary file is deleted).
Sonuc<std::uint64_t> disa_aktar_parca(DisaAktarimDurum& d, std::span<const Json> satirlar);
// The lock is given up before the slow finishing, so a new export may open meanwhile. `yol` of
// the result is the target's.
Sonuc<XlsxSonucu> disa_aktar_bitir(DisaAktarimDurum& d);
// Deletes only the export's own temporary file; the target is never touched.
Sonuc<void> disa_aktar_iptal(DisaAktarimDurum& d);

}  // namespace tessaravondel_lib::disa_aktar
