/*
 * Fills a screen of texts, links and driver details from the build settings, the string table and
 * the platform the delegate holds. The constructor builds the form and connects the buttons; the
 * texts wait for viewDidLoad(). The three button slots share open(), which hands the address to
 * the platform's URL opener. Nothing here listens for changes, so the driver shown is the one in
 * use when the view loaded.
 */
#include "Classes/AboutViewController.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/DriverChoice.h"
#include "Core/PageViews.h"
#include "Gui/LayoutPictures.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/UrlOpener.h"
#include "ui_AboutViewController.h"

#include <QDir>
#include <QFileInfo>

AboutViewController::AboutViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::AboutViewController>()), m_delegate(delegate)
{
    m_ui->setupUi(this);
    connect(m_ui->homePage, &QPushButton::clicked, this, &AboutViewController::homePage);
    connect(m_ui->supportPage, &QPushButton::clicked, this, &AboutViewController::supportPage);
    connect(m_ui->contributePage, &QPushButton::clicked, this, &AboutViewController::contributePage);
}

// Defined here and not in the header, where the Ui class is only declared: the unique_ptr needs
// the complete type to delete it.
AboutViewController::~AboutViewController() = default;

void AboutViewController::viewDidLoad()
{
    setWindowTitle(localizedString("aboutKey"));
    m_ui->aboutScroll->setAccessibleName(windowTitle());
    m_ui->homePage->setText(localizedString("HomePageTitleMsgKey"));
    m_ui->supportPage->setText(localizedString("SupportPageTitleMsgKey"));
    m_ui->contributePage->setText(localizedString("ContributePageTitleMsgKey"));
    // Each tooltip shows the address its button opens, so it has to name the same constant as the
    // button's slot.
    m_ui->homePage->setToolTip(QString::fromUtf8(BuildSettings::donationUrl));
    m_ui->supportPage->setToolTip(QString::fromUtf8(BuildSettings::supportUrl));
    m_ui->contributePage->setToolTip(QString::fromUtf8(BuildSettings::contributionUrl));

    m_ui->lablApplicationName->setText(QStringLiteral("Zorvi"));
    m_ui->lablVersion->setText(localizedString("aboutVersionMsgKey") + u' ' + QStringLiteral(ZORVI_VERSION));
    m_ui->lablDescription->setText(localizedString("aboutDescriptionMsgKey"));
    m_ui->lablDriverTitle->setText(localizedString("aboutDriverMsgKey"));
    showDriver();
    m_ui->lablLicenseTitle->setText(localizedString("aboutLicenseMsgKey"));
    m_ui->lablLicense->setText(QString::fromUtf8(BuildSettings::license));
    LayoutPictures::show(this);
    // Reads the label's text back, so the label has to be filled in first.
    m_ui->imgApplication->setAccessibleName(m_ui->lablApplicationName->text());

    PageViews::report(m_delegate.platform().analytics, QStringLiteral("/app/iphone/zorvi/3.0/AboutView"));
}

void AboutViewController::showDriver()
{
    // The plugins that come with Zorvi, by the service each drives.
    static const std::pair<const char16_t *, const char *> named[] = {
        {u"sim", "aboutSimulatedDriverMsgKey"},
        {u"networkmanager", "aboutNetworkManagerDriverMsgKey"},
        {u"wpasupplicant", "aboutWpaSupplicantDriverMsgKey"},
    };
    const QString library = m_delegate.platform().driverLibrary;
    const bool simulated = DriverChoice::isSimulated(library);
    const QString plugin = DriverChoice::pluginName(library);
    // The file name is the fallback, replaced below when the plugin is in the table: sim gets its
    // own text, while a plugin the table lacks is shown by its file name.
    m_ui->lablDriver->setText(QFileInfo(library).fileName());
    for (const auto &[name, key] : named) {
        if (plugin == QStringView(name))
            m_ui->lablDriver->setText(localizedString(key));
    }
    m_ui->lablDriverPath->setText(QDir::toNativeSeparators(library));
    m_ui->lablSimulationNotice->setText(localizedString("aboutSimulationNoticeMsgKey"));
    m_ui->lablSimulationNotice->setVisible(simulated);
}

void AboutViewController::open(const char *address)
{
    m_delegate.platform().urlOpener.open(QUrl(QString::fromUtf8(address)));
}

void AboutViewController::homePage()
{
    open(BuildSettings::donationUrl);
}

void AboutViewController::supportPage()
{
    open(BuildSettings::supportUrl);
}

void AboutViewController::contributePage()
{
    open(BuildSettings::contributionUrl);
}
