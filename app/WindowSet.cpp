#include "app/WindowSet.h"

#include "assets/AssetCatalogue.h"
#include "controls/Accessible.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit7.h"
#include "forms/Unit8.h"
#include "game/Main.h"
#include "game/about.h"
#include "game/options.h"
#include "platform/Application.h"
#include "platform/Registry.h"

void createStartupForms()
{
    Application *app = Application::instance();
    app->setWindowIcon(AssetCatalogue::applicationIcon());
    installAccessibleControls();
    app->createForm(Form1);
    app->createForm(Form2);
    app->createForm(Form3);
    app->createForm(Form4);
    app->createForm(Form5);
    app->createForm(Form6);
    app->createForm(Form7);
    app->createForm(AboutBox);
    app->createForm(OptionsDlg);
    app->createForm(Form8);
}
