#include "app/Application.h"
#include "app/Registry.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    return app.run(createStartupForms);
}
