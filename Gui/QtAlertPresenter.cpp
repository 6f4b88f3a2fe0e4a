#include "Gui/QtAlertPresenter.h"

#include "Gui/AlertDialog.h"

#include <QTimer>

namespace {

class DialogAlert : public Alert
{
public:
    explicit DialogAlert(AlertDialog *dialog) : m_dialog(dialog) {}
    void dismiss(int) override
    {
        if (m_dialog)
            m_dialog->close();
    }
    bool isVisible() const override { return m_dialog && m_dialog->isVisible(); }
    QString entryText() const override { return m_dialog ? m_dialog->entryText() : QString(); }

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
    dialog->open();
    return std::make_shared<DialogAlert>(dialog);
}
