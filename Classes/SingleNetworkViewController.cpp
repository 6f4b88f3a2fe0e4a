#include "Classes/SingleNetworkViewController.h"

#include "Classes/JoinOtherNetworkDialog.h"
#include "Classes/ShareNetworkViewController.h"
#include "Classes/SingleNetwork.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/PrintableText.h"
#include "Core/StoredDate.h"
#include "Core/WifiShareText.h"
#include "Gui/AdBannerView.h"
#include "Gui/AlertShade.h"
#include "Gui/NavigationStack.h"
#include "Gui/ResourcePicture.h"
#include "Platform/CredentialStore.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"
#include "ui_SingleNetworkViewController.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <utility>

SingleNetworkViewController::SingleNetworkViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::SingleNetworkViewController>()),
      m_connection(delegate), m_delegate(delegate)
{
    m_ui->setupUi(this);

    auto *manage = new QToolButton;
    manage->setObjectName(QStringLiteral("ManageButton"));
    manage->setIcon(ResourcePicture::icon(QStringLiteral("add.png")));
    manage->setAccessibleName(localizedString("manageNetworkKey"));
    manage->setToolTip(localizedString("manageNetworkTipKey"));
    manage->setAutoRaise(true);
    connect(manage, &QToolButton::clicked, this, &SingleNetworkViewController::showDialogActionButtons);
    setRightItem(manage);

    m_PasswordVal.reset();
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
    m_ui->btnShare->setObjectName(QStringLiteral("ShareButton"));
    m_ui->btnShare->setText(localizedString("shareButtonKey"));
    m_ui->btnShare->setToolTip(localizedString("shareButtonTipKey"));
    m_ui->btnShare->setAccessibleDescription(localizedString("shareButtonTipKey"));
    connect(m_ui->btnShare, &QPushButton::clicked, this, &SingleNetworkViewController::confirmShare);
    m_ui->btnDisconnect->setObjectName(QStringLiteral("DisconnectButton"));
    m_ui->btnDisconnect->setText(localizedString("DisconnectButtonKey"));
    connect(m_ui->btnDisconnect, &QPushButton::clicked, this,
            &SingleNetworkViewController::disconnectNetwork);
    m_ui->lablConnectionStatus->setObjectName(QStringLiteral("ConnectionStatus"));
    m_ui->lablConnectionStatus->setText(localizedString("connectedMsgKey"));
    connect(&delegate.connectionState(), &ConnectionState::changed, this,
            &SingleNetworkViewController::showConnectionState);

    // The screen lives as long as the application, and so does its one banner.
    auto *banner = new AdBannerView(QUrl(QString::fromUtf8(BuildSettings::adUrl)), delegate.platform().web,
                                    delegate.platform().urlOpener);
    m_ui->screenLayout->addWidget(banner, 0, Qt::AlignHCenter);
    banner->loadAd(QString::fromUtf8(BuildSettings::adUnit));
}

SingleNetworkViewController::~SingleNetworkViewController() = default;

void SingleNetworkViewController::fill(const Fields &fields)
{
    // Names from the air are shown as plain text with their control characters made visible.
    setWindowTitle(PrintableText::escaped(fields.title));
    m_ui->lablNetworkName->setText(PrintableText::escaped(fields.networkName));
    // A MAC address is read character by character: nothing in it may hide or reorder.
    m_ui->lablMAC->setText(PrintableText::strictlyEscaped(fields.mac));
    m_ui->lablAuthentication->setText(SingleNetwork::shownSecurity(fields.securityName));
    // The figure of 100 the auto-connect setting speaks of, and the driver's dBm, unit and all.
    m_ui->lablStrength->setText(QStringLiteral("%1 (%2 dBm)").arg(fields.strength).arg(fields.rssiDbm));
    m_ui->lablChannel->setText(fields.channel);
    m_ui->lablNoise->setText(fields.noise.isEmpty() ? localizedString("notReportedMsgKey")
                                                    : fields.noise + QStringLiteral(" dBm"));
    m_fields = fields;
    m_ui->imgSecurityStatus->setPixmap(ResourcePicture::icon(fields.securityStatusIcon).pixmap(30, 30));
    m_ui->imgSecurityStatus->setAccessibleName(fields.spokenStatus);
    // Arriving on Connect, a screen reader says which network it joins.
    m_ui->btnConnect->setAccessibleDescription(fields.spokenStatus);
    showConnectionState();
    emit headerItemsChanged();
}

