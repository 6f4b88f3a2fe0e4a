#include "Gui/NavigationStack.h"

#include "Gui/FittedText.h"
#include "Gui/ViewController.h"
#include "Platform/LocalizedStringTable.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A stack of pages is only a container here: as a layered pane, a screen reader would name it at
// every move of the keyboard into it.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *pages = qobject_cast<QStackedWidget *>(object))
        return new QAccessibleWidget(pages, QAccessible::Client);
    return nullptr;
}

constexpr int smallestTitleSize = 14;

// Empties a slot without deleting its widgets: only the layout's item is freed. The widgets belong
// to the screens or the header and are put back by a later fill, so hiding them is what takes them
// off the bar.
void clear(QHBoxLayout *slot)
{
    while (QLayoutItem *item = slot->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->hide();
        delete item;
    }
}

void fill(QHBoxLayout *slot, QWidget *item)
{
    // A screen may leave a slot empty by having no item for it.
    if (!item)
        return;
    slot->addWidget(item);
    // Needed because clear hid the item when it was last taken out.
    item->show();
}

} // namespace

NavigationStack::NavigationStack(ViewController *root, QWidget *parent)
    : QWidget(parent), m_pages(new QStackedWidget(this)), m_header(new QWidget(this)),
      m_left(new QHBoxLayout), m_centre(new QHBoxLayout), m_right(new QHBoxLayout),
      m_back(new QToolButton(m_header)), m_title(new QLabel(m_header))
{
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    m_title->setObjectName(QStringLiteral("HeaderTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->hide();
    m_header->setObjectName(QStringLiteral("HeaderBar"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setFixedHeight(44);
    auto *bar = new QHBoxLayout(m_header);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->addLayout(m_left, 0);
    bar->addStretch(1);
    bar->addLayout(m_centre, 0);
    bar->addStretch(1);
    bar->addLayout(m_right, 0);

    m_back->setObjectName(QStringLiteral("BackButton"));
    m_back->setArrowType(Qt::LeftArrow);
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setAutoRaise(true);
    m_back->setAccessibleName(localizedString("backButtonKey"));
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &NavigationStack::pop);
    auto *backShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(backShortcut, &QShortcut::activated, this, [this] {
        if (depth() > 1)
            pop();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_pages, 1);

    m_screens.append(root);
    root->setNavigationStack(this);
    m_pages->addWidget(root);
    connect(root, &ViewController::headerItemsChanged, this, &NavigationStack::fillHeader);
    fillHeader();
}

void NavigationStack::push(ViewController *screen, Visit visit)
{
    if (visit == Visit::Once)
        m_onceScreens.append(screen);
    top()->keepFocus();
    top()->viewWillDisappear();
    m_screens.append(screen);
    screen->setNavigationStack(this);
    if (m_pages->indexOf(screen) < 0)
        m_pages->addWidget(screen);
    connect(screen, &ViewController::headerItemsChanged, this, &NavigationStack::fillHeader,
            Qt::UniqueConnection);
    screen->loadViewIfNeeded();
    screen->viewWillAppear();
    showTop();
    screen->viewDidAppear();
    // A screen opens on its first control, which a screen reader then reads out.
    // A screen of text only, such as a help page, starts on the back button.
    if (isVisible() && !screen->focusFirstControl() && m_back->isVisible())
        m_back->setFocus(Qt::OtherFocusReason);
}

void NavigationStack::pop()
{
    if (depth() < 2)
        return;
    ViewController *leaving = m_screens.takeLast();
    leaving->viewWillDisappear();
    top()->viewWillAppear();
    showTop();
    top()->viewDidAppear();
    // Back on the row one came from.
    if (isVisible())
        top()->takeFocus();
    if (m_onceScreens.removeOne(leaving)) {
        m_pages->removeWidget(leaving);
        leaving->deleteLater();
    }
}

void NavigationStack::appear()
{
    top()->appear();
}

void NavigationStack::disappear()
{
    top()->keepFocus();
    top()->viewWillDisappear();
}

void NavigationStack::contextMenuEvent(QContextMenuEvent *event)
{
    // The Menu key on the header's buttons opens the screen's menu, as it does on the screen.
    if (m_header->isAncestorOf(focusWidget()))
        QCoreApplication::sendEvent(top(), event);
    else
        event->ignore();
}

void NavigationStack::keyPressEvent(QKeyEvent *event)
{
    // Escape goes back from any screen pushed on the stack, unless a control of it took the key.
    if (event->key() == Qt::Key_Escape && depth() > 1)
        pop();
    else if (event->key() == Qt::Key_Menu && m_header->isAncestorOf(focusWidget()))
        QCoreApplication::sendEvent(top(), event);
    else
        QWidget::keyPressEvent(event);
}

void NavigationStack::showTop()
{
    // The screen coming up chooses where the keyboard goes, not the page stack nor the back
    // button going away: parked on the stack itself, the keyboard is moved by neither.
    if (QWidget *focus = window()->focusWidget(); focus && isAncestorOf(focus))
        m_pages->setFocus(Qt::OtherFocusReason);
    m_pages->setCurrentWidget(top());
    fillHeader();
}

void NavigationStack::fillHeader()
{
    clear(m_left);
    clear(m_centre);
    clear(m_right);
    ViewController *screen = top();
    if (screen->leftItem()) {
        fill(m_left, screen->leftItem());
    } else if (depth() > 1) {
        m_back->setText(m_screens[m_screens.size() - 2]->windowTitle());
        m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_back->setAccessibleDescription(m_back->text());
        m_back->setToolTip(m_back->text());
        fill(m_left, m_back);
    }
    if (screen->centreItem()) {
        fill(m_centre, screen->centreItem());
    } else if (!screen->windowTitle().isEmpty()) {
        m_title->setText(screen->windowTitle());
        fill(m_centre, m_title);
    }
    fill(m_right, screen->rightItem());
    fitTitle();
}

void NavigationStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

void NavigationStack::fitTitle()
{
    // A long title shrinks its font, down to a floor, and then loses its end, rather than
    // pushing the header's buttons away. Before it loses its end, the back button gives up the
    // previous screen's name for its own word, then its word for the arrow alone, as a phone's
    // header does; its description still names the screen.
    if (m_title->isHidden())
        return;
    const QString title = top()->windowTitle();
    QFont font = m_title->font();
    font.setPixelSize(smallestTitleSize);
    const QFontMetrics smallest(font);
    // Centred in the header where it can be; else between the buttons, a little off the centre.
    const auto room = [this, &smallest, &title] {
        const int left =
            m_left->indexOf(m_back) >= 0 ? m_back->sizeHint().width() : m_left->sizeHint().width();
        const int right = m_right->sizeHint().width();
        const int centred = m_header->width() - 2 * std::max(left, right) - 40;
        if (smallest.horizontalAdvance(title) <= centred)
            return centred;
        return std::max(0, m_header->width() - left - right - 40);
    };
    if (m_left->indexOf(m_back) >= 0) {
        const std::pair<QString, Qt::ToolButtonStyle> backs[] = {
            {m_back->accessibleDescription(), Qt::ToolButtonTextBesideIcon},
            {localizedString("backButtonKey"), Qt::ToolButtonTextBesideIcon},
            {QString(), Qt::ToolButtonIconOnly}};
        for (const auto &[text, style] : backs) {
            m_back->setText(text);
            m_back->setToolButtonStyle(style);
            if (smallest.horizontalAdvance(title) <= room())
                break;
        }
        m_left->invalidate();
    }
    const int width = room();
    font.setPixelSize(20);
    const int size = FittedText::pixelSize(font, title, width, smallestTitleSize);
    font.setPixelSize(size);
    m_title->setStyleSheet(QStringLiteral("font-size: %1px;").arg(size));
    // Two lines at the smallest size, which the header has room for, before the title loses its end.
    const QRect wrapped = smallest.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, title);
    const bool wraps =
        smallest.horizontalAdvance(title) > width && wrapped.width() <= width &&
        wrapped.height() <=
            smallest.boundingRect(QRect(0, 0, width, 1000), 0, QStringLiteral("A\nA")).height();
    m_title->setWordWrap(wraps);
    if (wraps) {
        m_title->setFixedWidth(width);
        m_title->setText(title);
    } else {
        m_title->setMinimumWidth(0);
        m_title->setMaximumWidth(QWIDGETSIZE_MAX);
        m_title->setText(QFontMetrics(font).elidedText(title, Qt::ElideRight, width));
    }
}
