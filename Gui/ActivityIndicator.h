#pragma once

#include <QBasicTimer>
#include <QWidget>

// A spinning wheel of spokes that says work is under way, turning only while it is shown. It
// draws in the widget's text colour.
class ActivityIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityIndicator(int diameter, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_diameter;
    int m_step = 0;
    QBasicTimer m_timer;
};