// The status label needs just a matching MAC address; the disconnect button also needs a driver
// that is able to disconnect.
void SingleNetworkViewController::showConnectionState()
{
    const bool connected = m_delegate.connectionState().isJoined(m_fields.mac);
    m_ui->lablConnectionStatus->setVisible(connected);
    m_ui->btnDisconnect->setVisible(connected && m_delegate.canDisconnect());
}

void SingleNetworkViewController::disconnectNetwork()
{
    // Stays disabled until one of the two callbacks below runs, so a second click cannot queue
    // another disconnect behind the first.
    m_ui->btnDisconnect->setEnabled(false);
    // The driver answers later, from its own queue, and the screen may be gone by then; the
    // QPointer turns null in that case and the callbacks do nothing.
    const QPointer<SingleNetworkViewController> screen(this);
    m_delegate.disconnect(
        [screen](bool left) {
            if (!screen)
                return;
            screen->m_ui->btnDisconnect->setEnabled(true);
            // On success there is nothing to report: the delegate has already cleared the joined
            // network and set the status to NO before calling this.
            if (left)
                return;
            AlertRequest failed;
            failed.title = localizedString("connectionStatusTitleMsgKey");
            failed.message = localizedString("disconnectFailMsgKey");
            failed.buttons = {localizedString("OkButtonKey")};
            screen->m_delegate.platform().alerts.show(failed, [](int) {});
        },
        [screen] {
            // The delegate has said why; the button is there for another try.
            if (screen)
                screen->m_ui->btnDisconnect->setEnabled(true);
        });
}

QString SingleNetworkViewController::lastLoginLine() const
{
    return m_ui->lablLastLoginDate->text();
}

void SingleNetworkViewController::viewDidAppear()
{
    // Each visit looks the pass phrase up afresh: a sheet opened from the list may have left one.
    m_PasswordVal.reset();
    getKnownNetworkDataIf(network());
    // Space joins from the keyboard at once.
    m_ui->btnConnect->setFocus();
}

void SingleNetworkViewController::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click anywhere on the screen, or the Menu key, is the header's add button.
    event->accept();
    showDialogActionButtons();
}

void SingleNetworkViewController::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Menu:
        showDialogActionButtons();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Connect is the screen's default button; a button with the focus has pressed itself.
        m_ui->btnConnect->click();
        break;
    default:
        ViewController::keyPressEvent(event);
    }
}

void SingleNetworkViewController::viewWillDisappear()
{
    m_ui->lablLastLoginDate->clear();
    m_PasswordVal.reset();
    m_sharedEntry.reset();
    showShareButton();
}

void SingleNetworkViewController::getKnownNetworkDataIf(const ManualConnection::Network &shown)
{
    m_sharedEntry.reset();
    m_knownName.reset();
    SavedNetworks saved = m_delegate.savedNetworks();
    for (const KnownNetworkEntry &entry : saved.knownEntriesOf(shown.mac)) {
        // Another network under a copied MAC address gets neither the pass phrase nor the date.
        if (!entry.isSavedFor(shown.mac, shown.name, shown.security))
            continue;
        m_PasswordVal = saved.passphraseOf(entry);
        if (entry.hasName())
            m_knownName = entry.ssid;
        const std::optional<WifiShareText::Security> security = WifiShareText::securityOf(entry.security);
        // As the pass phrase, the last of several rows decides.
        m_sharedEntry.reset();
        if (!m_PasswordVal->isEmpty() && security && *security != WifiShareText::Security::Open)
            m_sharedEntry = entry;
        // A date not in the stored pattern (an empty one, or one written by hand) shows no date.
        // In the user's locale; the moment is wall-clock time, so it is shown with no zone.
        const std::optional<QDateTime> date = StoredDate::read(entry.lastLoginDate);
        m_ui->lablLastLoginDate->setText(date ? localizedString("lastLoginDateKey") + u' ' +
                                                    QLocale().toString(*date, QLocale::ShortFormat)
                                              : localizedString("lastLoginDateKey"));
    }
    showShareButton();
}

ManualConnection::Network SingleNetworkViewController::network() const
{
    return {m_fields.networkName, m_fields.mac, m_fields.authentication};
}

