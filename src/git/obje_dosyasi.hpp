#pragma once
// The file of a tracked object in the project's working tree and the content digest that tells
// whether the database, the working tree and HEAD hold the same text.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "git/kayit.hpp"

struct git_repository;
struct git_tree_entry;

namespace tessaravondel_lib::git {

// klasor/owner/tip/ad.sql. A name that starts with "/" or "\", holds a "\", has a drive prefix,
// an empty piece, a "." or ".." piece or a ".git" piece (in any case) is refused; a "/" inside the
// object's name makes a further folder, one in the owner or the type stays in its folder's name.
// Each piece is written as dosya_adi_parcasi makes it: a name with a line break or a device name
// gives a file of its own that no other name shares.
Sonuc<std::filesystem::path> obje_dosya_yolu(std::string_view klasor, std::string_view owner, std::string_view tip,
                                             std::string_view ad);
// "owner/tip/ad.sql" with the pieces as obje_dosya_yolu writes them: the key of the object's file
// in HEAD, in status lists and in the lists of paths to stage or commit.
std::string obje_goreli_yolu(std::string_view owner, std::string_view tip, std::string_view ad);
std::string obje_repo_yolu(const GitTrackedObject& o);

// 32 lower-case hexadecimal digits of MD5 over the text with its line ends made LF, trailing white
// space dropped from every line and from the whole.
std::string icerik_ozeti(std::string_view metin);
// MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits.
std::string md5_hex(std::string_view bayt);
// The bytes as UTF-8, each invalid sequence (its longest valid start) replaced by U+FFFD.
std::string utf8_onarimli(std::string_view bayt);

// Writes the text as the object's file: its folders are made as needed; a folder that resolves
// outside the project folder through a link is refused, and a link in the file's own place is
// replaced, never followed. Then son_bilinen_db_hash is the text's digest and bekleyen_db_hash
// is cleared; on failure the object is unchanged.
Sonuc<void> obje_dosyasi_yaz(std::string_view klasor, GitTrackedObject& obje, std::string_view metin);

// One object's text waiting to be written as its file.
struct ObjeYazimi {
  GitTrackedObject* obje;
  std::string metin;
};
struct ObjeYazimSonucu {
  std::size_t yazilan = 0;          // the first this many of the list, written and their digests set
  std::optional<std::string> hata;  // the failure that stopped the rest
};
// obje_dosyasi_yaz over a list, in its order, with the disk syncs of all of them taken together:
// the texts are written beside their places, synced, renamed over their places, and each folder
// synced once. The same files and digests as one call each; at the first failure the objects
// before it are written and the rest are left as they were.
ObjeYazimSonucu obje_dosyalari_yaz(std::string_view klasor, std::span<ObjeYazimi> yazimlar);

// The digest of the object's file as committed in HEAD, or none (no repository, unborn HEAD,
// no such path, not a blob).
std::optional<std::string> head_ozeti_oku(const std::string& klasor, std::string_view owner, std::string_view tip,
                                          std::string_view ad);

// After a commit of these repository paths: the listed objects' son_bilinen_git_hash becomes the
// digest of their working-tree file, or is cleared when it cannot be read as UTF-8.
void yolu_verilenleri_yeniden_ozetle(GitProje& proje, std::span<const std::string> yollar);

// The step of a pre-order walk of HEAD's tree: the wanted paths' blob digests into the map.
struct AgacDosyaToplayici {
  const std::set<std::string>* istenen;
  git_repository* depo;
  std::map<std::string, std::string>* sonuc;
  int adim(const char* ust, const git_tree_entry* girdi);
};
// The walk over the tree of HEAD's commit; an empty map when HEAD cannot be read.
std::map<std::string, std::string> head_ozetleri(git_repository* depo, const std::set<std::string>& istenen);

}  // namespace tessaravondel_lib::git
