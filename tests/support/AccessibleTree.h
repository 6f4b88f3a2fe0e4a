#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <functional>

// The accessible tree under a widget as a screen reader walks it, through Qt's accessibility
// interface: what it finds wrong, and a way to find an element by what it says.
namespace AccessibleTree {

inline bool shown(QAccessibleInterface *element)
{
    return element && element->isValid() && !element->state().invisible;
}

// Every shown element under the root, the root included, depth first.
inline void walk(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    if (!shown(root))
        return;
    visit(root);
    for (int index = 0; index < root->childCount(); ++index)
        walk(root->child(index), visit);
}

inline void walk(QWidget *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    walk(QAccessible::queryAccessibleInterface(root), visit);
}

inline QString describe(QAccessibleInterface *element)
{
    QString path;
    for (QAccessibleInterface *step = element; step; step = step->parent()) {
        const QObject *object = step->object();
        path.prepend(QStringLiteral("/%1(%2)").arg(
            object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
            object ? object->objectName() : step->text(QAccessible::Name)));
    }
    return path;
}

// A screen reader takes these for other windows: one inside the window loses its focus events.
inline bool hasWindowRole(QAccessibleInterface *element)
{
    const QAccessible::Role role = element->role();
    return role == QAccessible::Border || role == QAccessible::Window || role == QAccessible::Dialog;
}

inline bool isInteractive(QAccessibleInterface *element)
{
    switch (element->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return element->state().focusable;
    }
}

// The faults of the tree under the root, one line each; the root itself may be a window.
inline QStringList faults(QWidget *root)
{
    QStringList found;
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(root);
    walk(top, [&](QAccessibleInterface *element) {
        if (element != top && hasWindowRole(element))
            found << QStringLiteral("window role %1 on %2").arg(element->role()).arg(describe(element));
        if (isInteractive(element) && element->text(QAccessible::Name).trimmed().isEmpty())
            found << QStringLiteral("no name on %1").arg(describe(element));
        if (element->role() == QAccessible::Slider) {
            QAccessibleValueInterface *value = element->valueInterface();
            if (!value || !(value->minimumValue().toDouble() < value->maximumValue().toDouble()) ||
                value->currentValue().toDouble() < value->minimumValue().toDouble() ||
                value->currentValue().toDouble() > value->maximumValue().toDouble() ||
                element->text(QAccessible::Value).isEmpty())
                found << QStringLiteral("no value or range on %1").arg(describe(element));
        }
    });
    return found;
}

// The first shown element with this role whose name starts with the text.
inline QAccessibleInterface *find(QWidget *root, QAccessible::Role role, const QString &name)
{
    QAccessibleInterface *found = nullptr;
    walk(root, [&](QAccessibleInterface *element) {
        if (!found && element->role() == role && element->text(QAccessible::Name).startsWith(name))
            found = element;
    });
    return found;
}

} // namespace AccessibleTree
