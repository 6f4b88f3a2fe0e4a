#include "Gui/RevealSwitch.h"

#include "Gui/MaskedTextAccessibility.h"
#include "Platform/LocalizedStringTable.h"

#include <QLineEdit>

RevealSwitch::RevealSwitch(QLineEdit *field, QWidget *parent)
    : QCheckBox(localizedString("showPasswordKey"), parent)
{
    setObjectName(QStringLiteral("RevealEntry"));
    // A finger's height, as every other control.
    setMinimumHeight(44);
    MaskedTextAccessibility::install();
    field->setEchoMode(QLineEdit::Password);
    connect(this, &QCheckBox::toggled, field,
            [field](bool shown) { field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
}
