#include "controls/Button.h"

#include "platform/Dialog.h"
#include "platform/Guard.h"

Button::Button(QWidget *parent) : QPushButton(parent)
{
    // Connected first, so it runs before any handler connected later.
    connect(this, &QAbstractButton::clicked, this, [this] {
        guard([this] {
            if (result == 0)
                return;
            if (auto *dialog = qobject_cast<Dialog *>(window()))
                dialog->setModalResult(result);
        });
    });
}
