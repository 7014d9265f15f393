#pragma once

// One process-wide reference per window instance. Form1 to Form8, AboutBox and
// OptionsDlg are set at start-up and stay valid until the program ends;
// SwatForm is valid exactly while a game window exists.
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TAboutBox;
class TOptionsDlg;
class TSwatForm;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
extern TForm5 *Form5;
extern TForm6 *Form6;
extern TForm7 *Form7;
extern TForm8 *Form8;
extern TAboutBox *AboutBox;
extern TOptionsDlg *OptionsDlg;
extern TSwatForm *SwatForm;

