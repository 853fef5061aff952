// The page's storage behind the browser's store: IndexedDB, kept by web/page/store.js, which
// reads it before the module starts and carries out the requests queued here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/page_store.h"

namespace backend::browser {

class IndexedDbStorage : public engine::PageStorage {
public:
    Loaded load() override;
    void write(const std::vector<engine::StoreMedium::Entry>& entries) override;
    void keepAside(std::string_view name) override;
    void retireOlderDatabase(std::string_view keptAs) override;
    std::string where() const override { return "the browser's store (IndexedDB lexifuse)"; }
};

}  // namespace backend::browser
