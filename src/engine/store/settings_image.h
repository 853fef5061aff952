// Reading the settings table out of the bytes of an SQLite database file, without SQLite: the
// browser's store takes in, once, the database an older page kept. It reads the file format's
// header, the schema table and the one WITHOUT ROWID table
//   settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)
// across any number of pages (interior pages, overflow chains), and nothing else. Whatever the
// bytes, it never reads outside them and never loops: a file it cannot read gives a reason.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct SettingsImage {
    std::map<std::string, std::int32_t, std::less<>> values;
    std::string problem;  // empty when the file was read; otherwise why it cannot be
};

SettingsImage readSettingsImage(std::string_view file);

}  // namespace engine
