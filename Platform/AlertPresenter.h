#pragma once

#include "Platform/AlertRequest.h"

#include <functional>
#include <memory>

// An alert on screen.
class Alert
{
public:
    virtual ~Alert() = default;

    // Closes the alert as if the button had been chosen, without telling its receiver.
    virtual void dismiss(int buttonIndex) = 0;
    virtual bool isVisible() const = 0;
    // The text of its entry field as the user left it.
    virtual QString entryText() const = 0;
    // A new message under the title, as a progress alert tells the next step; an alert that
    // cannot change keeps its first one.
    virtual void setMessage(const QString &) {}
};

// Shows alerts. Modal for the user, but the run loop goes on: the answer, the index of the
// button the user chose, reaches the receiver later on the run loop.
class AlertPresenter
{
public:
    using Receiver = std::function<void(int buttonIndex)>;

    virtual ~AlertPresenter() = default;
    virtual std::shared_ptr<Alert> show(const AlertRequest &request, Receiver receiver) = 0;
};
