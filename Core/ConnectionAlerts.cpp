/*
 * Builds the requests for a join's alerts without showing them: progress() takes a title ready to
 * display, whereas outcome() takes string-table keys and looks them up at each call.
 */
#include "Core/ConnectionAlerts.h"

#include "Platform/LocalizedStringTable.h"

AlertRequest ConnectionAlerts::progress(const QString &title)
{
    AlertRequest request;
    request.title = title;
    request.activityIndicator = QRect(121, 45, 37, 37);
    return request;
}

AlertRequest ConnectionAlerts::outcome(const char *messageKey, const char *buttonKey)
{
    AlertRequest request;
    request.title = localizedString("connectionStatusTitleMsgKey");
    request.message = localizedString(messageKey);
    request.buttons = {localizedString(buttonKey)};
    return request;
}
