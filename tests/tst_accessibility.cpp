// What a screen reader is told about the pictures and labels, and what its press
// action does. The same interfaces reach AT-SPI in tests/e2e/accessibility.sh.
#include "support/ErrorBoxCatcher.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "controls/Label.h"
#include "controls/Picture.h"
#include "windows/CalculatorWindow.h"
#include "windows/HubWindow.h"
#include "windows/FarewellDialog.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"
#include "game/GameWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QLineEdit>
#include <QtTest>

namespace {

QAccessibleInterface *accessible(QWidget *window, const QString &control)
{
    QWidget *widget = window->findChild<QWidget *>(control);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// What a screen reader reads of a dialog as it opens: the texts of its labels
// that label nothing else, and its description.
QStringList readOnOpening(QAccessibleInterface *dialog)
{
    QStringList texts{dialog->text(QAccessible::Description)};
    QList<QAccessibleInterface *> pending{dialog};
    while (!pending.isEmpty()) {
        QAccessibleInterface *face = pending.takeFirst();
        for (int i = 0; i < face->childCount(); ++i)
            pending << face->child(i);
        if (face->role() == QAccessible::StaticText && face->relations().isEmpty())
            texts << face->text(QAccessible::Name);
    }
    return texts;
}

// The notifications shown in the window, as a screen reader finds them. Before
// Qt 6.8 a message to be spoken at once is shown as one; from Qt 6.8 on it is an
// announcement event, which reaches assistive technology only through a
// platform bridge (the offscreen platform has none): the Orca test hears it.
QStringList shownNotifications(QWidget *window)
{
    QStringList names;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        if (face && face->role() == QAccessible::Notification && !face->state().invisible)
            names << face->text(QAccessible::Name);
    }
    return names;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;
    // The farewell dialog with its controls.
    FarewellDialog *farewell() const { return farewellWithControls(*windows); }

public slots:
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void initTestCase();
    void hubHotspotsArePressableButtons_data();
    void hubHotspotsArePressableButtons();
    void everyClickablePictureSaysWhatItDoes();
    void plainPicturesAndLabelsAreNotPressable_data();
    void plainPicturesAndLabelsAreNotPressable();
    void homepageLabelIsALinkThatOpensTheHomepage();
    void pressOpeningTheGameReturnsBeforeTheGameRuns();
    void farewellCapsAreJaAndNein();
    void dialogsAreDialogsThatSayTheirTexts_data();
    void dialogsAreDialogsThatSayTheirTexts();
    void calculatorFieldSaysWhatToType();
    void calculationIsAnnouncedInLineOrder_data();
    void calculationIsAnnouncedInLineOrder();
    void homepageLinkIsReachedByTabAfterTheProps();
    void homepageLinkOpensOnReturnAndSpace();
    void homepageLinkShowsItsMarkOnlyForTheKeyboard();
    void noPressReachesTheHubBehindTheFarewellDialog();

private:
    QList<QUrl> opened;
};

void AccessibilityTest::initTestCase()
{
    windows = &createStartupForms();
    windows->hub().showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->hub()));
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
}

void AccessibilityTest::hubHotspotsArePressableButtons_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Friday mat") << "Image3" << "Freitag" << "Kirmesfreitag (21.10.2005)";
    QTest::newRow("Friday mat, right part") << "Image4" << "Freitag" << "Kirmesfreitag (21.10.2005)";
    QTest::newRow("Saturday mat") << "Image5" << "Samstag" << "Kirmessamstag (22.10.2005)";
    QTest::newRow("Sunday mat") << "Image7" << "Sonntag" << "Kirmessonntag (23.10.2005)";
    QTest::newRow("bottle") << "Image6" << "Kirmesrechner" << "Kirmesrechner";
    QTest::newRow("pocket computer") << "Image8" << "Anfahrt" << "So findet Ihr zur Kirmes in Tinkeln";
    QTest::newRow("camera") << "Image10" << "Bildergalerie" << "Bildergalerie";
}

void AccessibilityTest::hubHotspotsArePressableButtons()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, opens);
    hideAllButHub(*windows);
    QAccessibleInterface *face = accessible(&windows->hub(), control);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), name);
    QAccessibleActionInterface *actions = face->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(visibleWindows(*windows), QStringList{opens});
    hideAllButHub(*windows);
}

