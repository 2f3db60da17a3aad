#pragma once
// git_projeler.json: every git project, read and written whole. Every read-modify-write holds
// git_projeler_kilidi from before the read until after the write; plain reads take no lock and,
// as the file is replaced by a rename, never see half of it.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "git/kayit.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib {
struct Indeks;
}

namespace tessaravondel_lib::git {

struct GitArkaPlanDurum;

// The process-wide lock of the project file's read-modify-writes. A holder that failed inside
// leaves nothing half written (the file is replaced whole), so later users are not refused.
std::mutex& git_projeler_kilidi();

Sonuc<std::filesystem::path> git_projeler_yolu(const VeriDizini& dizin);
Sonuc<std::vector<GitProje>> git_projeleri_oku(const VeriDizini& dizin);
Sonuc<void> git_projeleri_yaz(const VeriDizini& dizin, const std::vector<GitProje>& liste);

// The stored text of a list: the pretty form, "[]" for none.
std::string git_projeleri_metni(const std::vector<GitProje>& liste);
// A file's text as a list, or "git_projeler.json bozuk: " and the reader's message.
Sonuc<std::vector<GitProje>> git_projeleri_metinden(std::string_view metin);

// The first project of exactly that name, or "git projesi bulunamadı: " and the name.
Sonuc<GitProje> git_proje_bul(const VeriDizini& dizin, std::string_view ad);

// A re-saved project keeps its tracked objects; with another folder it loses what it knew of the
// repository side.
void git_proje_durumu_aktar(GitProje& yeni, const GitProje& eski);

// Every project, records of the old format brought to the current one from the catalogue (and
// the file saved when any was). The first form takes git_projeler_kilidi, the second is for
// holders of it.
Sonuc<std::vector<GitProje>> git_proje_listesi(const VeriDizini& dizin, Indeks& ix);
Sonuc<std::vector<GitProje>> git_proje_listesi_kilitli(const VeriDizini& dizin, Indeks& ix);
Sonuc<GitProje> git_proje_getir(const VeriDizini& dizin, Indeks& ix, std::string_view ad);

// Removes every project of the name and stops its poll thread; the remaining list.
Sonuc<std::vector<GitProje>> git_proje_sil(const VeriDizini& dizin, GitArkaPlanDurum& arka, std::string_view ad);

// Checks, prepares the repository (creating it only with consent), settles remote_url, saves and
// stops the project's running poll thread; the saved list.
Sonuc<std::vector<GitProje>> git_proje_olustur(const VeriDizini& dizin, GitArkaPlanDurum& arka, GitProje proje,
                                               bool klasor_onay);

}  // namespace tessaravondel_lib::git
