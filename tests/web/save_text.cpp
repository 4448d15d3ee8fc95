// save_text: prints the stored text the desktop game writes for the save record given as
// NAME=VALUE arguments (the record's field names; unnamed fields keep their defaults). The
// browser test compares the page's stored bytes with it.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>

#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveState.h"
#include "platform/storage/PreferenceStore.h"

namespace {

bool Assign(int32_t& field, const std::string& value) {
    char* end = nullptr;
    const long parsed = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0') return false;
    field = static_cast<int32_t>(parsed);
    return true;
}

bool Assign(bool& field, const std::string& value) {
    if (value != "true" && value != "false") return false;
    field = value == "true";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    game::SaveState record;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
        bool known = false;
        bool ok = true;
        const auto match = [&](const auto& field) {
            if (name != field.name) return;
            known = true;
            ok = Assign(record.*field.member, value);
        };
        std::apply([&](const auto&... field) { (match(field), ...); }, game::SaveState::XmlFields());
        if (!known || !ok) {
            std::cerr << "save_text: bad field '" << argument << "'\n";
            return 2;
        }
    }
    engine::MemoryPreferenceStore store;
    game::SaveManager::SaveTo(store, "save", record);
    std::cout << store.GetString("save").value_or("") << std::flush;
    return 0;
}
