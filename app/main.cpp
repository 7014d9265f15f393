#include "platform/Application.h"
#include "app/WindowSet.h"

int main(int argc, char *argv[])
{
    startAheadOfWindows();
    Application app(argc, argv);
    return app.run(createStartupForms);
}
