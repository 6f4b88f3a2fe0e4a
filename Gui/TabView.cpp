#include "Gui/TabView.h"

#include "Gui/TabBar.h"

TabView::TabView(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TabBar(this));
}
