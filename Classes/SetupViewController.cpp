/*
 * Builds the settings screen and carries each change to the database. Switches and sliders are
 * made once, each bound to a setup_tab column by name. A change is written through SetupTabColumn,
 * which loads the settings again, and the control is then set from what was loaded. The table's
 * sections are put together anew at each appearance, so the rows that lead to other screens show
 * the value chosen there on return. Those rows and the help buttons push their screens on the
 * navigation stack.
 */
#include "Classes/SetupViewController.h"

#include "Classes/ActionAfterCntViewController.h"
#include "Classes/GroupHelpViewController.h"
#include "Classes/IgnoreListViewController.h"
#include "Classes/KnownListViewController.h"
#include "Classes/SelectSoundViewController.h"
#include "Classes/SetupTabColumn.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Gui/NavigationStack.h"
#include "Gui/ResourcePicture.h"
#include "Gui/ToggleSwitch.h"
#include "Gui/ValueSlider.h"
#include "Platform/LocalizedStringTable.h"

#include <QIcon>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The option's text for a stored value; the first option stands for any value not listed.
QString optionText(const QList<const char *> &keys, int value)
{
    // With three keys, 2 picks keys[2], while 3 and -1 both fall back to keys[0]. The list must
    // not be empty, since the fallback is itself an element.
    return localizedString(keys[value > 0 && value < keys.size() ? value : 0]);
}

GroupedTableView::Row controlRow(const char *labelKey, QWidget *control)
{
    GroupedTableView::Row row;
    row.text = localizedString(labelKey);
    row.control = control;
    return row;
}

} // namespace

SetupViewController::SetupViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : TableViewController(parent), m_delegate(delegate)
{
    setWindowTitle(localizedString("setupKey"));
}

// Fills the member passed in by reference on the first call and returns the same switch
// afterwards. The column name must be one SetupTabColumn knows, because the lookup's result is
// dereferenced unchecked, and the column object must outlive the switch, whose callback keeps a
// reference to it.
ToggleSwitch *SetupViewController::switchFor(QPointer<ToggleSwitch> &control, const char *column)
{
    if (control)
        return control;
    const SetupTabColumn &setting = *SetupTabColumn::named(QString::fromLatin1(column));
    control = new ToggleSwitch(this);
    // A child widget appears together with its parent unless hidden, so without this it could show
    // up on the bare screen before a row holds it.
    control->hide();
    // Set before the signal is connected, so showing the stored value does not write it back.
    control->setChecked(setting.valueIn(m_delegate.currentSettings()) != 0);
    connect(control, &ToggleSwitch::toggled, this, [this, &setting, toggle = control.data()](bool on) {
        setting.write(m_delegate, on ? 1 : 0);
        // A write that did not happen leaves the switch as the file has it.
        const QSignalBlocker quiet(toggle);
        // With signals live, setting the switch back could emit toggled and start another write
        // from inside this one.
        toggle->setChecked(setting.valueIn(m_delegate.currentSettings()) != 0);
    });
    return control;
}

// The slider's counterpart of switchFor, with the same demands on the column name. The range comes
// from the column, so the slider offers only values between its minimum and maximum.
ValueSlider *SetupViewController::sliderFor(QPointer<ValueSlider> &control, const char *column)
{
    if (control)
        return control;
    const SetupTabColumn &setting = *SetupTabColumn::named(QString::fromLatin1(column));
    control = new ValueSlider(float(setting.minimum()), float(setting.maximum()), this);
    control->hide();
    control->setProperty("tag", 1);
    control->setValue(float(setting.valueIn(m_delegate.currentSettings())));
    ValueSlider *slider = control;
    connect(control, &ValueSlider::valueChosen, this, [this, &setting, slider] {
        setting.write(m_delegate, double(slider->value()));
        // The slider takes the value the settings hold after the write, not the one dragged to. If
        // nothing was written it goes back to the stored value.
        slider->setValue(float(setting.valueIn(m_delegate.currentSettings())));
    });
    return control;
}

ToggleSwitch *SetupViewController::autoScanSwitch()
{
    return switchFor(m_autoScanSwitch, "auto_scan_flg");
}

ValueSlider *SetupViewController::scanRepeatTimeSlider()
{
    return sliderFor(m_scanRepeatTimeSlider, "auto_scan_repeat_time");
}

ToggleSwitch *SetupViewController::shakeScanSwitch()
{
    return switchFor(m_shakeScanSwitch, "scan_on_shake");
}

ToggleSwitch *SetupViewController::autoConnectSwitch()
{
    return switchFor(m_autoConnectSwitch, "auto_connect_flg");
}

ValueSlider *SetupViewController::connectNetStrengthSlide()
{
    return sliderFor(m_connectNetStrengthSlide, "auto_connect_signal");
}

ToggleSwitch *SetupViewController::showOpenNetworkSwitch()
{
    return switchFor(m_showOpenNetworkSwitch, "display_open_network");
}

