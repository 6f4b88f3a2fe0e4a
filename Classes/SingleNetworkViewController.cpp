#include "Classes/SingleNetworkViewController.h"

#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_SingleNetworkViewController.h"

#include <QIcon>

SingleNetworkViewController::SingleNetworkViewController(QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::SingleNetworkViewController>())
{
    m_ui->setupUi(this);
    m_ui->btnConnect->setObjectName(QStringLiteral("ConnectButton"));
    m_ui->btnConnect->setText(localizedString("ConnectionButtonKey"));
    m_ui->lablMACTitle->setText(localizedString("MACAddressMsgKey"));
    m_ui->lablAuthenticationTitle->setText(localizedString("SecurityMsgKey"));
    m_ui->lablStrengthTitle->setText(localizedString("SignalStrengthMsgKey"));
    m_ui->lablChannelTitle->setText(localizedString("ChannelMsgKey"));
    m_ui->lablNoiseTitle->setText(localizedString("NoiseMsgKey"));
    for (QLabel *caption : {m_ui->lablMACTitle, m_ui->lablAuthenticationTitle, m_ui->lablStrengthTitle,
                            m_ui->lablChannelTitle, m_ui->lablNoiseTitle})
        caption->setObjectName(caption->objectName() + QStringLiteral("Caption"));
    m_ui->lablNetworkName->setObjectName(QStringLiteral("DetailName"));
}

SingleNetworkViewController::~SingleNetworkViewController() = default;

void SingleNetworkViewController::fill(const Fields &fields)
{
    // Names from the air are shown as plain text with their control characters made visible.
    setWindowTitle(PrintableText::escaped(fields.title));
    m_ui->lablNetworkName->setText(PrintableText::escaped(fields.networkName));
    m_ui->lablMAC->setText(fields.mac);
    m_ui->lablAuthentication->setText(fields.authentication);
    m_ui->lablStrength->setText(fields.strength);
    m_ui->lablChannel->setText(fields.channel);
    m_ui->lablNoise->setText(fields.noise);
    m_fields = fields;
    m_ui->imgSecurityStatus->setPixmap(
        QIcon(QStringLiteral(":/images/") + fields.securityStatusIcon).pixmap(30, 30));
    emit headerItemsChanged();
}
