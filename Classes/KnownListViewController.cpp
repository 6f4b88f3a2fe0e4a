/*
 * Gives the shared saved-network screen its texts and two functions, one listing the known
 * networks and one forgetting a network by MAC.
 */
#include "Classes/KnownListViewController.h"

#include "Core/SavedNetworks.h"

KnownListViewController::KnownListViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : SavedNetworkListViewController(
          delegate, "KnownListViewTitle", "emptyKnownListKey",
          [](SavedNetworks &saved) { return saved.knownListing(); },
          [](SavedNetworks &saved, const QString &mac) { saved.forgetKnown(mac); }, parent)
{
}
