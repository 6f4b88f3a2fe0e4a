/*
 * Writes each alert request to the text stream as a single line and returns an alert that only
 * remembers whether it was dismissed.
 */
#include "App/PrintingAlertPresenter.h"

#include "Core/PrintableText.h"

namespace {

class PrintedAlert : public Alert
{
public:
    void dismiss(int) override { m_visible = false; }
    bool isVisible() const override { return m_visible; }
    QString entryText() const override { return {}; }

private:
    bool m_visible = true;
};

} // namespace

PrintingAlertPresenter::PrintingAlertPresenter(QTextStream &out) : m_out(out) {}

// The receiver is left unnamed and dropped, so no button answer comes back. A title "Joined" with
// a blank message prints just "Joined", without the colon.
std::shared_ptr<Alert> PrintingAlertPresenter::show(const AlertRequest &request, Receiver)
{
    QString line = PrintableText::escaped(request.title);
    if (!request.message.trimmed().isEmpty())
        line += QStringLiteral(": ") + PrintableText::escaped(request.message);
    m_out << line << Qt::endl;
    return std::make_shared<PrintedAlert>();
}
