#include "Gui/PoliteAnnouncement.h"

#include "Gui/AccessibleRole.h"

PoliteAnnouncement::PoliteAnnouncement(QWidget *parent) : QWidget(parent)
{
    useAccessibleRole<PoliteAnnouncement, QAccessible::Notification>();
    setObjectName(QStringLiteral("PoliteAnnouncement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
    hide();
}

void PoliteAnnouncement::announce(const QString &text)
{
    // Shown again, it is told again, even with the same text as before.
    hide();
    setAccessibleName(text);
    show();
}
