/*
 * Holds the global window pointers, which start out null, and passes ten of them in a fixed order
 * to the application's createForm(). Form8 comes last, after the two dialogs AboutBox and
 * OptionsDlg. SwatForm is not among the ten and is still null when createStartupForms() returns.
 */
#include "app/Registry.h"

#include "app/Application.h"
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

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;
TForm6 *Form6 = nullptr;
TForm7 *Form7 = nullptr;
TForm8 *Form8 = nullptr;
TAboutBox *AboutBox = nullptr;
TOptionsDlg *OptionsDlg = nullptr;
TSwatForm *SwatForm = nullptr;

void createStartupForms()
{
    Application *app = Application::instance();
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
