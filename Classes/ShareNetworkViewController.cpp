#include "Classes/ShareNetworkViewController.h"

#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_ShareNetworkViewController.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

// From this width the words stand beside the code rather than under it.
constexpr int sideBySideWidth = 640;

} // namespace

ShareNetworkViewController::ShareNetworkViewController(NetworkShare share, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::ShareNetworkViewController>()),
      m_share(std::move(share))
{
    m_ui->setupUi(this);
    m_ui->screenLayout->setAlignment(m_ui->shareCard, Qt::AlignHCenter);
    setWindowTitle(localizedString("shareTitleKey"));
    const QString name = PrintableText::typable(m_share.ssid);
    m_ui->code->setCode(m_share.code);
    m_ui->code->setAccessibleName(localizedString("shareCodeNameKey") + u' ' + name);
    m_ui->lablNetworkCaption->setText(localizedString("shareNetworkCaptionKey"));
    m_ui->lablNetworkName->setText(name);
    m_ui->lablPassphraseCaption->setText(localizedString("sharePassphraseCaptionKey"));
    // As it is typed on the phone.
    m_ui->lablPassphrase->setText(PrintableText::typable(m_share.passphrase));
    m_ui->lablHint->setText(localizedString("shareHintKey"));
}

ShareNetworkViewController::~ShareNetworkViewController() = default;

void ShareNetworkViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    const bool wide = event->size().width() >= sideBySideWidth;
    m_ui->cardLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QrCodeView &code = *m_ui->code;
    if (wide) {
        // Side by side, the code is as tall as the window allows, up to a size read across a desk.
        const int side = std::clamp(event->size().height() - 120, code.minimumSizeHint().height(), 440);
        code.setFixedSize(side, side);
    } else {
        // Above the words, the code is as wide as the card.
        code.setMinimumSize(0, 0);
        code.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}
