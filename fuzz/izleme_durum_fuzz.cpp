// The sampler loop on a script read from the fuzz bytes, with a real store file: each cycle's
// sample may fail, its metric query may fail, the store may refuse any one of its three tables,
// and the sample's rows carry members of any JSON type, numeric text among them. After every
// cycle the monitor's status must say what the store holds and what the script did: samples and
// rows as stored, refused writes and failed samples counted, recording only while the last write
// went through, an error shown exactly while the last cycle had one. The integer members of the
// stored rows must be what the C library's own reader makes of the same text.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "gerekli.hpp"
#include "izleme/depo.hpp"
#include "izleme/dongu.hpp"
#include "izleme/izleme.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::izleme;
namespace fs = std::filesystem;

namespace {

constexpr int EN_COK_TUR = 40;
constexpr int EN_COK_SATIR = 4;
constexpr std::string_view TABLOLAR[] = {"telemetri_ornek", "telemetri_oturum", "telemetri_metrik"};

// One folder for the whole run, in memory when the machine has /dev/shm.
const fs::path& klasor() {
  static const fs::path k = [] {
    std::error_code ec;
    fs::path taban = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string sablon = (taban / "izleme-durum-XXXXXX").string();
    if (::mkdtemp(sablon.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code e;
      fs::remove_all(klasor(), e);
    });
    return fs::path(sablon);
  }();
  return k;
}

// Text a number reader may meet: signs, padding, digits around a point, an exponent far out of
// a double's range in either direction.
std::string sayi_metni(FuzzedDataProvider& fd) {
  constexpr std::string_view BOSLUK[] = {"", " ", "\t", " \n"};
  constexpr std::string_view ISARET[] = {"", "-", "+", "+-", "--"};
  std::string s(fd.PickValueInArray(BOSLUK));
  s += fd.PickValueInArray(ISARET);
  const auto rakamlar = [&](int en_cok) {
    const int n = fd.ConsumeIntegralInRange(0, en_cok);
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + fd.ConsumeIntegralInRange(0, 9));
  };
  rakamlar(22);
  if (fd.ConsumeBool()) {
    s += '.';
    rakamlar(12);
  }
  if (fd.ConsumeBool()) {
    s += fd.ConsumeBool() ? 'e' : 'E';
    s += fd.PickValueInArray(ISARET);
    s += std::to_string(fd.ConsumeIntegralInRange(0, 100000));
  }
  s += fd.PickValueInArray(BOSLUK);
  return s;
}

Json uye_degeri(FuzzedDataProvider& fd) {
  switch (fd.ConsumeIntegralInRange(0, 6)) {
    case 0: return fd.ConsumeIntegral<std::int64_t>();
    case 1: return fd.ConsumeIntegral<std::uint64_t>();
    case 2: return fd.ConsumeFloatingPoint<double>();
    case 3: return fd.ConsumeRandomLengthString(24);
    case 4: return sayi_metni(fd);
    case 5: return fd.ConsumeBool();
    default: return nullptr;
  }
}

// What an integer member must be stored as; none when this reader has no opinion.
using Beklenen = std::optional<std::optional<std::int64_t>>;
Beklenen beklenen_tamsayi(const Json& d) {
  constexpr auto EN_BUYUK = std::numeric_limits<std::int64_t>::max();
  constexpr auto EN_KUCUK = std::numeric_limits<std::int64_t>::min();
  if (d.is_number_unsigned()) {
    const auto u = d.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(EN_BUYUK) ? std::optional<std::int64_t>{} : static_cast<std::int64_t>(u);
  }
  if (d.is_number_integer()) return d.get<std::int64_t>();
  if (!d.is_string()) return std::optional<std::int64_t>{};
  std::string s = d.get<std::string>();
  constexpr std::string_view BOSLUK = " \t\n\r\f\v";
  const auto bas = s.find_first_not_of(BOSLUK);
  if (bas == std::string::npos) return std::optional<std::int64_t>{};
  s = s.substr(bas, s.find_last_not_of(BOSLUK) - bas + 1);
  // The C reader also takes hexadecimal; where that differs it has no say.
  if (s.find_first_of("xX") != std::string::npos || s.find('\0') != std::string::npos) return std::nullopt;
  errno = 0;
  char* son = nullptr;
  const double x = std::strtod(s.c_str(), &son);
  if (son != s.c_str() + s.size()) return std::optional<std::int64_t>{};
  if (std::isnan(x)) return std::int64_t{0};
  if (x >= 9223372036854775808.0) return EN_BUYUK;
  if (x < -9223372036854775808.0) return EN_KUCUK;
  return static_cast<std::int64_t>(x);
}

struct Tur {
  bool ornek_hatali = false;
  bool metrik_hatali = false;
  int reddeden = -1;  // index into TABLOLAR, -1 for none
  double ornek_ms = 0, metrik_ms = 0;
  std::vector<Json> satirlar;
};

