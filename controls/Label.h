#pragma once

#include "controls/ClickTracker.h"

#include <QLabel>

// A label control: one line, left-aligned, sized to its text. When the text
// changes the box keeps its left and top and takes the text's width and height.
// It takes mouse presses in its box (so they do not reach the window beneath)
// and reports clicks. Given a focus policy, a clickable label acts on Return,
// Enter and Space as on a click, and marks the focus along its box once the
// keyboard has been used in its window, as the pictures do.
class Label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool opaque READ isOpaque WRITE setOpaque)

public:
    explicit Label(QWidget *parent = nullptr);

    void setText(const QString &text);

    // Opaque labels fill their box with the window colour before the text.
    bool isOpaque() const { return autoFillBackground(); }
    void setOpaque(bool on) { setAutoFillBackground(on); }

    // Whether a click does anything here: some handler listens to clicked().
    bool isClickable() const;

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();

    ClickTracker clicks;
};
