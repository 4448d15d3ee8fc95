#pragma once
/// The preference store of a web page: the same per-key files as on the desktop, in a folder
/// the page fills from the browser's persistent storage (IndexedDB) before the game starts.
/// Every store that changes a file is written through to that storage at once, so a closed
/// tab loses nothing that was stored; a store that changes nothing writes nothing.

#include <memory>
#include <optional>
#include <string>

#include "platform/storage/PreferenceStore.h"

namespace engine {

/// Where the page mounts its persistent storage; the page's loader mounts the same path.
inline constexpr const char* kBrowserDataDir = "/puckbreak";

class BrowserPreferenceStore final : public PreferenceStore {
public:
    /// Wraps the store kept in the mounted folder.
    explicit BrowserPreferenceStore(std::unique_ptr<PreferenceStore> files);

    bool HasKey(const std::string& key) const override { return files_->HasKey(key); }
    std::optional<std::string> GetString(const std::string& key) const override { return files_->GetString(key); }
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;
    PreferenceRead Read(const std::string& key) const override { return files_->Read(key); }
    bool Flush() override { return files_->Flush(); }

private:
    void WriteOut();

    std::unique_ptr<PreferenceStore> files_;
};

}  // namespace engine
