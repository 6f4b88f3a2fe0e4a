#include "Gui/AlertDialog.h"

#include "Gui/ActivityIndicator.h"
#include "Gui/FocusAnnouncement.h"
#include "Gui/MaskedTextAccessibility.h"
#include "Gui/RevealSwitch.h"
#include "Platform/LocalizedStringTable.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

AlertDialog::AlertDialog(const AlertRequest &request, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Alert"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(request.title);
    setMinimumWidth(270);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);

    // The keyboard's place is drawn from the first focus on.
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_title = request.title;
    const auto addText = [&](const QString &text, const QString &name) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return label;
    };
    addText(request.title, QStringLiteral("AlertTitle"));
    // A progress alert has room for the step it is on, even before it has one to tell.
    if (!request.message.trimmed().isEmpty() || request.activityIndicator) {
        m_message = addText(request.message, QStringLiteral("AlertMessage"));
        m_message->setVisible(!request.message.trimmed().isEmpty());
    }
    if (request.entryField) {
        if (request.entryField->masked)
            MaskedTextAccessibility::install();
        m_entry = new QLineEdit(request.entryField->text, this);
        m_entry->setPlaceholderText(request.entryField->placeholder);
        m_entry->setEchoMode(request.entryField->masked ? QLineEdit::Password : QLineEdit::Normal);
        m_entry->setAccessibleName(request.entryField->placeholder);
        m_entry->setClearButtonEnabled(true);
        for (QToolButton *clear : m_entry->findChildren<QToolButton *>())
            clear->setAccessibleName(localizedString("clearEntryKey"));
        layout->addWidget(m_entry);
        if (request.entryField->masked)
            layout->addWidget(new RevealSwitch(m_entry, this));
    }
    if (request.activityIndicator) {
        auto *activity = new ActivityIndicator(request.activityIndicator->width(), this);
        activity->setObjectName(QStringLiteral("AlertActivity"));
        layout->addWidget(activity, 0, Qt::AlignHCenter);
    }
    if (request.style == AlertRequest::Style::ActionSheet) {
        // A column of choices, top to bottom in index order.
        for (int index = 0; index < request.buttons.size(); ++index) {
            auto *button = new QPushButton(request.buttons[index], this);
            button->setAutoDefault(false);
            if (index == request.destructiveButton)
                button->setObjectName(QStringLiteral("DestructiveButton"));
            if (index == request.cancelButton) {
                button->setObjectName(QStringLiteral("CancelButton"));
                // A sheet opens on its harmless choice, so a stray Enter destroys nothing.
                button->setFocus();
            }
            connect(button, &QPushButton::clicked, this, [this, index] { answer(index); });
            layout->addWidget(button);
        }
    } else if (!request.buttons.isEmpty()) {
        auto *buttons = new QDialogButtonBox(this);
        for (int index = 0; index < request.buttons.size(); ++index) {
            QPushButton *button = buttons->addButton(request.buttons[index], QDialogButtonBox::ActionRole);
            button->setAutoDefault(false);
            button->setDefault(index == defaultButtonOf(request));
            connect(button, &QPushButton::clicked, this, [this, index] { answer(index); });
        }
        buttons->setCenterButtons(true);
        layout->addWidget(buttons);
    }
    // A lone button is what Escape means too.
    m_cancelButton = request.buttons.size() == 1 ? std::optional<int>(0) : request.cancelButton;
    m_defaultButton = defaultButtonOf(request);
    setMessage(request.message);
}

std::optional<int> AlertDialog::defaultButtonOf(const AlertRequest &request)
{
    if (request.defaultButton)
        return request.defaultButton;
    if (request.buttons.size() == 1)
        return 0;
    return request.cancelButton;
}

void AlertDialog::setMessage(const QString &message)
{
    const QString shown = message.trimmed().isEmpty() ? QString() : message;
    if (m_message) {
        m_message->setText(shown);
        m_message->setVisible(!shown.isEmpty());
    }
    // The dialog is named by its title; what it says goes with it, and with every button, the
    // one with the keyboard being the one a screen reader reads.
    const QString status = shown.isEmpty() ? m_title : shown;
    setAccessibleDescription(status);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAccessibleDescription(status);
    if (auto *activity = findChild<ActivityIndicator *>())
        activity->setAccessibleName(status);
}

void AlertDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the button that has the keyboard, and from anywhere else (a prompt's entry
    // field, its switch) the alert's default button: on a desktop Enter confirms the typing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()); enter && button) {
        button->click();
        return;
    }
    if (enter && m_defaultButton) {
        answer(*m_defaultButton);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AlertDialog::event(QEvent *event)
{
    // The alert's first focus comes before it is active, and goes unsaid.
    if (event->type() == QEvent::WindowActivate)
        FocusAnnouncement::later(focusWidget());
    return QDialog::event(event);
}

void AlertDialog::answer(int buttonIndex)
{
    // Emitted before accept, so directly connected receivers can read entryText while the alert is
    // still open.
    emit answered(buttonIndex);
    accept();
}

void AlertDialog::dismiss()
{
    // The flag has to be set before close: QDialog handles the closing of a visible dialog by
    // calling reject, which would otherwise answer as the cancel button or, without one, keep the
    // alert open.
    m_dismissed = true;
    close();
}

void AlertDialog::reject()
{
    // Escape answers as the cancel button, where there is one; an alert without it stays.
    if (m_dismissed)
        QDialog::reject();
    else if (m_cancelButton)
        answer(*m_cancelButton);
}

QString AlertDialog::entryText() const
{
    // An alert without a field and one whose field was left blank both give an empty string.
    return m_entry ? m_entry->text() : QString();
}
