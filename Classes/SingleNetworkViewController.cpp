#include "Classes/SingleNetworkViewController.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_SingleNetworkViewController.h"

#include <QIcon>
#include <QPushButton>

#include <utility>

SingleNetworkViewController::SingleNetworkViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::SingleNetworkViewController>()),
      m_connection(delegate), m_delegate(delegate)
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
    connect(m_ui->btnConnect, &QPushButton::clicked, this, &SingleNetworkViewController::inputPWD);
}

ManualConnection::Network SingleNetworkViewController::network() const
{
    return {m_fields.networkName, m_fields.mac, m_fields.authentication};
}

void SingleNetworkViewController::inputPWD()
{
    const auto outcomeAnswered = [this](int index) { promptAnswered(index); };
    if (m_fields.authentication == u"OPEN") {
        m_connection.connect(network(), std::nullopt, outcomeAnswered);
        return;
    }
    AlertRequest prompt;
    prompt.title = localizedString("PasswordEntryRequestMsgKey");
    prompt.message = QStringLiteral(" ");
    prompt.buttons = {localizedString("CancelButtonKey"), localizedString("OkButtonKey")};
    prompt.entryField = AlertRequest::EntryField{
        m_PasswordVal.value_or(QString()), localizedString("PasswordMsgKey"), true, {}};
    m_prompt = m_delegate.platform().alerts.show(prompt, [this](int index) { promptAnswered(index); });
}

void SingleNetworkViewController::promptAnswered(int buttonIndex)
{
    const std::shared_ptr<Alert> prompt = std::exchange(m_prompt, nullptr);
    if (buttonIndex != 1 || !prompt)
        return;
    m_PasswordVal = prompt->entryText();
    m_connection.connect(network(), m_PasswordVal, [this](int index) { promptAnswered(index); });
    // A join the driver refused forgets what was typed.
    if (!m_connection.outcomePending())
        m_PasswordVal.reset();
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
