/*
 * Sets up the shared option list screen with the follow-up actions and the setting they are stored
 * in.
 */
#include "Classes/ActionAfterCntViewController.h"

ActionAfterCntViewController::ActionAfterCntViewController(UITableViewExAppDelegate &delegate,
                                                           QWidget *parent)
    : OptionListViewController(delegate, "AfterConnectActionViewTitle", optionKeys(),
                               "action_after_connection", false, parent)
{
}

const QList<const char *> &ActionAfterCntViewController::optionKeys()
{
    // The order is part of the stored setting: row 1 is LaunchSafariMsgKey, so moving an entry
    // would change what already saved values mean.
    static const QList<const char *> keys{"ActionNoneMsgKey", "LaunchSafariMsgKey", "LaunchMailMsgKey",
                                          "ExitMsgKey"};
    return keys;
}
