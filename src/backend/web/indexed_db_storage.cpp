/*
 * Moves a store's records between the module and the page's JavaScript, which EM_JS functions
 * embed here as small calls. Loading asks first whether the store could be read, then fetches
 * counts and copies items one by one by index. Writing goes the other way in a single call, with
 * the entries flattened into arrays that the page's side cuts apart again.
 */
#include "backend/web/indexed_db_storage.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace backend::browser {

namespace {

// The page's side of each call lives in web/page/store.js as Module.page.store.
EM_JS(int, jsStoreReadable, (), { return Module.page.store.loaded().readable ? 1 : 0; });
EM_JS(int, jsStoreRecordCount, (), { return Module.page.store.loaded().records.length; });
EM_JS(int, jsStoreRecordValue, (int index),
      { return Module.page.store.loaded().records[index][1]; });
EM_JS(int, jsStoreUnreadableCount, (), { return Module.page.store.loaded().unreadable.length; });
// -1 means there is no older database, which keeps it apart from one that is present with 0 bytes.
EM_JS(int, jsStoreOlderSize, (), {
    const older = Module.page.store.loaded().older;
    return older ? older.length : -1;
});
// Copies the whole array without a bounds check, so `target` must have room for jsStoreOlderSize()
// bytes.
EM_JS(void, jsStoreOlderCopy, (char* target),
      { HEAPU8.set(Module.page.store.loaded().older, target); });
// Texts travel as UTF-8 in memory that malloc gave; the caller frees it.
EM_JS(char*, jsStoreText, (int which, int index), {
    const loaded = Module.page.store.loaded();
    const texts = [ loaded.failure, (loaded.records[index] || [])[0], loaded.unreadable[index] ];
    const text = texts[which];
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});
// The keys arrive joined without separators, and `lengths` counts bytes, not characters. For "ab"
// and "c" the lengths are 2 and 1, so the second key is read at keys + 2. HEAP32 is indexed in
// 4-byte steps, hence the shift of each address by 2.
EM_JS(void, jsStoreWrite, (const char* keys, const int* lengths, const int* values, int count), {
    const entries = [];
    let at = keys;
    for (let i = 0; i < count; ++i) {
        const length = HEAP32[(lengths >> 2) + i];
        entries.push([ UTF8ToString(at, length), HEAP32[(values >> 2) + i] ]);
        at += length;
    }
    Module.page.store.write(entries);
});
EM_JS(void, jsStoreKeepAside, (const char* name),
      { Module.page.store.keepAside(UTF8ToString(name)); });
EM_JS(void, jsStoreRetireOlder, (const char* keptAs),
      { Module.page.store.retireOlder(UTF8ToString(keptAs)); });

// The values index the `texts` array in jsStoreText, so both must keep the same order.
enum Text { kFailure = 0, kRecordKey = 1, kUnreadable = 2 };

std::string takeText(Text which, int index) {
    // Owns the malloc'd text, so it is freed even if building the returned string throws.
    const std::unique_ptr<char, decltype(&std::free)> text(jsStoreText(which, index), std::free);
    return text.get();
}

}  // namespace

engine::PageStorage::Loaded IndexedDbStorage::load() {
    Loaded loaded;
    loaded.readable = jsStoreReadable() != 0;
    // An unreadable store yields just its failure text; the lists stay empty.
    if (!loaded.readable) {
        loaded.failure = takeText(kFailure, 0);
        return loaded;
    }
    const int records = jsStoreRecordCount();
    for (int i = 0; i < records; ++i)
        loaded.records.emplace_back(takeText(kRecordKey, i), jsStoreRecordValue(i));
    const int unreadable = jsStoreUnreadableCount();
    for (int i = 0; i < unreadable; ++i)
        loaded.unreadable.push_back(takeText(kUnreadable, i));
    if (const int size = jsStoreOlderSize(); size >= 0) {
        std::string file(static_cast<std::size_t>(size), '\0');
        jsStoreOlderCopy(file.data());
        loaded.olderDatabase = std::move(file);
    }
    return loaded;
}

void IndexedDbStorage::write(const std::vector<engine::StoreMedium::Entry>& entries) {
    std::string keys;
    std::vector<int> lengths;
    std::vector<int> values;
    for (const auto& [key, value] : entries) {
        keys += key;
        lengths.push_back(static_cast<int>(key.size()));
        values.push_back(value);
    }
    // The page's side turns these buffers into its own strings and numbers during the call, so
    // they may be local.
    jsStoreWrite(keys.data(), lengths.data(), values.data(), static_cast<int>(entries.size()));
}

void IndexedDbStorage::keepAside(std::string_view name) {
    // A string_view need not end in a NUL, but UTF8ToString without a length reads up to one.
    const std::string terminated(name);
    jsStoreKeepAside(terminated.c_str());
}

void IndexedDbStorage::retireOlderDatabase(std::string_view keptAs) {
    const std::string terminated(keptAs);
    jsStoreRetireOlder(terminated.c_str());
}

}  // namespace backend::browser