void AccessibilityTest::everyClickablePictureSaysWhatItDoes()
{
    // The game window is made on demand; one is made here so its pictures count
    // too. The farewell dialog builds its controls here if it has not yet.
    auto game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    farewell();
    int clickable = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A window that has not been shown yet builds its controls here.
        buildControls(window);
        for (Picture *picture : window->findChildren<Picture *>()) {
            // Windows owned by this one are visited on their own.
            if (!picture->isClickable() || picture->window() != window)
                continue;
            ++clickable;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(picture);
            const QString where = window->objectName() + QLatin1Char('.') + picture->objectName();
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(!picture->accessibleDescription().trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(face->text(QAccessible::Description) != face->text(QAccessible::Name), qPrintable(where));
            QCOMPARE(face->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        }
    }
    game.reset();
    Screen::instance().setCursor(crDefault);
    // Eight on the hub, Ja on the farewell dialog, the start picture of the game.
    QCOMPARE(clickable, 10);
}

void AccessibilityTest::plainPicturesAndLabelsAreNotPressable_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("banner") << "Image1" << QAccessible::Graphic << "Kirmes Tinkeln, 21. bis 23. Oktober";
    QTest::newRow("countdown heading") << "Label1" << QAccessible::StaticText << "Countdown ";
}

void AccessibilityTest::plainPicturesAndLabelsAreNotPressable()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QAccessibleInterface *face = accessible(&windows->hub(), control);
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Name), name);
    QVERIFY(face->actionInterface()->actionNames().isEmpty());
}

void AccessibilityTest::homepageLabelIsALinkThatOpensTheHomepage()
{
    opened.clear();
    QAccessibleInterface *link = accessible(&windows->hub(), "Label3");
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral(KIRMES_HOMEPAGE_HOST " "));
    QVERIFY(!link->text(QAccessible::Description).isEmpty());
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(opened, QList<QUrl>{QUrl(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS))});
}

void AccessibilityTest::pressOpeningTheGameReturnsBeforeTheGameRuns()
{
    // A press that opens a modal window must not keep the screen reader's call
    // waiting until that window is closed again.
    bool gameShown = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&gameShown, this] {
        if (auto *game = openGame(*windows); game && game->isVisible()) {
            gameShown = true;
            game->close();
        }
    });
    closer.start();
    QAccessibleInterface *console = accessible(&windows->hub(), "Image9");
    QCOMPARE(console->text(QAccessible::Name), QStringLiteral("Spiel Zoz ize Zoridizuzore"));
    console->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!gameShown);
    QTRY_VERIFY(gameShown);
    QTRY_VERIFY(!openGame(*windows));
}

void AccessibilityTest::farewellCapsAreJaAndNein()
{
    QAccessibleInterface *ja = accessible(farewell(), "Image1");
    QAccessibleInterface *nein = accessible(farewell(), "Image2");
    QCOMPARE(ja->text(QAccessible::Name), QStringLiteral("Ja"));
    QCOMPARE(ja->role(), QAccessible::Button);
    QCOMPARE(nein->text(QAccessible::Name), QStringLiteral("Nein"));
    // Nein cannot be clicked, so it offers no press either.
    QCOMPARE(nein->role(), QAccessible::Graphic);
    QVERIFY(nein->actionInterface()->actionNames().isEmpty());

    // Pressing Ja closes the dialog as a click would: the result is 4 (retry).
    QTimer::singleShot(0, this, [ja] { ja->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); });
    QCOMPARE(farewell()->showModal(), int(mrRetry));
}

void AccessibilityTest::dialogsAreDialogsThatSayTheirTexts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("farewell dialog") << "Form6" << QStringList{"Kommst Du zur \"Tinkelner Kirmes\"???  "};
    QTest::newRow("info box") << "AboutBox"
                              << QStringList{"Zoz ize Zoridizuzore", "5 Punkte wenn getroffen",
                                             "-1 Punkt wenn nicht getroffen ", "-2 Punkte wenn verpasst"};
    // The settings' values are no labels: the dialog's description tells them.
    QTest::newRow("options dialog") << "OptionsDlg"
                                    << QStringList{"Geschwindigkeit: 21", "Menge des Wumpelknechts: 20", "Spielzeit: 150"};
}

void AccessibilityTest::dialogsAreDialogsThatSayTheirTexts()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, texts);
    hideAllButHub(*windows);
    // Each is shown modally by its opener, as the program shows it.
    auto game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    game->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(game.get()));
    Dialog *shown = dialog == QLatin1String("Form6") ? static_cast<Dialog *>(&windows->farewell())
        : dialog == QLatin1String("AboutBox")        ? static_cast<Dialog *>(&windows->gameInfo())
                                                     : static_cast<Dialog *>(&windows->gameOptions());
    QWidget *opener = dialog == QLatin1String("Form6") ? static_cast<QWidget *>(&windows->hub()) : game.get();
    QAccessible::Role role = QAccessible::NoRole;
    QStringList read;
    QWindow *transientParent = nullptr;
    QTimer::singleShot(0, this, [&] {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(shown);
        role = face->role();
        read = readOnOpening(face);
        transientParent = shown->windowHandle()->transientParent();
        shown->close();
    });
    if (dialog == QLatin1String("OptionsDlg"))
        windows->gameOptions().showFor(game->game(), game.get());
    else
        shown->showModal(opener);
    QCOMPARE(role, QAccessible::Dialog);
    QCOMPARE(transientParent, opener->windowHandle());
    for (const QString &text : texts)
        QVERIFY2(read.join(QLatin1Char('|')).contains(text), qPrintable(text + QStringLiteral(" not in: ") + read.join(QLatin1Char('|'))));
    game.reset();
    Screen::instance().setCursor(crDefault);
}

