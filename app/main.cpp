#include "platform/AheadWorker.h"
#include "platform/Application.h"
#include "app/WindowSet.h"

int main(int argc, char *argv[])
{
    // The work ahead starts before the application object, which then owns the worker.
    auto worker = std::make_unique<AheadWorker>();
    startAheadOfWindows();
    Application app(argc, argv, std::move(worker));
    return app.run(createStartupForms);
}