Tur tur_oku(FuzzedDataProvider& fd) {
  Tur t;
  const auto sonuc = fd.ConsumeIntegralInRange(0, 3);
  t.ornek_hatali = sonuc == 3;
  t.metrik_hatali = sonuc == 2;
  t.reddeden = fd.ConsumeIntegralInRange(-1, 2);
  // cheap, near the budget, over it: the interval and the metric period move both ways
  constexpr double SURELER[] = {1, 40, 150, 900};
  t.ornek_ms = fd.PickValueInArray(SURELER);
  t.metrik_ms = fd.PickValueInArray(SURELER);
  const int n = fd.ConsumeIntegralInRange(0, EN_COK_SATIR);
  for (int i = 0; i < n; ++i) {
    Json satir = Json::object();
    satir["SID"] = uye_degeri(fd);
    if (fd.ConsumeBool()) satir["BLOKLAYAN"] = uye_degeri(fd);
    if (fd.ConsumeBool()) satir["USERNAME"] = uye_degeri(fd);
    t.satirlar.push_back(std::move(satir));
  }
  return t;
}

// What the script did so far, counted on its own.
struct Sayim {
  std::uint64_t ornek = 0, satir = 0, yazmaHata = 0, hata = 0, metrikHata = 0, metrikSatiri = 0;
  std::uint64_t toplamUs = 0;
  bool yazamiyor = false, kopuk = false, hataVar = false;
};

std::int64_t tek_sayi(sqlite::Baglanti& db, const char* sql) {
  auto d = db.hazirla(sql);
  gerekli(d.has_value(), "the store can be read", d ? "" : d.error());
  auto a = d->adim();
  gerekli(a.has_value() && *a, "the count has a row", sql);
  return d->tamsayi(0);
}

class Kosu {
 public:
  explicit Kosu(FuzzedDataProvider& fd) : fd_(fd) {}

