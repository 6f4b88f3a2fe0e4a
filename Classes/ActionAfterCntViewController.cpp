#include "Classes/ActionAfterCntViewController.h"

ActionAfterCntViewController::ActionAfterCntViewController(UITableViewExAppDelegate &delegate,
                                                           QWidget *parent)
    : OptionListViewController(delegate, "AfterConnectActionViewTitle",
                               {"ActionNoneMsgKey", "LaunchSafariMsgKey", "LaunchMailMsgKey", "ExitMsgKey"},
                               "action_after_connection", false, parent)
{
}
