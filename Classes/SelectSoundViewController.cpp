/*
 * Sets up the shared option list for the auto_connect_sound column; its five keys match the range
 * 0 to 4 in SetupTabColumn, so a sixth needs that range widened.
 */
#include "Classes/SelectSoundViewController.h"

SelectSoundViewController::SelectSoundViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : OptionListViewController(delegate, "SoundNotificationViewTitle", optionKeys(), "auto_connect_sound",
                               true, parent)
{
}

const QList<const char *> &SelectSoundViewController::optionKeys()
{
    static const QList<const char *> keys{"SoundNoneMsgKey", "Sound1TitleMsgKey", "Sound2TitleMsgKey",
                                          "Sound3TitleMsgKey", "Sound4TitleMsgKey"};
    return keys;
}