ToggleSwitch *SetupViewController::showSecureNetworkSwitch()
{
    return switchFor(m_showSecureNetworkSwitch, "display_secure_network");
}

ToggleSwitch *SetupViewController::showAdhocSwitch()
{
    return switchFor(m_showAdhocSwitch, "display_ad_hoc");
}

ToggleSwitch *SetupViewController::savePasswordSwitch()
{
    return switchFor(m_savePasswordSwitch, "save_password_flg");
}

// The target is a word that openTarget compares with its own list, so a new row needs a branch
// there too; an unknown word opens nothing.
GroupedTableView::Row SetupViewController::navigationRow(const char *labelKey, const QString &valueText,
                                                         const QString &target)
{
    GroupedTableView::Row row;
    row.text = localizedString(labelKey);
    row.trailingText = valueText;
    row.accessory = GroupedTableView::Row::Accessory::Disclosure;
    row.activated = [this, target] { openTarget(target); };
    return row;
}

void SetupViewController::viewWillAppear()
{
    const SetupData settings = m_delegate.currentSettings();
    // Each entry is a header text, its help button and its rows. The number given to
    // showHeaderButton is the group's position on the screen, not the number in its text key:
    // GroupHeader5Key stands fourth and takes 3, GroupHeader4Key stands last and takes 4. Moving a
    // group means renumbering the buttons and checking the help each tag opens.
    m_dataSourceArray = {
        {localizedString("GroupHeader1Key"),
         showHeaderButton(0),
         {controlRow("AutoScanKey", autoScanSwitch()),
          controlRow("AutoScanRepeatTimeKey", scanRepeatTimeSlider()),
          controlRow("AutoShakeKey", shakeScanSwitch())}},
        {localizedString("GroupHeader2Key"),
         showHeaderButton(1),
         {controlRow("AutoConnectKey", autoConnectSwitch()),
          controlRow("AutoConnecNetworkStrengthKey", connectNetStrengthSlide()),
          navigationRow(
              "AutoConnectAfterActionKey",
              optionText(ActionAfterCntViewController::optionKeys(), settings.action_after_connection()),
              QStringLiteral("SelectAction")),
          navigationRow("AutoConnectSoundKey",
                        optionText(SelectSoundViewController::optionKeys(), settings.auto_connect_sound()),
                        QStringLiteral("SelectSound"))}},
        {localizedString("GroupHeader3Key"),
         showHeaderButton(2),
         {controlRow("DisplayOpenNetworkKey", showOpenNetworkSwitch()),
          controlRow("DisplaySecureNetworkKey", showSecureNetworkSwitch()),
          controlRow("DisplayAdhocNetworkKey", showAdhocSwitch())}},
        {localizedString("GroupHeader5Key"),
         showHeaderButton(3),
         {controlRow("SavePasswordKey", savePasswordSwitch())}},
        {localizedString("GroupHeader4Key"),
         showHeaderButton(4),
         {navigationRow("KnownListKey", QString(), QStringLiteral("KnownNetworksList")),
          navigationRow("IgnorListKey", QString(), QStringLiteral("IgnoreNetworksList"))}},
    };
    table()->setSections(m_dataSourceArray);
}

QToolButton *SetupViewController::showHeaderButton(int section)
{
    if (section < 0 || section > 4)
        return nullptr;
    // Made without a parent and not remembered here, so the caller has to see to its ownership.
    // Each call gives a new button.
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("HelpButton"));
    button->setIcon(ResourcePicture::icon(QStringLiteral("setuphelp.png")));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    // Sections 0 to 4 become tags 1 to 5, and the same tag picks both the title in the tooltip and
    // the help screen opened by a click.
    const int tag = section + 1;
    const QString help =
        localizedString("groupHelpTipKey") + u' ' + localizedString(GroupHelpViewController::titleKey(tag));
    button->setToolTip(help);
    // The button has only an icon, so a screen reader needs the text as its name.
    button->setAccessibleName(help);
    button->setProperty("tag", tag);
    connect(button, &QToolButton::clicked, this, [this, tag] { GroupHelpDisplay(tag); });
    return button;
}

void SetupViewController::GroupHelpDisplay(int tag)
{
    if (navigationStack())
        navigationStack()->push(new GroupHelpViewController(tag), NavigationStack::Visit::Once);
}

void SetupViewController::openTarget(const QString &target)
{
    ViewController *screen = nullptr;
    if (target == u"SelectAction")
        screen = new ActionAfterCntViewController(m_delegate);
    else if (target == u"SelectSound")
        screen = new SelectSoundViewController(m_delegate);
    else if (target == u"KnownNetworksList")
        screen = new KnownListViewController(m_delegate);
    else if (target == u"IgnoreNetworksList")
        screen = new IgnoreListViewController(m_delegate);
    // The screen has no parent yet, so without a stack to push it on it must be deleted here. For
    // an unknown target the pointer is null and the delete does nothing.
    if (screen && navigationStack())
        navigationStack()->push(screen, NavigationStack::Visit::Once);
    else
        delete screen;
}
