// puckbreak in a web page: no command line; the game itself, in a canvas that fills the page,
// with its progress in the browser's storage.
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/web/BrowserPreferenceStore.h"

int main() {
    app::Options options;
    options.dataDir = engine::kBrowserDataDir;  // the page mounts its storage there
    return app::Runner(options).Run();
}
