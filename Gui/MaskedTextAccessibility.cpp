#include "Gui/MaskedTextAccessibility.h"

#include <QLineEdit>
#include <QStyle>

#include <memory>

namespace {

// As many of the field's mask characters as the text has, so that offsets still add up.
QString masked(const QLineEdit &field, const QString &text)
{
    const QChar mask(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field));
    return QString(text.size(), mask);
}

template <typename Event, typename... Texts>
std::unique_ptr<QAccessibleEvent> copyOf(const QAccessibleTextCursorEvent &event, int position,
                                         const Texts &...texts)
{
    auto copy = std::make_unique<Event>(event.object(), position, texts...);
    copy->setCursorPosition(event.cursorPosition());
    return copy;
}

// The event with its text masked; none for an event that carries no text.
std::unique_ptr<QAccessibleEvent> maskedCopy(const QLineEdit &field, const QAccessibleEvent &event)
{
    const auto mask = [&field](const QString &text) { return masked(field, text); };
    switch (event.type()) {
    case QAccessible::TextInserted: {
        const auto &inserted = static_cast<const QAccessibleTextInsertEvent &>(event);
        return copyOf<QAccessibleTextInsertEvent>(inserted, inserted.changePosition(),
                                                  mask(inserted.textInserted()));
    }
    case QAccessible::TextRemoved: {
        const auto &removed = static_cast<const QAccessibleTextRemoveEvent &>(event);
        return copyOf<QAccessibleTextRemoveEvent>(removed, removed.changePosition(),
                                                  mask(removed.textRemoved()));
    }
    case QAccessible::TextUpdated: {
        const auto &updated = static_cast<const QAccessibleTextUpdateEvent &>(event);
        return copyOf<QAccessibleTextUpdateEvent>(updated, updated.changePosition(),
                                                  mask(updated.textRemoved()), mask(updated.textInserted()));
    }
    case QAccessible::ValueChanged:
        return std::make_unique<QAccessibleValueChangeEvent>(
            event.object(), mask(static_cast<const QAccessibleValueChangeEvent &>(event).value().toString()));
    default:
        return nullptr;
    }
}

} // namespace

void MaskedTextAccessibility::install()
{
    if (s_installed)
        return;
    s_installed = true;
    s_previous = QAccessible::installUpdateHandler(filter);
}

void MaskedTextAccessibility::forward(QAccessibleEvent *event)
{
    if (s_previous) {
        s_previous(event);
        return;
    }
    // With no handler before ours, Qt itself hands the event to the platform's bridge. The
    // handler put back is whichever is in place, ours or one installed later that calls ours.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

void MaskedTextAccessibility::filter(QAccessibleEvent *event)
{
    const auto *field = qobject_cast<const QLineEdit *>(event->object());
    const std::unique_ptr<QAccessibleEvent> copy =
        field && field->echoMode() != QLineEdit::Normal ? maskedCopy(*field, *event) : nullptr;
    forward(copy ? copy.get() : event);
}
