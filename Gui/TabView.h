#pragma once

#include <QTabWidget>

// Pages chosen by a tab bar of ours (TabBar), whose icons stay with their texts.
class TabView : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabView(QWidget *parent = nullptr);
};
