/*
 * Sizes a label to its text and reports a left press and release inside its box as a click, with
 * leftPressed linking the two events.
 */
#include "forms/Label.h"

#include <QMouseEvent>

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
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text), metrics.height());
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed = true;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !leftPressed)
        return;
    // Cleared even when the release falls outside the box, so one press gives at most one click.
    leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second release of a double click then finds no press, so the pair emits clicked() once.
    leftPressed = false;
    event->accept();
}
