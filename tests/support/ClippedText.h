#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

// Every text on the window that the user cannot read whole: a label whose text does not fit its
// rectangle, text cut short with an ellipsis, a button narrower than its text, a combo box or tab
// narrower than its text, and a text widget sticking out sideways past a widget holding it. One
// line each: what, which text, why.
inline QStringList clippedTexts(QWidget *top)
{
    QStringList found;
    const auto say = [&](QWidget *widget, const QString &text, const char *why) {
        found << QStringLiteral("%1 %2 \"%3\": %4")
                     .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text,
                          QLatin1String(why));
    };
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(top) || widget->width() <= 0)
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            const int margin = label->margin() + std::max(label->indent(), 0);
            const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            const int flags = int(label->alignment() & Qt::AlignHorizontal_Mask) |
                              (label->wordWrap() ? Qt::TextWordWrap : 0);
            // A word too long for the width sticks out of a wrapped label as a line too many does.
            const QRect needed =
                label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
            if (needed.width() > room.width() + 1 || needed.height() > room.height() + 1)
                say(widget, text, "does not fit its label");
            if (text.endsWith(u'…'))
                say(widget, text, "cut short");
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            if (text.isEmpty())
                continue;
            if (button->width() < button->sizeHint().width())
                say(widget, text, "button narrower than its text");
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            text = combo->currentText();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            if (combo->fontMetrics().horizontalAdvance(text) > field.width())
                say(widget, text, "combo box narrower than its text");
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int index = 0; index < tabs->count(); ++index) {
                const QString title = tabs->tabText(index);
                if (tabs->fontMetrics().horizontalAdvance(title) > tabs->tabRect(index).width())
                    say(widget, title, "tab narrower than its title");
                if (!tabs->rect().contains(tabs->tabRect(index)))
                    say(widget, title, "tab past the side of its bar");
                text += title;
            }
        } else {
            continue;
        }
        // Sideways only: a screen that scrolls holds texts below its bottom edge on purpose.
        for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect inHolder(widget->mapTo(holder, QPoint()), widget->size());
            if (inHolder.left() < 0 || inHolder.right() > holder->rect().right()) {
                say(widget, text, "sticks out past the side of what holds it");
                break;
            }
            if (holder == top)
                break;
        }
    }
    return found;
}
