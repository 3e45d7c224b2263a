// The citygame program.
#include "content/Content.h"
#include "engine/app/App.h"

int main(int argc, char** argv) {
    engine::App& app = engine::App::get();
    content::install(app);
    // What run returns becomes the exit status of the process.
    return app.run(argc, argv);
}
