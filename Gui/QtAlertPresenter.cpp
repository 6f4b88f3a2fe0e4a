#include "Gui/QtAlertPresenter.h"

#include "Gui/AlertDialog.h"
#include "Gui/AlertShade.h"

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
        shade = new AlertShade(m_window, dialog,
                               request.style == AlertRequest::Style::ActionSheet ? AlertShade::Place::Bottom
                                                                                 : AlertShade::Place::Centre);
        // The keyboard goes back to the window: without a window manager nobody else hands it back.
        QObject::connect(dialog, &QDialog::finished, m_window,
                         [window = m_window] { window->activateWindow(); });
    }
    dialog->open();
    if (shade)
        shade->placeDialog();
    return std::make_shared<DialogAlert>(dialog);
}
