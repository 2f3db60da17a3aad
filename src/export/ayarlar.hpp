#pragma once
// The settings of one schema export as the export window sends them, with the defaults a member
// takes when it is missing, and the saved profiles. Each record is described once (kayit.hpp):
// read from a JSON value (a member named twice cannot survive the parse, so the last one counts),
// written compactly in declaration order, which the settings digest of a run hashes.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::export_ {

struct SeciliObje {
  std::string owner;
  std::string ad;
  std::string tip;
  bool operator==(const SeciliObje&) const = default;
};

// The defaults of a missing member are empty lists, empty texts and false: not the window's
// starting values, which the window always sends in full.
struct Kapsam {
  std::vector<std::string> semalar;
  std::vector<std::string> tipler;
  std::string dahil;
  std::string haric;
  bool sistemHaric = false;
  bool yalnizValid = false;
  std::vector<SeciliObje> seciliObjeler;
  bool operator==(const Kapsam&) const = default;
};

struct Kural {
  std::string tip;
  std::string bul;
  std::string degistir;
  std::string not_;
  bool operator==(const Kural&) const = default;
};

struct DdlAyar {
  bool dahil = true;
  std::string drop = "yok";
  bool orReplace = true;
  std::string sonlandirici = ";";
  bool pretty = true;
  std::string semaAdi = "kaynak";
  std::string hedefSema;
  std::string uzunlukSemantigi = "kaynak";
  bool varsayilanlar = true;
  bool gorunmezSutunlar = true;
  bool storage = false;
  std::string tablespace = "kaynak";
  std::string tablespaceEsleme;
  bool segment = false;
  bool bolumleme = true;
  std::string constraintler = "ayri";
  bool fkSona = true;
  std::string indexler = "ayri";
  bool triggerlar = true;
  bool grantlar = true;
  bool yorumlar = true;
  std::string sequenceBaslangic = "guncel";
  bool istatistik = false;
  std::vector<Kural> kurallar;
  std::string dosyaBasi;
  std::string dosyaSonu;
  bool operator==(const DdlAyar&) const = default;
};

struct VeriAyar {
  bool dahil = true;
  std::vector<std::string> bicimler{"insert"};
  std::string insertTuru = "all";
  std::uint64_t commitSikligi = 1000;
  std::uint64_t satirLimiti = 0;
  std::string siralama = "pk";
  std::string whereFiltresi;
  std::string tarihBicimi = "to_date";
  std::string nullGosterimi = "bos";
  std::string ondalik = ".";
  std::string lob = "satir-ici";
  std::uint64_t lobSinirKb = 32;
  std::string csvAyirici = ",";
  bool csvBaslik = true;
  bool csvTirnak = false;
  bool csvBom = true;
  std::string xlsxDuzen = "obje-basina";
  bool xlsxTipli = true;
  std::string jsonBicimi = "dizi";
  bool operator==(const VeriAyar&) const = default;
};

struct CiktiAyar {
  std::string dizin;
  std::string altKlasor = "{baglanti}_{tarih}";
  std::string mevcutDosya = "sor";
  bool zip = false;
  std::string duzen = "tip-klasorleri";
  std::string adKalibi = "{sema}.{obje}.sql";
  bool bagimlilikSirasi = true;
  bool anaBetik = true;
  bool baslikYorumu = true;
  std::string kodlama = "UTF-8";
  std::string satirSonu = "LF";
  std::uint64_t bolmeMb = 10;
  std::uint64_t paralel = 4;
  std::uint64_t tampon = 5000;
  std::string hataOlursa = "devam";
  bool devamEt = true;
  std::string bitince = "klasor";
  bool operator==(const CiktiAyar&) const = default;
};

struct ExportAyarlari {
  Kapsam kapsam;
  DdlAyar ddl;
  VeriAyar veri;
  CiktiAyar cikti;
  bool operator==(const ExportAyarlari&) const = default;
};

// One saved profile. `ayarlar` is kept as the window sent it and never read as ExportAyarlari:
// the window normalises a profile when it loads one.
struct Profil {
  std::string ad;
  std::optional<std::string> baglanti;
  std::string sonKullanim;
  Json ayarlar;
  bool operator==(const Profil&) const = default;
};

namespace ayar_ic {
// A missing member of a section takes the value the section's default holds.
template <class R, auto Uye>
auto varsayilan_uye() {
  return R{}.*Uye;
}
}  // namespace ayar_ic

constexpr auto kayit_tanimi(std::type_identity<SeciliObje>) {
  using S = SeciliObje;
  return kayit<S>("SeciliObje", alan("owner", &S::owner), alan("ad", &S::ad), alan("tip", &S::tip));
}

constexpr auto kayit_tanimi(std::type_identity<Kapsam>) {
  using K = Kapsam;
  return kayit<K>("Kapsam", alan("semalar", &K::semalar).varsayilan(), alan("tipler", &K::tipler).varsayilan(),
                  alan("dahil", &K::dahil).varsayilan(), alan("haric", &K::haric).varsayilan(),
                  alan("sistemHaric", &K::sistemHaric).varsayilan(),
                  alan("yalnizValid", &K::yalnizValid).varsayilan(),
                  alan("seciliObjeler", &K::seciliObjeler).varsayilan());
}

