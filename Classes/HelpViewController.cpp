/*
 * Fills a legend of icons with localized texts and gives the pictures names for screen readers.
 * viewDidLoad() depends on its order: the labels get their texts first, and the pictures' names
 * are then read back from them. Pictures and labels are paired by object name, so the names in the
 * form are part of the logic.
 */
#include "Classes/HelpViewController.h"

#include "Classes/NetworkIcons.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/PageViews.h"
#include "Gui/LayoutPictures.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_HelpViewController.h"

HelpViewController::HelpViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::HelpViewController>()), m_delegate(delegate)
{
    m_ui->setupUi(this);
}

// The Ui class is complete only in this file, so the unique_ptr's deletion has to be compiled
// here.
HelpViewController::~HelpViewController() = default;

void HelpViewController::viewDidLoad()
{
    setWindowTitle(localizedString("helpKey"));
    m_ui->legendScroll->setAccessibleName(windowTitle());
    const std::pair<QLabel *, const char *> texts[] = {
        {m_ui->titleGroup1, "titleGroup1MsgKey"},
        {m_ui->titleGroup2, "titleGroup2MsgKey"},
        {m_ui->titleOpenNetwork, "titleOpenNetworkMsgKey"},
        {m_ui->detailOpenNetwork, "detailOpenNetworkMsgKey"},
        {m_ui->titleOpenConnected, "titleOpenConnectedMsgKey"},
        {m_ui->detailOpenConnected, "detailOpenConnectedMsgKey"},
        {m_ui->titleSecureNetwork, "titleSecureNetworkMsgKey"},
        {m_ui->detailSecureNetwork, "detailSecureNetworkMsgKey"},
        {m_ui->titleSecureConnected, "titleSecureConnectedMsgKey"},
        {m_ui->detailSecureConnected, "detailSecureConnectedMsgKey"},
        {m_ui->titleAdHocNetwork, "titleAdHocNetworkMsgKey"},
        {m_ui->detailAdHocNetwork, "detailAdHocNetworkMsgKey"},
        {m_ui->titleNetworkStrenghth, "titleNetworkStrenghthMsgKey"},
        {m_ui->detailNetworkStrength, "detailNetworkStrenghthMsgKey"},
        {m_ui->titleOpenKnown, "titleOpenKnownNetworkMsgKey"},
        {m_ui->detailOpenKnown, "detailOpenKnownNetworkMsgKey"},
        {m_ui->titleOpenKnownConnected, "titleOpenKnownConnectedMsgKey"},
        {m_ui->detailOpenKnownConnected, "detailOpenKnownConnectedMsgKey"},
        {m_ui->titleSecureKnown, "titleSecureKnownNetworkMsgKey"},
        {m_ui->detailSecureKnown, "detailSecureKnownNetworkMsgKey"},
        {m_ui->titleSecureKnownConnected, "titleSecureKnownConnectedMsgKey"},
        {m_ui->detailSecureKnownConnecte, "detailSecureKnownConnectedMsgKey"},
    };
    for (const auto &[label, key] : texts)
        label->setText(localizedString(key));
    LayoutPictures::show(this);
    // Each picture is named by the line beside it; the bars by what they stand for.
    for (QLabel *picture : findChildren<QLabel *>()) {
        // Cutting off the first three letters gives the part a picture shares with its title:
        // imgOpenKnown leads to titleOpenKnown. Renaming just one of the two in the form leaves
        // the picture unnamed here, and no error tells of it.
        const QString name = picture->objectName();
        if (!name.startsWith(u"img"))
            continue;
        // The last character is the strength to speak: imgNetworkStrength3 asks for
        // spokenSignal(3). This has to come before the title lookup, which would search for
        // titleNetworkStrength3.
        if (name.startsWith(u"imgNetworkStrength"))
            picture->setAccessibleName(NetworkIcons::spokenSignal(name.back().digitValue()));
        else if (const auto *title = findChild<QLabel *>(QStringLiteral("title") + name.mid(3)))
            picture->setAccessibleName(title->text());
    }
    PageViews::report(m_delegate.platform().analytics, QStringLiteral("/app/iphone/zorvi/3.0/HelpView"));
}
