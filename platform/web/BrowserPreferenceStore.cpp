#include "platform/web/BrowserPreferenceStore.h"

#include <emscripten.h>

#include <utility>

namespace engine {

BrowserPreferenceStore::BrowserPreferenceStore(std::unique_ptr<PreferenceStore> files) : files_(std::move(files)) {}

bool BrowserPreferenceStore::SetString(const std::string& key, const std::string& value) {
    const bool stored = files_->SetString(key, value);
    if (stored) WriteOut();
    return stored;
}

bool BrowserPreferenceStore::DeleteKey(const std::string& key) {
    const bool deleted = files_->DeleteKey(key);
    if (deleted) WriteOut();
    return deleted;
}

void BrowserPreferenceStore::WriteOut() {
    // The page's loader keeps one write-out in flight and queues one more behind it, so a
    // burst of stores ends with the latest files in the browser's storage.
    EM_ASM({
        if (Module.persistStorage) Module.persistStorage();
    });
}

}  // namespace engine
