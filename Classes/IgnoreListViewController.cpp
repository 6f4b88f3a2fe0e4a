/*
 * Gives the shared saved-network screen its title, its empty text and two functions, one reading
 * the ignored entries and one removing an entry by MAC.
 */
#include "Classes/IgnoreListViewController.h"

#include "Core/SavedNetworks.h"

IgnoreListViewController::IgnoreListViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : SavedNetworkListViewController(
          delegate, "IgnoreListViewTitle", "emptyIgnoreListKey",
          [](SavedNetworks &saved) { return saved.ignoredEntries(); },
          [](SavedNetworks &saved, const QString &mac) { saved.removeIgnored(mac); }, parent)
{
}
