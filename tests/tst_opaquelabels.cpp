// Opaque labels fill their box with their window's colour before the text, also
// the ones whose text colour comes from a style sheet.
#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "controls/Label.h"

#include <QtTest>
#include <map>

class OpaqueLabelsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxIsMostlyTheWindowColour_data();
    void boxIsMostlyTheWindowColour();
};

void OpaqueLabelsTest::initTestCase()
{
    createStartupForms();
}

void OpaqueLabelsTest::boxIsMostlyTheWindowColour_data()
{
    QTest::addColumn<Label *>("label");
    QTest::addColumn<QColor>("windowColour");
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<Form *>(window);
        if (!form)
            continue;
        form->ensureControls(); // a hidden window builds its controls at its first show
        for (Label *label : form->findChildren<Label *>())
            // Labels without text (the calculator's results before a sum) have no box.
            if (label->isOpaque() && label->window() == form && !label->text().isEmpty())
                QTest::newRow(qPrintable(form->objectName() + QLatin1Char('.') + label->objectName()))
                    << label << form->palette().color(QPalette::Window);
    }
}

void OpaqueLabelsTest::boxIsMostlyTheWindowColour()
{
    QFETCH(Label *, label);
    QFETCH(QColor, windowColour);
    label->window()->show();
    const QImage drawn = label->grab().toImage();
    // The colour most pixels of the box have is the fill, whatever the text covers.
    std::map<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ++counts[drawn.pixel(x, y)];
    const auto fill = std::max_element(counts.begin(), counts.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    label->window()->hide();
    QCOMPARE(QColor(fill->first), windowColour);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    OpaqueLabelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_opaquelabels.moc"