void SingleNetworkViewController::inputPWD()
{
    const auto outcomeAnswered = [this](int index) { promptAnswered(index); };
    // A hidden network is joined by its name, which only the person knows, or the known entry.
    if (m_fields.networkName == u"[hidden]") {
        joinOther(m_fields.mac)
            ->fill(m_knownName.value_or(QString()), m_fields.authentication,
                   m_PasswordVal.value_or(QString()));
        return;
    }
    if (m_fields.authentication == u"OPEN") {
        m_connection.connect(network(), std::nullopt, outcomeAnswered);
        return;
    }
    askForPassphrase(m_PasswordVal.value_or(QString()));
}

JoinOtherNetworkDialog *SingleNetworkViewController::joinOther(const QString &mac)
{
    auto *dialog = new JoinOtherNetworkDialog(mac, window());
    connect(dialog, &JoinOtherNetworkDialog::joinAsked, this, [this, dialog] {
        m_connection.connect(dialog->network(), dialog->passphrase(),
                             [this](int index) { promptAnswered(index); });
    });
    // Over the dimmed window, in its middle, as every alert is.
    auto *shade = new AlertShade(window(), dialog, AlertShade::Place::Centre);
    dialog->open();
    shade->placeDialog();
    return dialog;
}

void SingleNetworkViewController::askForPassphrase(const QString &text)
{
    AlertRequest prompt;
    prompt.title = localizedString("PasswordEntryRequestMsgKey");
    prompt.message =
        localizedString("passwordForNetworkMsgKey") + u' ' + PrintableText::escaped(m_fields.networkName);
    prompt.buttons = {localizedString("CancelButtonKey"), localizedString("OkButtonKey")};
    // Escape gives up on the pass phrase, as Cancel does; Enter is OK.
    prompt.cancelButton = 0;
    prompt.defaultButton = 1;
    prompt.entryField =
        AlertRequest::EntryField{text, localizedString("PasswordMsgKey"), true, QRect(12, 45, 260, 25)};
    m_prompt = m_delegate.platform().alerts.show(prompt, [this](int index) { promptAnswered(index); });
}

void SingleNetworkViewController::promptAnswered(int buttonIndex)
{
    // Every answer discards the prompt's entry field; the next prompt gets a new one.
    const std::shared_ptr<Alert> prompt = std::exchange(m_prompt, nullptr);
    if (buttonIndex != 1 || !prompt)
        return;
    const QString typed = prompt->entryText();
    m_PasswordVal = typed;
    const QPointer<SingleNetworkViewController> screen(this);
    m_connection.connect(network(), m_PasswordVal, [this](int index) { promptAnswered(index); },
                         {[screen] {
                              // A join the driver refused forgets what was typed.
                              if (screen)
                                  screen->m_PasswordVal.reset();
                          },
                          [screen, typed] {
                              // The typing comes back for a correction, never saved meanwhile.
                              if (screen)
                                  screen->askForPassphrase(typed);
                          }});
}

void SingleNetworkViewController::takeFromList(const Fields &fields)
{
    fill(fields);
    m_PasswordVal.reset();
    getKnownNetworkDataIf(network());
}

void SingleNetworkViewController::forgetNetwork()
{
    updateDatabase(m_fields.mac, u"ForgetNetwork");
}

void SingleNetworkViewController::ignoreNetwork()
{
    updateDatabase(m_fields.mac, u"IgnoreNetwork");
}

void SingleNetworkViewController::showDialogActionButtons()
{
    AlertRequest sheet;
    sheet.style = AlertRequest::Style::ActionSheet;
    sheet.title = localizedString("manageNetworkTitleKey");
    sheet.buttons = {localizedString("IgnoreButtonKey")};
    // Forget is offered while a pass phrase is held, which shifts Cancel: with it the buttons are
    // Ignore 0, Forget 1, Cancel 2; without it Cancel is 1. Ignore stays at 0, the destructive
    // button.
    if (m_PasswordVal)
        sheet.buttons.append(localizedString("ForgetButtonKey"));
    sheet.buttons.append(localizedString("CancelButtonKey"));
    sheet.destructiveButton = 0;
    sheet.cancelButton = int(sheet.buttons.size()) - 1;
    // Since index 1 can mean Forget or Cancel, the answer is passed on as the button's text, taken
    // from a copy of the list as it was shown. value() returns an empty text for an index outside
    // the list instead of reading past its end.
    m_delegate.platform().alerts.show(
        sheet, [this, buttons = sheet.buttons](int index) { sheetAnswered(buttons.value(index)); });
}

