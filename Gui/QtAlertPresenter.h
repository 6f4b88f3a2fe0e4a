#pragma once

#include "Platform/AlertPresenter.h"

#include <QPointer>

class QWidget;

// Shows alerts as dialogs over the window. The answer reaches the receiver from the event loop.
class QtAlertPresenter : public AlertPresenter
{
public:
    void setWindow(QWidget *window) { m_window = window; }
    std::shared_ptr<Alert> show(const AlertRequest &request, Receiver receiver) override;

private:
    QPointer<QWidget> m_window;
};
