/*
 * Collects a network's name, security and pass phrase and reports through a signal instead of a
 * return value. A change to the name or the security runs updateFields(), which decides whether
 * the password field and the join button can be used. Joining by mouse or by Enter ends in the
 * same button click, which emits joinAsked() and then closes the dialog. The receiver has to read
 * network() and passphrase() during that signal, as the dialog deletes itself after closing.
 */
#include "Classes/JoinOtherNetworkDialog.h"

#include "Core/PrintableText.h"
#include "Gui/RevealSwitch.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_JoinOtherNetworkDialog.h"

#include <QKeyEvent>
#include <QPushButton>

JoinOtherNetworkDialog::JoinOtherNetworkDialog(const QString &mac, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::JoinOtherNetworkDialog>()), m_mac(mac)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("JoinOtherDialog"));
    setWindowModality(Qt::WindowModal);
    // The dialog has to be created with new, and a plain pointer to it is not to be used once it
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(localizedString("joinOtherTitleKey"));
    m_ui->lablTitle->setText(localizedString("joinOtherTitleKey"));
    m_ui->lablTitle->setObjectName(QStringLiteral("AlertTitle"));
    m_ui->lablName->setText(localizedString("networkNameKey"));
    m_ui->lablSecurity->setText(localizedString("SecurityMsgKey"));
    m_ui->lablPassword->setText(localizedString("PasswordMsgKey"));
    m_ui->lablMACTitle->setText(localizedString("MACAddressMsgKey"));
    // A MAC address is read character by character: nothing in it may hide or reorder.
    m_ui->lablMAC->setText(PrintableText::strictlyEscaped(mac));
    m_ui->lablMACTitle->setVisible(!mac.isEmpty());
    m_ui->lablMAC->setVisible(!mac.isEmpty());
    // The label comes from a key such as securityWPA2Key, while the bare word WPA2 goes along as
    // item data. The other methods read the data back, so nothing depends on the language shown.
    for (const QString &word : securityWords())
        m_ui->comboSecurity->addItem(localizedString(("security" + word + "Key").toLatin1().constData()),
                                     word);
    m_ui->comboSecurity->setCurrentIndex(int(securityWords().indexOf(QStringLiteral("WPA2"))));
    m_ui->fieldsLayout->addRow(QString(), new RevealSwitch(m_ui->editPassword, this));
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_ui->editName, m_ui->comboSecurity, m_ui->editPassword})
        control->setMinimumHeight(44);
    // Each label in line with the middle of its field, not with its top.
    for (QLabel *label : {m_ui->lablName, m_ui->lablSecurity, m_ui->lablPassword}) {
        label->setMinimumHeight(44);
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    }

    QPushButton *cancel =
        m_ui->buttons->addButton(localizedString("CancelButtonKey"), QDialogButtonBox::ActionRole);
    QPushButton *join =
        m_ui->buttons->addButton(localizedString("JoinButtonKey"), QDialogButtonBox::ActionRole);
    // updateFields() and keyPressEvent() find the button by this name.
    join->setObjectName(QStringLiteral("JoinButton"));
    for (QPushButton *button : {cancel, join}) {
        // A push button in a dialog is auto-default otherwise and would take over as the default
        // on getting the focus.
        button->setAutoDefault(false);
        button->setMinimumHeight(44);
    }
    join->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(join, &QPushButton::clicked, this, [this] {
        // Sent before accept(), while the dialog and its fields still exist.
        emit joinAsked();
        accept();
    });
    connect(m_ui->editName, &QLineEdit::textChanged, this, &JoinOtherNetworkDialog::updateFields);
    connect(m_ui->comboSecurity, &QComboBox::currentIndexChanged, this,
            &JoinOtherNetworkDialog::updateFields);
    // No change has been signalled for the empty name, so the join button is switched off here.
    updateFields();
    m_ui->editName->setFocus();
}

JoinOtherNetworkDialog::~JoinOtherNetworkDialog() = default;

QStringList JoinOtherNetworkDialog::securityWords()
{
    return {QStringLiteral("OPEN"), QStringLiteral("WEP"), QStringLiteral("WPA2"), QStringLiteral("WPA3")};
}

void JoinOtherNetworkDialog::updateFields()
{
    const bool open = m_ui->comboSecurity->currentData().toString() == u"OPEN";
    // Typed text stays in the disabled field and can be used again when another security is
    // chosen; passphrase() leaves it out meanwhile.
    m_ui->editPassword->setEnabled(!open);
    // A name is what the driver looks for; without one there is nothing to join.
    if (auto *join = findChild<QPushButton *>(QStringLiteral("JoinButton")))
        join->setEnabled(!m_ui->editName->text().isEmpty());
}

void JoinOtherNetworkDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter joins from any field, a button with the keyboard pressing itself; Escape cancels.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else if (auto *join = findChild<QPushButton *>(QStringLiteral("JoinButton")); join->isEnabled())
            join->click();
        // Returning here keeps QDialog from handling Enter a second time. With the name empty the
        // join button is disabled, and Enter in a field does nothing.
        return;
    }
    QDialog::keyPressEvent(event);
}

void JoinOtherNetworkDialog::fill(const QString &name, const QString &security, const QString &passphrase)
{
    // A changed text fires textChanged, so the join button follows without a call to
    // updateFields().
    m_ui->editName->setText(name);
    // WPA is the first of the "WPA/WPA2" choice.
    const QString offered = security == u"WPA" ? QStringLiteral("WPA2") : security;
    if (const int choice = m_ui->comboSecurity->findData(offered); choice >= 0)
        m_ui->comboSecurity->setCurrentIndex(choice);
    m_ui->editPassword->setText(passphrase);
}

ManualConnection::Network JoinOtherNetworkDialog::network() const
{
    return {m_ui->editName->text(), m_mac, m_ui->comboSecurity->currentData().toString(),
            ManualConnection::NameFrom::Typed};
}

std::optional<QString> JoinOtherNetworkDialog::passphrase() const
{
    if (m_ui->comboSecurity->currentData().toString() == u"OPEN")
        return std::nullopt;
    // An empty field gives an empty string, not nullopt, so a secured network without a pass
    // phrase stays distinct from an open one.
    return m_ui->editPassword->text();
}
