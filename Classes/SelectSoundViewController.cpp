#include "Classes/SelectSoundViewController.h"

SelectSoundViewController::SelectSoundViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : OptionListViewController(delegate, "SoundNotificationViewTitle",
                               {"SoundNoneMsgKey", "Sound1TitleMsgKey", "Sound2TitleMsgKey",
                                "Sound3TitleMsgKey", "Sound4TitleMsgKey"},
                               "auto_connect_sound", true, parent)
{
}
