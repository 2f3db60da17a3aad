// Writes the UI's command types (names, argument keys and kinds in reading order, result types)
// from the merged command rows, as ui/src/api/komutlar.uretilen.ts holds them. With --denetle
// FILE it compares instead, and fails when the committed file has drifted from the rows.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "ipc/komut_tablosu.hpp"
#include "uygulama/komutlar.hpp"

namespace {

using tessaravondel_lib::ipc::ArgTuru;

bool secimli(ArgTuru t) {
  switch (t) {
    case ArgTuru::SecimliMetin:
    case ArgTuru::SecimliBool:
    case ArgTuru::SecimliI64:
    case ArgTuru::SecimliU64:
    case ArgTuru::SecimliUsize:
    case ArgTuru::SecimliJson:
    case ArgTuru::SecimliMetinListesi:
    case ArgTuru::SecimliMetinHaritasi: return true;
    default: return false;
  }
}

std::string_view ts_turu(ArgTuru t) {
  switch (t) {
    case ArgTuru::Metin:
    case ArgTuru::SecimliMetin: return "string";
    case ArgTuru::Bool:
    case ArgTuru::SecimliBool: return "boolean";
    case ArgTuru::I64:
    case ArgTuru::SecimliI64:
    case ArgTuru::U64:
    case ArgTuru::SecimliU64:
    case ArgTuru::Usize:
    case ArgTuru::SecimliUsize:
    case ArgTuru::F64: return "number";
    case ArgTuru::Json:
    case ArgTuru::SecimliJson:
    case ArgTuru::Kayit: return "unknown";
    case ArgTuru::MetinListesi:
    case ArgTuru::SecimliMetinListesi: return "string[]";
    case ArgTuru::JsonListesi:
    case ArgTuru::KayitListesi: return "unknown[]";
    case ArgTuru::MetinHaritasi:
    case ArgTuru::SecimliMetinHaritasi: return "Record<string, string>";
  }
  return "unknown";
}

// The result's JSON form as the row documents it, where it names a plain type.
std::string_view sonuc_turu(std::string_view s) {
  if (s == "null") return "null";
  if (s == "text") return "string";
  if (s == "text or null") return "string | null";
  if (s == "bool") return "boolean";
  if (s == "list of text") return "string[]";
  if (s.starts_with("integer") || s.starts_with("unsigned integer") || s == "signed integer") return "number";
  if (s == "signed integer or null") return "number | null";
  return "unknown";
}

std::string ts_dizesi(std::string_view s) {
  std::string c = "'";
  for (char ch : s) {
    if (ch == '\'' || ch == '\\') c += '\\';
    c += ch;
  }
  return c + "'";
}

std::string uret() {
  const auto satirlar = tessaravondel_lib::uygulama_komutlari().satirlar();
  std::ostringstream o;
  o << "// Generated from the back end's command rows by tests/yapi/komut_sarmalayici_uretici.cpp: do not edit.\n"
       "// After changing a row: build, then build/tests/komut_sarmalayici_uretici > ui/src/api/komutlar.uretilen.ts\n\n"
       "/** The arguments of each command; optional ones may be left out or sent as null. */\n"
       "export interface KomutArgumanlari {\n";
  for (const auto& k : satirlar) {
    o << "  " << k.ad << ": ";
    if (k.argumanlar.empty()) {
      o << "Record<string, never>;\n";
      continue;
    }
    o << "{";
    bool ilk = true;
    for (const auto& a : k.argumanlar) {
      o << (ilk ? " " : "; ") << a.anahtar << (secimli(a.tur) ? "?: " : ": ") << ts_turu(a.tur)
        << (secimli(a.tur) ? " | null" : "");
      ilk = false;
    }
    o << " };\n";
  }
  o << "}\n\n/** The result of each command where its form is a plain type; unknown otherwise. */\n"
       "export interface KomutSonuclari {\n";
  for (const auto& k : satirlar) o << "  " << k.ad << ": " << sonuc_turu(k.sonuc) << ";\n";
  o << "}\n\nexport type KomutAdi = keyof KomutArgumanlari;\n\n"
       "/** Argument keys in the order the back end reads them (the first bad one is the one refused). */\n"
       "export const KOMUT_ARGUMAN_SIRASI: { readonly [K in KomutAdi]: readonly (keyof KomutArgumanlari[K])[] } = {\n";
  for (const auto& k : satirlar) {
    o << "  " << k.ad << ": [";
    bool ilk = true;
    for (const auto& a : k.argumanlar) {
      o << (ilk ? "" : ", ") << ts_dizesi(a.anahtar);
      ilk = false;
    }
    o << "],\n";
  }
  o << "};\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string metin = uret();
  if (argc == 1) {
    std::cout << metin;
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--denetle") {
    std::ifstream f(argv[2], std::ios::binary);
    std::stringstream kayitli;
    kayitli << f.rdbuf();
    if (f && kayitli.str() == metin) return 0;
    std::cerr << argv[2] << " differs from the command rows; regenerate it:\n"
              << "  build/tests/komut_sarmalayici_uretici > ui/src/api/komutlar.uretilen.ts\n";
    return 1;
  }
  std::cerr << "usage: komut_sarmalayici_uretici [--denetle FILE]\n";
  return 2;
}
