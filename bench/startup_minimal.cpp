// The smallest Qt program that shows one empty window of the hub's size and
// quits after its first paint: the yardstick for the program's start-up.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "PaintClock.h"

class Empty : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        QTimer::singleShot(0, qApp, [] {
            reportFirstCompletePaint();
            QApplication::quit();
        });
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Empty window;
    window.setFixedSize(632, 573);
    window.show();
    return app.exec();
}
