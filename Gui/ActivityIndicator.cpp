#include "Gui/ActivityIndicator.h"

#include "Platform/LocalizedStringTable.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int spokes = 12;
constexpr int turnMilliseconds = 1000;

// Tells assistive technology that something is busy while the wheel turns, as a busy bar did.
class ActivityIndicatorAccessible : public QAccessibleWidget
{
public:
    explicit ActivityIndicatorAccessible(ActivityIndicator *indicator)
        : QAccessibleWidget(indicator, QAccessible::Animation)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = static_cast<const ActivityIndicator *>(widget())->isTurning();
        return state;
    }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *indicator = qobject_cast<ActivityIndicator *>(object))
        return new ActivityIndicatorAccessible(indicator);
    return nullptr;
}

} // namespace

ActivityIndicator::ActivityIndicator(int diameter, QWidget *parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    // A function-local static is initialised once, so the first indicator installs the factory and
    // later ones do not add it again.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    setAccessibleName(localizedString("activityIndicatorKey"));
}

QSize ActivityIndicator::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal radius = std::min(width(), height()) / 2.0;
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen(colour, std::max(1.5, radius / 5.0), Qt::SolidLine, Qt::RoundCap);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The leading spoke is solid; the ones behind it fade.
        const int behind = (m_step - spoke + spokes) % spokes;
        // With m_step 3, spoke 3 has behind 0 and alpha 1.0, spoke 2 has behind 1 and alpha about
        // 0.93, and spoke 4 has behind 11 and alpha 0.2.
        colour.setAlphaF(1.0f - 0.8f * float(behind) / float(spokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * spoke / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Integer division: 1000 / 12 gives 83 ms a step, so a full turn takes 996 ms.
    m_timer.start(turnMilliseconds / spokes, this);
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void ActivityIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % spokes;
    update();
}
