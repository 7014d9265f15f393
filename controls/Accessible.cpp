#include "controls/Accessible.h"

#include "controls/Label.h"
#include "controls/Picture.h"

#include <QApplication>

namespace {

// A press counts only where a mouse click could land: the control is shown and
// enabled, and no modal window of the program stands in front of its window.
bool takesClicks(const QWidget *control)
{
    if (!control->isVisible() || !control->isEnabled())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == control->window();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt has no announcement before 6.8. What Orca speaks at once, wherever the
// focus is, is a notification that is shown: the message is shown as one,
// in a control of no size that the window holds for it.
class Announcer : public QWidget
{
public:
    explicit Announcer(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("announcer"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(0, 0);
    }

    QString message;
};

class AccessibleAnnouncer : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncer(Announcer *announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcer *>(widget())->message : QString();
    }
};
#endif

QAccessibleInterface *controlFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Picture"))
        if (auto *picture = qobject_cast<Picture *>(object))
            return new AccessiblePicture(picture);
    if (className == QLatin1String("Label"))
        if (auto *label = qobject_cast<Label *>(object))
            return new AccessibleLabel(label);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The announcer is a plain widget to Qt's meta-objects.
    if (auto *announcer = dynamic_cast<Announcer *>(object))
        return new AccessibleAnnouncer(announcer);
#endif
    return nullptr;
}

} // namespace

AccessiblePicture::AccessiblePicture(Picture *picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

Picture *AccessiblePicture::picture() const
{
    return static_cast<Picture *>(widget());
}

QAccessible::Role AccessiblePicture::role() const
{
    return picture()->isClickable() ? QAccessible::Button : QAccessible::Graphic;
}

QStringList AccessiblePicture::actionNames() const
{
    return picture()->isClickable() ? QStringList{pressAction()} : QStringList{};
}

void AccessiblePicture::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !picture()->isClickable() || !takesClicks(picture()))
        return;
    QMetaObject::invokeMethod(picture(), &Picture::clicked, Qt::QueuedConnection);
}

QStringList AccessiblePicture::keyBindingsForAction(const QString &) const
{
    return {};
}

AccessibleLabel::AccessibleLabel(Label *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

Label *AccessibleLabel::label() const
{
    return static_cast<Label *>(widget());
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::Role AccessibleLabel::role() const
{
    return label()->isClickable() ? QAccessible::Link : QAccessible::StaticText;
}

QStringList AccessibleLabel::actionNames() const
{
    return label()->isClickable() ? QStringList{pressAction()} : QStringList{};
}

void AccessibleLabel::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !label()->isClickable() || !takesClicks(label()))
        return;
    QMetaObject::invokeMethod(label(), &Label::clicked, Qt::QueuedConnection);
}

QStringList AccessibleLabel::keyBindingsForAction(const QString &) const
{
    return {};
}

void installAccessibleControls()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

void announce(QWidget *source, const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source, message);
    QAccessible::updateAccessibility(&event);
#else
    QWidget *window = source->window();
    auto *announcer = dynamic_cast<Announcer *>(
        window->findChild<QWidget *>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly));
    if (!announcer)
        announcer = new Announcer(window);
    // Shown anew, the notification is spoken anew, also with the same message.
    announcer->hide();
    announcer->message = message;
    announcer->show();
#endif
}
