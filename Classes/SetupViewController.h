#pragma once

#include "Gui/GroupedTableView.h"
#include "Gui/TableViewController.h"

#include <QPointer>

class QToolButton;
class SetupTabColumn;
class ToggleSwitch;
class UITableViewExAppDelegate;
class ValueSlider;

// The setup tab's root: every setting in five groups, changed in place or on the screens that
// its rows open, with a help button in each group's header.
class SetupViewController : public TableViewController
{
    Q_OBJECT

public:
    explicit SetupViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);

    // The controls, made on first use from the settings of that moment and kept for good.
    ToggleSwitch *autoScanSwitch();
    ValueSlider *scanRepeatTimeSlider();
    ToggleSwitch *shakeScanSwitch();
    ToggleSwitch *autoConnectSwitch();
    ValueSlider *connectNetStrengthSlide();
    ToggleSwitch *showOpenNetworkSwitch();
    ToggleSwitch *showSecureNetworkSwitch();
    ToggleSwitch *showAdhocSwitch();
    ToggleSwitch *savePasswordSwitch();

    // The help button of a group's header; none outside the five groups.
    QToolButton *showHeaderButton(int section);
    // Opens the help of the group whose button carries this tag (the group's number plus one).
    void GroupHelpDisplay(int tag);

    void viewWillAppear() override;

private:
    ToggleSwitch *switchFor(QPointer<ToggleSwitch> &control, const char *column);
    ValueSlider *sliderFor(QPointer<ValueSlider> &control, const char *column);
    GroupedTableView::Row navigationRow(const char *labelKey, const QString &valueText,
                                        const QString &target);
    void openTarget(const QString &target);

    UITableViewExAppDelegate &m_delegate;
    QList<GroupedTableView::Section> m_dataSourceArray;
    QPointer<ToggleSwitch> m_autoScanSwitch;
    QPointer<ValueSlider> m_scanRepeatTimeSlider;
    QPointer<ToggleSwitch> m_shakeScanSwitch;
    QPointer<ToggleSwitch> m_autoConnectSwitch;
    QPointer<ValueSlider> m_connectNetStrengthSlide;
    QPointer<ToggleSwitch> m_showOpenNetworkSwitch;
    QPointer<ToggleSwitch> m_showSecureNetworkSwitch;
    QPointer<ToggleSwitch> m_showAdhocSwitch;
    QPointer<ToggleSwitch> m_savePasswordSwitch;
};
