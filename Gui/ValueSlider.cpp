#include "Gui/ValueSlider.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Positions are tenths of a unit: 30.0 is position 300.
constexpr float stepsPerUnit = 10.0f;

// Tells when a press ends inside it, and when a key has moved it.
class ReleaseAwareSlider : public QSlider
{
public:
    ReleaseAwareSlider() : QSlider(Qt::Horizontal) {}

    // Called without a check, so it must be set before the slider gets input; calling an empty
    // std::function throws.
    std::function<void()> chosen;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class goes first, so the position is final when the choice is reported. A
        // release outside the slider reports nothing.
        QSlider::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            chosen();
    }

    // The wheel scrolls the page the slider sits in rather than moving a value nobody chose.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int before = value();
        QSlider::keyPressEvent(event);
        // Keys that move nothing, such as an arrow at the end of the range, are no choice.
        if (value() != before)
            chosen();
    }
};

// Tells assistive technology the value a person reads beside the slider (30.0), not the
// slider's internal position (300), and lets it choose one.
class ValueSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ValueSliderAccessible(ReleaseAwareSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && owner())
            return owner()->valueText();
        // Named by the row it sits in, as the whole control is.
        if (kind == QAccessible::Name && owner())
            return owner()->accessibleName();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override
    {
        // The owner's value is preferred because it may be finer than a tenth, which the position
        // can't hold.
        return owner() ? double(owner()->value()) : slider()->value() / double(stepsPerUnit);
    }
    QVariant maximumValue() const override { return slider()->maximum() / double(stepsPerUnit); }
    QVariant minimumValue() const override { return slider()->minimum() / double(stepsPerUnit); }
    QVariant minimumStepSize() const override { return 1.0 / double(stepsPerUnit); }

    void setCurrentValue(const QVariant &value) override
    {
        // The value comes from another program: anything but a number in range is kept out.
        const double wanted = value.toDouble();
        // Infinity and NaN are dropped here, as rounding them to an integer has no defined result.
        if (!std::isfinite(wanted))
            return;
        const int before = slider()->value();
        // Clamped before rounding, so a huge number can't overflow the integer. On a range of 0 to
        // 100, a wanted 250 becomes 2500 and ends at position 1000.
        slider()->setValue(int(std::lround(std::clamp(
            wanted * double(stepsPerUnit), double(slider()->minimum()), double(slider()->maximum())))));
        if (slider()->value() != before)
            slider()->chosen();
    }

private:
    ReleaseAwareSlider *slider() const { return static_cast<ReleaseAwareSlider *>(widget()); }
    const ValueSlider *owner() const { return qobject_cast<const ValueSlider *>(widget()->parentWidget()); }
};

// Qt asks this factory about other objects too; null leaves those to the other factories.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *slider = dynamic_cast<ReleaseAwareSlider *>(object))
        return new ValueSliderAccessible(slider);
    return nullptr;
}

} // namespace

ValueSlider::ValueSlider(float minimum, float maximum, QWidget *parent)
    : QWidget(parent), m_slider(new ReleaseAwareSlider), m_valueLabel(new QLabel)
{
    setObjectName(QStringLiteral("ValueSlider"));
    // The static's initialiser runs once, so the factory is installed a single time however many
    // sliders are made.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    m_slider->setRange(int(std::lround(minimum * stepsPerUnit)), int(std::lround(maximum * stepsPerUnit)));
    // An arrow key moves by 10 positions, or 1.0, and a page step by 50, or 5.0.
    m_slider->setSingleStep(int(stepsPerUnit));
    m_slider->setPageStep(int(stepsPerUnit) * 5);
    m_slider->setTracking(true);
    static_cast<ReleaseAwareSlider *>(m_slider)->chosen = [this] { emit valueChosen(); };
    connect(m_slider, &QSlider::valueChanged, this, &ValueSlider::positionChanged);

    m_valueLabel->setObjectName(QStringLiteral("SliderValue"));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueLabel->setMinimumWidth(m_valueLabel->fontMetrics().horizontalAdvance(QStringLiteral("100.0")) + 4);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_valueLabel);
    setFocusProxy(m_slider);
    setValue(minimum);
}

void ValueSlider::setValue(float value)
{
    // With its signals blocked the slider can't call positionChanged, which would replace the
    // value by its rounded position. For 42.26 the slider goes to 423, the value stays 42.26 and
    // the label reads 42.3.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(int(std::lround(value * stepsPerUnit)));
    m_value = value;
    m_valueLabel->setText(valueText());
}

QString ValueSlider::valueText() const
{
    return QString::number(double(m_value), 'f', 1);
}

// Runs throughout a drag, since tracking is on, so the label follows the knob before anything is
// chosen. Position 423 gives 42.3.
void ValueSlider::positionChanged(int position)
{
    m_value = float(position) / stepsPerUnit;
    m_valueLabel->setText(valueText());
}