constexpr auto kayit_tanimi(std::type_identity<Kural>) {
  using K = Kural;
  return kayit<K>("Kural", alan("tip", &K::tip).varsayilan(), alan("bul", &K::bul).varsayilan(),
                  alan("degistir", &K::degistir).varsayilan(), alan("not", &K::not_).varsayilan());
}

#define TSVDL_VA(R, uye) alan(#uye, &R::uye).varsayilan(&ayar_ic::varsayilan_uye<R, &R::uye>)

constexpr auto kayit_tanimi(std::type_identity<DdlAyar>) {
  using D = DdlAyar;
  return kayit<D>("DdlAyar", TSVDL_VA(D, dahil), TSVDL_VA(D, drop), TSVDL_VA(D, orReplace), TSVDL_VA(D, sonlandirici),
                  TSVDL_VA(D, pretty), TSVDL_VA(D, semaAdi), TSVDL_VA(D, hedefSema), TSVDL_VA(D, uzunlukSemantigi),
                  TSVDL_VA(D, varsayilanlar), TSVDL_VA(D, gorunmezSutunlar), TSVDL_VA(D, storage),
                  TSVDL_VA(D, tablespace), TSVDL_VA(D, tablespaceEsleme), TSVDL_VA(D, segment), TSVDL_VA(D, bolumleme),
                  TSVDL_VA(D, constraintler), TSVDL_VA(D, fkSona), TSVDL_VA(D, indexler), TSVDL_VA(D, triggerlar),
                  TSVDL_VA(D, grantlar), TSVDL_VA(D, yorumlar), TSVDL_VA(D, sequenceBaslangic),
                  TSVDL_VA(D, istatistik), TSVDL_VA(D, kurallar), TSVDL_VA(D, dosyaBasi), TSVDL_VA(D, dosyaSonu));
}

constexpr auto kayit_tanimi(std::type_identity<VeriAyar>) {
  using V = VeriAyar;
  return kayit<V>("VeriAyar", TSVDL_VA(V, dahil), TSVDL_VA(V, bicimler), TSVDL_VA(V, insertTuru),
                  TSVDL_VA(V, commitSikligi), TSVDL_VA(V, satirLimiti), TSVDL_VA(V, siralama),
                  TSVDL_VA(V, whereFiltresi), TSVDL_VA(V, tarihBicimi), TSVDL_VA(V, nullGosterimi),
                  TSVDL_VA(V, ondalik), TSVDL_VA(V, lob), TSVDL_VA(V, lobSinirKb), TSVDL_VA(V, csvAyirici),
                  TSVDL_VA(V, csvBaslik), TSVDL_VA(V, csvTirnak), TSVDL_VA(V, csvBom), TSVDL_VA(V, xlsxDuzen),
                  TSVDL_VA(V, xlsxTipli), TSVDL_VA(V, jsonBicimi));
}

constexpr auto kayit_tanimi(std::type_identity<CiktiAyar>) {
  using C = CiktiAyar;
  return kayit<C>("CiktiAyar", TSVDL_VA(C, dizin), TSVDL_VA(C, altKlasor), TSVDL_VA(C, mevcutDosya), TSVDL_VA(C, zip),
                  TSVDL_VA(C, duzen), TSVDL_VA(C, adKalibi), TSVDL_VA(C, bagimlilikSirasi), TSVDL_VA(C, anaBetik),
                  TSVDL_VA(C, baslikYorumu), TSVDL_VA(C, kodlama), TSVDL_VA(C, satirSonu), TSVDL_VA(C, bolmeMb),
                  TSVDL_VA(C, paralel), TSVDL_VA(C, tampon), TSVDL_VA(C, hataOlursa), TSVDL_VA(C, devamEt),
                  TSVDL_VA(C, bitince));
}

constexpr auto kayit_tanimi(std::type_identity<ExportAyarlari>) {
  using E = ExportAyarlari;
  return kayit<E>("ExportAyarlari", alan("kapsam", &E::kapsam).varsayilan(), alan("ddl", &E::ddl).varsayilan(),
                  alan("veri", &E::veri).varsayilan(), alan("cikti", &E::cikti).varsayilan());
}

#undef TSVDL_VA

constexpr auto kayit_tanimi(std::type_identity<Profil>) {
  using P = Profil;
  return kayit<P>("Profil", alan("ad", &P::ad), alan("baglanti", &P::baglanti),
                  alan("sonKullanim", &P::sonKullanim).varsayilan(), alan("ayarlar", &P::ayarlar));
}

// The readers of the commands that take `ayarlar` as a free value: the reader's text unprefixed.
Sonuc<ExportAyarlari> export_ayarlari_coz(const Json& deger);

}  // namespace tessaravondel_lib::export_
