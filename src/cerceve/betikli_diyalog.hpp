// Scripted answers for the native file dialogs, for the end-to-end tests only: when the
// environment variable TSVDL_TEST_DIYALOGLARI names a JSON file holding an array of answers (a
// path, or null for "cancelled"), each file dialog takes the first answer and writes the rest
// back; a missing, unreadable or empty list cancels. Each dialog asked is appended as one JSON
// line to "<file>.kayit" (its kind and suggested name), so a test can see which dialog opened.
// The question after a page died twice at once takes its answer ("cik", "yeniden-yukle") the
// same way, as kind "cokme".
// This is test equipment, like the simulated database: without the variable nothing changes.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tessaravondel_lib::cerceve {

// The file named by TSVDL_TEST_DIYALOGLARI, or nothing when the dialogs are the real ones.
std::optional<std::filesystem::path> betikli_diyalog_dosyasi();

// Takes the next answer from `dosya` for a dialog of kind `tur` ("ac", "kaydet", "klasor", "cokme").
std::optional<std::filesystem::path> betikli_diyalog_yaniti(const std::filesystem::path& dosya, std::string_view tur,
                                                           std::string_view onerilen_ad);

}  // namespace tessaravondel_lib::cerceve
