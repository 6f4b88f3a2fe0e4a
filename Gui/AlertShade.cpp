#include "Gui/AlertShade.h"

#include <QDialog>
#include <QEvent>

#include <algorithm>

AlertShade::AlertShade(QWidget *window, QDialog *dialog, Place place)
    : QWidget(window), m_dialog(dialog), m_place(place)
{
    setObjectName(QStringLiteral("AlertShade"));
    setAttribute(Qt::WA_StyledBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    show();
}

void AlertShade::placeDialog()
{
    if (!m_dialog)
        return;
    const QRect window = parentWidget()->frameGeometry();
    if (m_place == Place::Bottom) {
        const int width = parentWidget()->width();
        m_dialog->setFixedWidth(width);
        // As tall as its wrapped texts are at the window's width: adjustSize() would measure them
        // at the width the sheet would rather have, and cut a long language's message short.
        const int height =
            m_dialog->hasHeightForWidth() ? m_dialog->heightForWidth(width) : m_dialog->sizeHint().height();
        m_dialog->resize(width, std::max(height, m_dialog->minimumSizeHint().height()));
        m_dialog->move(window.left(), window.bottom() + 1 - m_dialog->frameGeometry().height());
    } else {
        // Qt's own placing keeps a dialog inside the screen it knows of, which need not be the
        // one the window is on: the window's middle is worked out here.
        m_dialog->adjustSize();
        m_dialog->move(window.center() - (m_dialog->frameGeometry().center() - m_dialog->pos()));
    }
}

bool AlertShade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeDialog();
    }
    return false;
}
