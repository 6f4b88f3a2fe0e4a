#pragma once

#include <QCheckBox>

class QLineEdit;

// The switch beside a masked field that shows its text while on; it starts off. Shown text is
// ordinary text, and masked text stays masked to assistive technology.
class RevealSwitch : public QCheckBox
{
    Q_OBJECT

public:
    RevealSwitch(QLineEdit *field, QWidget *parent);
};
