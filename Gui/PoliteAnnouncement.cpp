#include "Gui/PoliteAnnouncement.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *announcement = qobject_cast<PoliteAnnouncement *>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    return nullptr;
}

} // namespace

PoliteAnnouncement::PoliteAnnouncement(QWidget *parent) : QWidget(parent)
{
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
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
