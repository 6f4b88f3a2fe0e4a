#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A slider over a range of single-precision values in steps of a tenth, with its value shown
// beside it. The value counts as chosen when a drag or click ends inside the slider, or when a
// key moves it; a drag released outside chooses nothing.
class ValueSlider : public QWidget
{
    Q_OBJECT

public:
    ValueSlider(float minimum, float maximum, QWidget *parent = nullptr);

    float value() const { return m_value; }
    // Kept exactly as given, even between two steps of the slider.
    void setValue(float value);
    QSlider *slider() const { return m_slider; }
    QString valueText() const;

signals:
    void valueChosen();

private:
    void positionChanged(int position);

    QSlider *m_slider;
    QLabel *m_valueLabel;
    float m_value = 0;
};