  void calistir() {
    const fs::path yol = klasor() / "telemetri.db";
    for (const char* ek : {"", "-wal", "-shm"}) fs::remove(yol.string() + ek);
    auto k = telemetri_depo_ac(yol);
    gerekli(k.has_value(), "the store opens", k ? "" : k.error());
    kontrol_.emplace(std::move(*k));

    s_ = std::make_shared<IzlemeSayaclari>();
    s_->temelAralikMs = 1000;
    s_->aralikMs = 1000;
    s_->saklamaGun = 7;
    auto dur = std::make_shared<std::atomic<bool>>(false);

    DonguCagrilari c;
    c.ornek_al = [this]() -> Sonuc<std::vector<Json>> {
      ++tur_sayisi_;
      tur_ = tur_oku(fd_);
      metrik_yazilacak_ = metrik_soruldu_ = false;
      yeni_tur_ = true;
      reddet(tur_.reddeden);
      saat_ms_ += tur_.ornek_ms;
      if (tur_.ornek_hatali) return hata("ORA-03113: end-of-file on communication channel");
      return tur_.satirlar;
    };
    c.metrik = [this]() -> Sonuc<std::vector<Metrik>> {
      saat_ms_ += tur_.metrik_ms;
      metrik_soruldu_ = true;
      if (tur_.metrik_hatali) return hata("ORA-01031: insufficient privileges");
      metrik_yazilacak_ = true;
      return std::vector<Metrik>{{"exec", 1.0}};
    };
    DonguSaati saat{.monoton_ms = [this] { return saat_ms_; },
                    .epoch_sn = [] { return std::int64_t{1'700'000'000}; },
                    .bekle =
                        [this, dur](std::chrono::milliseconds m) {
                          if (yeni_tur_) tur_bitti();
                          yeni_tur_ = false;
                          saat_ms_ += static_cast<double>(m.count());
                          if (tur_sayisi_ >= EN_COK_TUR || fd_.remaining_bytes() == 0) dur->store(true);
                        }};
    izleme_dongusu("DEV", yol, s_, dur, c, saat);
    if (yeni_tur_) tur_bitti();
    kontrol_.reset();
  }

 private:
  // The store refuses inserts into one table, as a full disk would, or none.
  void reddet(int tablo) {
    if (tablo == reddeden_) return;
    if (reddeden_ >= 0) gerekli(kontrol_->calistir("DROP TRIGGER ret").has_value(), "the trigger drops", "");
    if (tablo >= 0) {
      const std::string sql = "CREATE TRIGGER ret BEFORE INSERT ON " + std::string(TABLOLAR[tablo]) +
                              " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
      gerekli(kontrol_->calistir(sql).has_value(), "the trigger is made", sql);
    }
    reddeden_ = tablo;
  }

  // Brings the script's count up to the cycle just run and holds the status and the store to it.
  void tur_bitti() {
    auto& b = beklenen_;
    b.kopuk = tur_.ornek_hatali;
    if (tur_.ornek_hatali) {
      ++b.hata;
      b.hataVar = true;
    } else {
      if (metrik_soruldu_ && tur_.metrik_hatali) ++b.metrikHata;
      const bool reddedildi = tur_.reddeden == 0 || (tur_.reddeden == 1 && !tur_.satirlar.empty()) ||
                              (tur_.reddeden == 2 && metrik_yazilacak_);
      b.yazamiyor = reddedildi;
      b.hataVar = reddedildi;
      if (reddedildi) {
        ++b.yazmaHata;
      } else {
        ++b.ornek;
        b.satir += tur_.satirlar.size();
        // the cost as the loop measures it: from the sample's start to the write
        b.toplamUs += sure_us(tur_.ornek_ms + (metrik_soruldu_ ? tur_.metrik_ms : 0));
        if (metrik_yazilacak_) ++b.metrikSatiri;
        satirlari_denetle();
      }
    }

    const Json j = izleme_durum_json(*s_, "DEV");
    const std::string d = j.dump(-1, ' ', true, Json::error_handler_t::replace);
    gerekli(j["ornek"].get<std::uint64_t>() == b.ornek, "samples counted are the samples stored", d);
    gerekli(j["satir"].get<std::uint64_t>() == b.satir, "rows counted are the rows stored", d);
    gerekli(j["yazmaHata"].get<std::uint64_t>() == b.yazmaHata, "every refused write is counted", d);
    gerekli(j["hata"].get<std::uint64_t>() == b.hata, "every failed sample is counted", d);
    gerekli(j["metrikHata"].get<std::uint64_t>() == b.metrikHata, "every failed metric query is counted", d);
    gerekli(j["kaydediyor"].get<bool>() == !b.yazamiyor, "recording while the last write went through", d);
    gerekli(j["kopuk"].get<bool>() == b.kopuk, "cut off while the last sample failed", d);
    gerekli(!j["sonHata"].is_null() == b.hataVar, "an error shown while the last cycle had one", d);
    gerekli(s_->toplamSureUs.load() == b.toplamUs, "the cost summed is the stored samples' cost", d);

    auto& db = *kontrol_;
    gerekli(tek_sayi(db, "SELECT count(*) FROM telemetri_ornek") == static_cast<std::int64_t>(b.ornek),
            "the store holds the samples counted", d);
    gerekli(tek_sayi(db, "SELECT count(*) FROM telemetri_oturum") == static_cast<std::int64_t>(b.satir),
            "the store holds the rows counted", d);
    gerekli(tek_sayi(db, "SELECT coalesce(sum(aktif), 0) FROM telemetri_ornek") == static_cast<std::int64_t>(b.satir),
            "each sample's active count is its rows", d);
    gerekli(tek_sayi(db, "SELECT count(*) FROM telemetri_metrik") == static_cast<std::int64_t>(b.metrikSatiri),
            "the store holds the metrics of the stored samples only", d);
  }

  void satirlari_denetle() {
    auto d = kontrol_->hazirla(
        "SELECT sid, bloklayan, kullanici FROM telemetri_oturum "
        "WHERE ornek_id = (SELECT max(id) FROM telemetri_ornek) ORDER BY rowid");
    gerekli(d.has_value(), "the rows can be read", d ? "" : d.error());
    std::size_t i = 0;
    for (; i < tur_.satirlar.size(); ++i) {
      const Json& satir = tur_.satirlar[i];
      const std::string metin = satir.dump(-1, ' ', true, Json::error_handler_t::replace);
      auto a = d->adim();
      gerekli(a.has_value() && *a, "every row of a stored sample is stored", metin);
      const auto tamsayi_denetle = [&](int sutun, const char* ad) {
        const auto it = satir.find(ad);
        const Beklenen b = beklenen_tamsayi(it == satir.end() ? Json() : *it);
        if (!b) return;
        if (!*b)
          gerekli(d->null_mu(sutun), "a member that is no integer is stored as NULL", metin);
        else
          gerekli(!d->null_mu(sutun) && d->tamsayi(sutun) == **b, "an integer member is stored as its value", metin);
      };
      tamsayi_denetle(0, "SID");
      tamsayi_denetle(1, "BLOKLAYAN");
      const auto it = satir.find("USERNAME");
      const bool metin_var = it != satir.end() && (it->is_number() || (it->is_string() && !it->get_ref<const std::string&>().empty()));
      gerekli(d->null_mu(2) != metin_var, "a text member is stored when it has text", metin);
      if (it != satir.end() && it->is_string() && metin_var)
        gerekli(d->metin(2) == it->get<std::string>(), "a text member is stored as it is", metin);
    }
    auto a = d->adim();
    gerekli(a.has_value() && !*a, "no row beyond the sample's own", "");
  }

  FuzzedDataProvider& fd_;
  std::optional<sqlite::Baglanti> kontrol_;
  std::shared_ptr<IzlemeSayaclari> s_;
  Tur tur_;
  Sayim beklenen_;
  int tur_sayisi_ = 0, reddeden_ = -1;
  bool yeni_tur_ = false, metrik_soruldu_ = false, metrik_yazilacak_ = false;
  double saat_ms_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  if (boyut == 0) return 0;
  FuzzedDataProvider fd(veri, boyut);
  Kosu(fd).calistir();
  return 0;
}
