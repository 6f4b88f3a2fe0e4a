#include "Gui/QtAlertPresenter.h"

#include "Gui/AlertDialog.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class DialogAlert : public Alert
{
public:
    explicit DialogAlert(AlertDialog *dialog) : m_dialog(dialog) {}
    void dismiss(int) override
    {
        if (m_dialog)
            m_dialog->dismiss();
    }
    bool isVisible() const override { return m_dialog && m_dialog->isVisible(); }
    QString entryText() const override { return m_dialog ? m_dialog->entryText() : QString(); }

private:
    QPointer<AlertDialog> m_dialog;
};

// Dims the whole window behind an alert, however the window is resized meanwhile.
class AlertShade : public QWidget
{
public:
    explicit AlertShade(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("AlertShade"));
        setAttribute(Qt::WA_StyledBackground);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

} // namespace

std::shared_ptr<Alert> QtAlertPresenter::show(const AlertRequest &request, Receiver receiver)
{
    auto *dialog = new AlertDialog(request, m_window);
    // A closed alert is gone, whoever still holds its handle.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &AlertDialog::answered, dialog, [receiver](int index) {
        QTimer::singleShot(0, [receiver, index] { receiver(index); });
    });
    if (m_window) {
        // The window dims behind the alert while it is open.
        auto *shade = new AlertShade(m_window);
        shade->show();
        QObject::connect(dialog, &QObject::destroyed, shade, &QObject::deleteLater);
        // The keyboard goes back to the window: without a window manager nobody else hands it back.
        QObject::connect(dialog, &QDialog::finished, m_window,
                         [window = m_window] { window->activateWindow(); });
    }
    dialog->open();
    if (request.style == AlertRequest::Style::ActionSheet && m_window) {
        // Over the whole window, tab bar included, along its bottom edge.
        dialog->setFixedWidth(m_window->width());
        dialog->adjustSize();
        const QRect window = m_window->frameGeometry();
        dialog->move(window.left(), window.top() + window.height() - dialog->frameGeometry().height());
    }
    return std::make_shared<DialogAlert>(dialog);
}