void SingleNetworkViewController::sheetAnswered(const QString &buttonText)
{
    if (buttonText == localizedString("ForgetButtonKey"))
        forgetNetwork();
    else if (buttonText == localizedString("IgnoreButtonKey"))
        ignoreNetwork();
}

void SingleNetworkViewController::updateDatabase(const QString &mac, QStringView action)
{
    SavedNetworks saved = m_delegate.savedNetworks();
    if (action == u"ForgetNetwork") {
        saved.forgetKnown(mac);
        // A forgotten network has no last login to show.
        m_ui->lablLastLoginDate->clear();
    } else if (action == u"IgnoreNetwork") {
        saved.ignore(mac, m_fields.networkName, m_fields.authentication,
                     StoredDate::text(m_delegate.platform().runLoop.now()));
    }
    m_PasswordVal.reset();
    m_sharedEntry.reset();
    showShareButton();
    emit savedNetworksChanged();
    // An ignored network is no longer listed, so its screen closes with it; one the file could
    // not take is still listed, and its screen stays.
    if (action == u"IgnoreNetwork" && navigationStack() && navigationStack()->top() == this &&
        saved.ignoredMacs().contains(mac))
        navigationStack()->pop();
}

void SingleNetworkViewController::showShareButton()
{
    m_ui->btnShare->setVisible(canShare());
    m_ui->btnShare->setEnabled(true);
}

void SingleNetworkViewController::confirmShare()
{
    if (!canShare())
        return;
    AlertRequest confirmation;
    confirmation.style = AlertRequest::Style::ActionSheet;
    confirmation.title = localizedString("shareConfirmTitleKey");
    confirmation.message = PrintableText::escaped(m_sharedEntry->ssid) + QStringLiteral("\n\n") +
                           localizedString("shareConfirmMsgKey");
    confirmation.buttons = {localizedString("shareShowButtonKey"), localizedString("CancelButtonKey")};
    // The sheet starts on Cancel: Escape or a hasty Enter keeps the pass phrase hidden.
    confirmation.cancelButton = 1;
    const QPointer<SingleNetworkViewController> screen(this);
    m_delegate.platform().alerts.show(confirmation, [screen](int index) {
        if (screen && index == 0)
            screen->share();
    });
}

void SingleNetworkViewController::share()
{
    if (!canShare())
        return;
    m_ui->btnShare->setEnabled(false);
    CredentialStore &store = m_delegate.platform().credentialStore;
    const QrEncoder &encoder = m_delegate.platform().qrEncoder;
    m_credentialReads.start([this, entry = *m_sharedEntry, &store, &encoder] {
        // The Secret Service may have to unlock its keyring first, asking the user.
        const auto share =
            NetworkShare::of(entry, store.read(entry.mac).value_or(entry.legacyPassword), encoder);
        // Queued to the screen, whose destruction waits for this read and drops what is queued.
        QMetaObject::invokeMethod(
            this, [this, mac = entry.mac, share] { shareReady(mac, share); }, Qt::QueuedConnection);
    });
}

void SingleNetworkViewController::shareReady(const QString &mac,
                                             const std::variant<NetworkShare, NetworkShare::Refusal> &share)
{
    showShareButton();
    // The person has moved on to another network, or away from this one.
    if (!canShare() || m_sharedEntry->mac != mac || !navigationStack() || navigationStack()->top() != this)
        return;
    if (const auto *shared = std::get_if<NetworkShare>(&share)) {
        navigationStack()->push(new ShareNetworkViewController(*shared), NavigationStack::Visit::Once);
        return;
    }
    using Refusal = NetworkShare::Refusal;
    const Refusal refusal = std::get<Refusal>(share);
    AlertRequest failed;
    failed.title = localizedString("shareFailedTitleKey");
    failed.message = localizedString(refusal == Refusal::NoPassphrase  ? "shareNoPassphraseMsgKey"
                                     : refusal == Refusal::NotSharable ? "shareNotSharableMsgKey"
                                                                       : "shareTooLongMsgKey");
    failed.buttons = {localizedString("OkButtonKey")};
    m_delegate.platform().alerts.show(failed, [](int) {});
}