void AccessibilityTest::noPressReachesTheHubBehindTheFarewellDialog()
{
    hideAllButHub(*windows);
    QStringList whileModal;
    QTimer::singleShot(0, this, [&whileModal, this] {
        accessible(&windows->hub(), "Image6")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(50);
        whileModal = visibleWindows(*windows);
        farewell()->close();
    });
    farewell()->showModal();
    QCOMPARE(whileModal, QStringList{QStringLiteral("Tschüss !!! Bis dann.....")});
    QTest::qWait(50);
    QCOMPARE(visibleWindows(*windows), QStringList{});
}

void AccessibilityTest::calculatorFieldSaysWhatToType()
{
    windows->calculator().ensureControls();
    QAccessibleInterface *field = accessible(&windows->calculator(), "Edit1");
    QCOMPARE(field->role(), QAccessible::EditableText);
    // The question the calculator's picture asks above the field.
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Wieviel Geld hast du dabei???"));
}

void AccessibilityTest::calculationIsAnnouncedInLineOrder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("announced");
    QTest::newRow("15 euros") << "15"
                              << QStringList{QStringLiteral("Dafür bekommst du auf unserer Kirmes: 1,00 Liter "
                                                            "BacardiCola. 0,30 Liter Schnaps. 3,00 Liter Weizen. "
                                                            "1,20 kg Bratwurst. 3,00 Liter Bier.")};
    // A refusal and a conversion error are message boxes, nothing more.
    QTest::newRow("refused") << "1001,01" << QStringList{};
    QTest::newRow("not a number") << "2.5" << QStringList{};
}

void AccessibilityTest::calculationIsAnnouncedInLineOrder()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, announced);
    CalculatorWindow &calculator = windows->calculator();
    calculator.showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    auto *field = calculator.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    field->setFocus(Qt::OtherFocusReason);
    field->setText(entry);

    const QStringList before = shownNotifications(&calculator);
    ErrorBoxCatcher boxes;
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(boxes.boxes.size(), announced.isEmpty() ? 1 : 0);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(shownNotifications(&calculator), announced.isEmpty() ? before : announced);
#endif
    // The focus stays in the field, ready for the next amount.
    if (!announced.isEmpty())
        QCOMPARE(QApplication::focusWidget(), field);
    calculator.close();
}

void AccessibilityTest::homepageLinkIsReachedByTabAfterTheProps()
{
    hideAllButHub(*windows);
    HubWindow &hub = windows->hub();
    hub.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hub));
    auto *camera = hub.findChild<QWidget *>(QStringLiteral("Image10"));
    auto *link = hub.findChild<QWidget *>(QStringLiteral("Label3"));
    camera->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&hub, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QTest::keyClick(&hub, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image3"));
    QTest::keyClick(&hub, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), link);
    // Said as a link, and with the address it opens.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(link);
    QCOMPARE(face->role(), QAccessible::Link);
    QVERIFY2(face->text(QAccessible::Description).contains(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS)),
             qPrintable(face->text(QAccessible::Description)));
}

void AccessibilityTest::homepageLinkOpensOnReturnAndSpace()
{
    hideAllButHub(*windows);
    HubWindow &hub = windows->hub();
    hub.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hub));
    auto *link = hub.findChild<QWidget *>(QStringLiteral("Label3"));
    link->setFocus(Qt::TabFocusReason);
    opened.clear();
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(link, Qt::Key_Space);
    // A held key repeats; the homepage opens once for it.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(link, &repeated);
    const QUrl homepage(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS));
    QCOMPARE(opened, (QList<QUrl>{homepage, homepage, homepage}));
    // Other keys do nothing there.
    QTest::keyClick(link, Qt::Key_A);
    QCOMPARE(opened.size(), 3);
}

void AccessibilityTest::homepageLinkShowsItsMarkOnlyForTheKeyboard()
{
    hideAllButHub(*windows);
    HubWindow &hub = windows->hub();
    hub.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hub));
    auto *link = hub.findChild<QWidget *>(QStringLiteral("Label3"));
    auto *camera = hub.findChild<QWidget *>(QStringLiteral("Image10"));
    camera->setFocus(Qt::OtherFocusReason);
    hub.setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage unmarked = link->grab().toImage();

    // The focus set without the keyboard shows no mark.
    link->setFocus(Qt::OtherFocusReason);
    QCOMPARE(link->grab().toImage(), unmarked);
    // Reached by Tab, the link is marked; left again, the mark goes.
    camera->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&hub, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QVERIFY(link->grab().toImage() != unmarked);
    QTest::keyClick(&hub, Qt::Key_Tab);
    QCOMPARE(link->grab().toImage(), unmarked);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    AccessibilityTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    return failures;
}

#include "tst_accessibility.moc"
