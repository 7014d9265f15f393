/*
 * Keeps a label as large as its text and turns mouse and keyboard input into clicked(). New text,
 * polishing and a font change all lead to fitToText(). Presses and releases go through the click
 * tracker, keys through the shared keyboard helpers. Focus changes only ask for a repaint, and
 * painting decides whether the mark shows.
 */
#include "controls/Label.h"
#include "controls/Contrast.h"
#include "controls/KeyboardUse.h"
#include "platform/Guard.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
}

void Label::setText(const QString &text)
{
    QLabel::setText(text);
    // Measuring needs the font loaded; a label that has not been polished yet
    // is measured when it is, so windows that stay hidden cost no font look-ups.
    if (testAttribute(Qt::WA_WState_Polished))
        fitToText();
}

void Label::fitToText()
{
    // An empty text gives width 0 but keeps the height of one line.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

bool Label::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&Label::clicked));
}

bool Label::event(QEvent *event)
{
    // The base class handles the polish event first; the text is measured after that.
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish)
        guard([this] { fitToText(); });
    return handled;
}

void Label::changeEvent(QEvent *event)
{
    guard([&] {
        QLabel::changeEvent(event);
        // A font change before polishing needs no measuring, since the polish event brings it.
        if (event->type() == QEvent::FontChange && testAttribute(Qt::WA_WState_Polished))
            fitToText();
    });
}

void Label::mousePressEvent(QMouseEvent *event)
{
    guard([&] {
        clicks.press(event);
    });
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    guard([&] {
        if (clicks.release(event, rect()))
            emit clicked();
    });
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    guard([&] {
        clicks.doubleClick(event);
    });
}

void Label::keyPressEvent(QKeyEvent *event)
{
    guard([&] {
        // Other keys, and click keys while nobody listens, go to the base class; a held key's
        // repeats are taken but emit nothing.
        if (!isClickable() || !isClickKey(event))
            QLabel::keyPressEvent(event);
        else if (takeClickKey(this, event))
            emit clicked();
    });
}

void Label::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void Label::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    // The text is painted first, so the mark lies on top of it.
    QLabel::paintEvent(event);
    if (showsFocusMark(this)) {
        QPainter painter(this);
        drawFocusMark(painter, rect(), palette().color(QPalette::Highlight));
    }
}
