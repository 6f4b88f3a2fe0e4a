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
    void setMessage(const QString &message) override
    {
        if (m_dialog)
            m_dialog->setMessage(message);
    }

private:
    QPointer<AlertDialog> m_dialog;
};

// Dims the whole window behind an alert and keeps the alert in its place, however the window
// is resized meanwhile: without a window manager nobody else moves it.
class AlertShade : public QWidget
{
public:
    AlertShade(QWidget *window, AlertDialog *dialog, bool sheet)
        : QWidget(window), m_dialog(dialog), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("AlertShade"));
        setAttribute(Qt::WA_StyledBackground);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

    // A sheet along the window's bottom edge over its whole width; an alert in its middle.
    void placeDialog()
    {
        if (!m_dialog)
            return;
        const QRect window = parentWidget()->frameGeometry();
        if (m_sheet) {
            m_dialog->setFixedWidth(parentWidget()->width());
            m_dialog->adjustSize();
            m_dialog->move(window.left(), window.bottom() + 1 - m_dialog->frameGeometry().height());
        } else {
            m_dialog->move(window.center() - (m_dialog->frameGeometry().center() - m_dialog->pos()));
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            placeDialog();
        }
        return false;
    }

private:
    QPointer<AlertDialog> m_dialog;
    bool m_sheet;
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
    AlertShade *shade = nullptr;
    if (m_window) {
        // The window dims behind the alert while it is open.
        shade = new AlertShade(m_window, dialog, request.style == AlertRequest::Style::ActionSheet);
        shade->show();
        QObject::connect(dialog, &QObject::destroyed, shade, &QObject::deleteLater);
        // The keyboard goes back to the window: without a window manager nobody else hands it back.
        QObject::connect(dialog, &QDialog::finished, m_window,
                         [window = m_window] { window->activateWindow(); });
    }
    dialog->open();
    // A sheet covers the whole window, tab bar included.
    if (shade && request.style == AlertRequest::Style::ActionSheet)
        shade->placeDialog();
    return std::make_shared<DialogAlert>(dialog);
}
