#pragma once

#include <QAccessibleWidget>

class Label;
class Picture;

// What a screen reader learns about the picture and label controls. Qt's own
// interfaces show a picture as an empty filler and a label as plain text; these
// add what the controls do: a picture or label with a click handler is a button
// or link with a press action, the others are a graphic or static text.
//
// The press action clicks the control as the mouse would, but only once the
// assistive technology's call has returned: a click that opens a modal window
// would otherwise keep the screen reader waiting until that window closes.

class AccessiblePicture : public QAccessibleWidget
{
public:
    explicit AccessiblePicture(Picture *picture);

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    Picture *picture() const;
};

class AccessibleLabel : public QAccessibleWidget
{
public:
    explicit AccessibleLabel(Label *label);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    Label *label() const;
};

// Registers the interfaces above with Qt's accessibility; call once, before the
// first window is created.
void installAccessibleControls();

// Has assistive technology speak the message now, after what it is saying,
// without moving the focus: for news that shows up away from the focus, such
// as the calculator's results beside its field. The message is about source
// and is told in source's window.
void announce(QWidget *source, const QString &message);
