#include "controls/Button.h"

#include "platform/Form.h"
#include "platform/Guard.h"

Button::Button(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    // Connected first, so it runs before any handler connected later.
    connect(this, &QAbstractButton::clicked, this, [this] {
        guard([this] {
            if (result == 0)
                return;
            if (auto *form = qobject_cast<Form *>(window()))
                form->setModalResult(result);
        });
    });
}
