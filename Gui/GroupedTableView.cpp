/*
 * Builds a scrolling table of titled sections from plain descriptions of rows, and builds it anew
 * whenever the sections or the editing mode change. build turns each description into a RowWidget,
 * which runs the row's callbacks, while RowAccessible presents that widget to screen readers.
 * m_rows and m_headerAccessories have one entry per section, so a pair of section and row names
 * the same place before and after a rebuild. m_lastFocused is such a pair, and restoreFocus uses
 * it to put the keyboard back. Controls lent to rows are moved out before the old rows are
 * deleted.
 */
#include "Gui/GroupedTableView.h"

#include "Platform/LocalizedStringTable.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include <optional>

namespace {

// One row; it runs the row's actions on a click, Enter or Space, and Delete. A plain widget:
// a frame would be taken for a window of its own by a screen reader.
class RowWidget : public QWidget
{
public:
    // Copies what it needs from the row, so it doesn't depend on the description afterwards. A row
    // without an action, a deletion or readOut takes no focus itself; keyboardTarget then looks
    // for a control inside it.
    RowWidget(const GroupedTableView::Row &row, GroupedTableView *table)
        : m_activated(row.activated), m_delete(row.deleteRequested), m_chosen(row.chosen),
          m_description(row.detail), m_table(table)
    {
        setObjectName(QStringLiteral("TableRow"));
        // The style sheet's background and focus border.
        setAttribute(Qt::WA_StyledBackground);
        setFocusPolicy(m_activated || m_delete || row.readOut ? Qt::StrongFocus : Qt::NoFocus);
        if (m_activated)
            setCursor(Qt::PointingHandCursor);
        // The value at the right is part of what the row says: "Sound, Chime".
        setAccessibleName(row.trailingText.isEmpty() ? row.text
                                                     : row.text + QStringLiteral(", ") + row.trailingText);
    }

    QAccessible::Role role() const
    {
        // Tests whether the option has a value, not what it is: an unchosen option holds false and
        // is a radio button all the same. isChosen gives the value.
        if (m_chosen)
            return QAccessible::RadioButton;
        if (m_activated)
            return QAccessible::Button;
        if (m_delete)
            return QAccessible::ListItem;
        // Only readOut can have given focus to a row that gets this far.
        return focusPolicy() == Qt::NoFocus ? QAccessible::Client : QAccessible::StaticText;
    }
    bool isChosen() const { return m_chosen.value_or(false); }
    const QString &description() const { return m_description; }
    // Returns whether there was an action to run. m_activated is read again after the call, which
    // may have rebuilt the table; that works because build defers the deletion of the old rows.
    bool activate()
    {
        if (m_activated)
            m_activated();
        return bool(m_activated);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        // The release also arrives here when the pointer has left the row since the press, so the
        // position is checked: dragging away cancels the click.
        if (m_activated && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_activated();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // Return is the main key and Enter the one on the keypad. Each branch asks for its
        // callback first, so a key without one falls through to the later branches and finally to
        // QWidget.
        if (m_activated && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
            m_activated();
        else if (m_delete && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
            m_delete();
        else if (m_delete && key == Qt::Key_Menu)
            showMenu(mapToGlobal(QPoint(12, height() / 2)));
        else if ((key == Qt::Key_Up || key == Qt::Key_Down) && event->modifiers() == Qt::NoModifier)
            m_table->focusNeighbour(this, key == Qt::Key_Down ? 1 : -1);
        else
            QWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_delete) {
            // Ignored, so that the event goes on to the parent widget.
            event->ignore();
            return;
        }
        // The Menu key opens it at the row, not where the pointer happens to be.
        showMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(12, height() / 2))
                                                                : event->globalPos());
    }

    void showMenu(const QPoint &at)
    {
        QMenu menu(this);
        const QAction *remove = menu.addAction(localizedString("DeleteButtonKey"));
        // exec returns null when the menu is closed without a choice, which doesn't match the
        // action.
        if (menu.exec(at) == remove)
            m_delete();
    }

private:
    std::function<void()> m_activated;
    std::function<void()> m_delete;
    std::optional<bool> m_chosen;
    QString m_description;
    GroupedTableView *m_table;
};

// What a screen reader is told of a row: a button, an option of a choice with its checked
// state, or an entry of a list, with its second line as the description.
class RowAccessible : public QAccessibleWidget
{
public:
    // The role can be fixed here, because what it depends on doesn't change during a RowWidget's
    // life: a change to a row comes as a new widget.
    explicit RowAccessible(RowWidget *row) : QAccessibleWidget(row, row->role()) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (row()->role() == QAccessible::RadioButton) {
            state.checkable = true;
            state.checked = row()->isChosen();
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && !row()->description().isEmpty())
            return row()->description();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        // The press action is offered first, and only where the role promises that something can
        // be pressed.
        return row()->role() == QAccessible::Button || row()->role() == QAccessible::RadioButton
                   ? QStringList{pressAction()} + QAccessibleWidget::actionNames()
                   : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Goes through activate, the same callback a click runs; without a callback nothing
        // happens.
        if (action == pressAction())
            row()->activate();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor accepts nothing but a RowWidget.
    RowWidget *row() const { return static_cast<RowWidget *>(widget()); }
};

// A section's rows, named by the section's title.
class SectionGroup : public QWidget
{
};

// Tells the two classes apart by dynamic_cast, since without Q_OBJECT of their own both report the
// class name QWidget. Null leaves the object to Qt's other factories.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *row = dynamic_cast<RowWidget *>(object))
        return new RowAccessible(row);
    if (auto *group = dynamic_cast<SectionGroup *>(object))
        return new QAccessibleWidget(group, QAccessible::Grouping);
    return nullptr;
}

QLabel *plainLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Without this QLabel would guess the format, and a text that looks like markup would be
    // rendered instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A long text gives way to the controls at its right instead of pushing them out, and takes
// another line where a language's words are longer: within its row's height, or making the row
// as tall as it needs.
void wrapping(QLabel *label, bool growsTheRow)
{
    label->setWordWrap(true);
    // Ignored makes the layout disregard the width the text would like, so a long text can shrink
    // below it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(growsTheRow);
    label->setSizePolicy(policy);
}

// Lays a row out from left to right: delete button while editing, texts, value, control,
// accessory. The widget is returned without a parent; the layout build adds it to gives it one.
QWidget *makeRowWidget(const GroupedTableView::Row &row, bool editing, GroupedTableView *table)
{
    const bool explanation = row.style == GroupedTableView::Row::Style::Explanation;
    auto *widget = new RowWidget(row, table);
    auto *layout = new QHBoxLayout(widget);
    // An explanation is as tall as its text needs in the language and width at hand.
    if (explanation)
        widget->setMinimumHeight(row.height);
    else
        widget->setFixedHeight(row.height);
    // Only an explanation needs room above and below: the other rows have a fixed height and
    // centre their text in it.
    layout->setContentsMargins(12, explanation ? 8 : 0, 12, explanation ? 8 : 0);
    layout->setSpacing(10);

    // This button runs row.deleted and appears only while editing; the Delete key and the menu run
    // row.deleteRequested in either mode.
    if (editing && row.deleted) {
        auto *remove = new QPushButton(localizedString("DeleteButtonKey"));
        remove->setObjectName(QStringLiteral("RowDeleteButton"));
        // The row's text is added so that a screen reader can tell one row's button from the next.
        remove->setAccessibleName(localizedString("DeleteButtonKey") + u' ' + row.text);
        // The row is the connection's context, so the connection ends with it.
        QObject::connect(remove, &QPushButton::clicked, widget, row.deleted);
        layout->addWidget(remove);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *text =
        plainLabel(row.text, explanation ? QStringLiteral("RowExplanation") : QStringLiteral("RowText"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wrapping(text, explanation);
    texts->addWidget(text);
    if (!row.detail.isEmpty())
        texts->addWidget(plainLabel(row.detail, QStringLiteral("RowDetail")));
    // The only stretch in the row: the texts take all spare width and push what follows to the
    // right edge.
    layout->addLayout(texts, 1);
    if (!row.trailingText.isEmpty()) {
        QLabel *trailing = plainLabel(row.trailingText, QStringLiteral("RowValue"));
        trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(trailing);
    }
    if (row.control) {
        // The visible label is a separate widget, so the control needs the row's text as a name of
        // its own.
        row.control->setAccessibleName(row.text);
        layout->addWidget(row.control);
        // build hides a lent control explicitly before a rebuild, and a layout doesn't show such a
        // widget by itself.
        row.control->show();
    }
    if (row.accessory == GroupedTableView::Row::Accessory::Disclosure)
        layout->addWidget(plainLabel(QStringLiteral("\u203A"), QStringLiteral("RowDisclosure")));
    else if (row.accessory == GroupedTableView::Row::Accessory::Checkmark)
        layout->addWidget(plainLabel(QStringLiteral("\u2713"), QStringLiteral("RowCheckmark")));
    return widget;
}

} // namespace

GroupedTableView::GroupedTableView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("GroupedTable"));
    // The content follows the viewport's width, up to the maximum that build sets.
    setWidgetResizable(true);
    // In a wide window the groups are a centred column of readable width, each switch near its label.
    setAlignment(Qt::AlignHCenter);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keyboard, not the scrolling area around them.
    setFocusPolicy(Qt::NoFocus);
    // A static, so the factory is installed once for the process, however many tables there are.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    // Watches the focus of the whole application but reacts only to widgets of this table. When
    // the focus goes elsewhere, m_lastFocused keeps the last place, which is what restoreFocus
    // returns to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (const std::optional<std::pair<int, int>> row = rowHolding(now)) {
            m_lastFocused = row;
            ensureWidgetVisible(now, 0, 0);
        }
    });
}

void GroupedTableView::setSections(const QList<Section> &sections)
{
    m_sections = sections;
    build();
}

int GroupedTableView::rowCount(int section) const
{
    // An index out of range counts as an empty section; rowWidget relies on that for its own check
    // of the section.
    return section >= 0 && section < m_rows.size() ? int(m_rows[section].size()) : 0;
}

QWidget *GroupedTableView::rowWidget(int section, int row) const
{
    return row >= 0 && row < rowCount(section) ? m_rows[section][row] : nullptr;
}

void GroupedTableView::setEditing(bool editing)
{
    // The same mode again would cost a full rebuild for nothing.
    if (editing == m_editing)
        return;
    m_editing = editing;
    build();
}

void GroupedTableView::setEmptyText(const QString &text)
{
    // Only stored: it shows from the next build on, so it is to be set before the sections.
    m_emptyText = text;
}

// Replaces the whole content and carries focus, scroll position and lent controls over. The
// focused place is read first, while the old widgets are still listed in m_rows; hiding them moves
// the focus away.
void GroupedTableView::build()
{
    // The keyboard stays where it was: a row that rebuilt the table keeps the focus.
    // The window's focus, which an alert over it leaves in place.
    const std::optional<std::pair<int, int>> focused = rowHolding(window()->focusWidget());

    // The lent controls leave the old rows before they go.
    for (const QPointer<QWidget> &control : std::as_const(m_lentControls)) {
        // The pointer is null if the control's owner has deleted it meanwhile.
        if (control) {
            control->hide();
            // The table becomes the parent, so a control that no row uses any more isn't deleted
            // along with its old row.
            control->setParent(this);
        }
    }
    m_lentControls.clear();
    // Read before the old content is taken out, as the scroll bar's range depends on it.
    const int scrolled = verticalScrollBar()->value();
    // A row's own action may rebuild the table: the old rows go once that event is over.
    if (QWidget *old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Cleared, so that rowHolding no longer finds widgets that are about to be deleted.
    m_rows.clear();
    m_headerAccessories.clear();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("GroupedTableContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 6, 10, 16);
    layout->setSpacing(0);
    for (const Section &section : std::as_const(m_sections)) {
        if (!section.title.isEmpty() || section.headerAccessory) {
            auto *header = new QWidget;
            header->setObjectName(QStringLiteral("SectionHeader"));
            header->setFixedHeight(44);
            auto *headerLayout = new QHBoxLayout(header);
            headerLayout->setContentsMargins(4, 6, 0, 0);
            QLabel *title = plainLabel(section.title, QStringLiteral("SectionTitle"));
            wrapping(title, false);
            headerLayout->addWidget(title, 1);
            if (section.headerAccessory)
                headerLayout->addWidget(section.headerAccessory);
            // Appended even when null, as in the branch without a header, so that the index stays
            // the section's number.
            m_headerAccessories.append(section.headerAccessory);
            layout->addWidget(header);
        } else {
            layout->addSpacing(12);
            m_headerAccessories.append(nullptr);
        }
        auto *group = new SectionGroup;
        group->setObjectName(QStringLiteral("SectionRows"));
        group->setAttribute(Qt::WA_StyledBackground);
        group->setAccessibleName(section.title);
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(0);
        QList<QWidget *> rows;
        for (const Row &row : section.rows) {
            // A line goes between two rows, not above the first: three rows get two. Separators
            // aren't listed in rows and so don't count in the row numbers.
            if (!rows.isEmpty()) {
                auto *separator = new QWidget;
                separator->setObjectName(QStringLiteral("RowSeparator"));
                separator->setAttribute(Qt::WA_StyledBackground);
                separator->setFixedHeight(1);
                groupLayout->addWidget(separator);
            }
            QWidget *widget = makeRowWidget(row, m_editing, this);
            groupLayout->addWidget(widget);
            rows.append(widget);
            if (row.control)
                m_lentControls.append(row.control);
        }
        // An empty section's box is hidden, yet its empty list is still added to m_rows to keep
        // the numbering.
        if (rows.isEmpty())
            group->hide();
        layout->addWidget(group);
        m_rows.append(rows);
    }
    // Also true for a table without any sections, since all_of holds for an empty list.
    const bool empty =
        std::all_of(m_rows.cbegin(), m_rows.cend(), [](const auto &rows) { return rows.isEmpty(); });
    if (empty && !m_emptyText.isEmpty()) {
        QLabel *text = plainLabel(m_emptyText, QStringLiteral("EmptyTableText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    layout->addStretch(1);
    content->setMaximumWidth(readableWidth);
    setWidget(content);
    // The scroll bar limits the value to its range, so a table that became shorter ends up at its
    // end.
    verticalScrollBar()->setValue(scrolled);
    if (focused) {
        // Set again, because the focus changes during the teardown may have overwritten it through
        // the focusChanged handler.
        m_lastFocused = focused;
        restoreFocus();
    }
}

// Finds the place of a widget: a header accessory only when it is the widget itself, a row also
// when the widget lies anywhere inside it. Null, or a widget elsewhere, gives no place.
std::optional<std::pair<int, int>> GroupedTableView::rowHolding(const QWidget *widget) const
{
    for (int section = 0; section < m_headerAccessories.size() && widget; ++section) {
        if (m_headerAccessories[section] == widget)
            return std::pair{section, headerRow};
    }
    for (int section = 0; section < m_rows.size() && widget; ++section) {
        for (int row = 0; row < m_rows[section].size(); ++row) {
            if (m_rows[section][row] == widget || m_rows[section][row]->isAncestorOf(widget))
                return std::pair{section, row};
        }
    }
    return std::nullopt;
}

QWidget *GroupedTableView::keyboardTarget(QWidget *row)
{
    if (row->focusPolicy() != Qt::NoFocus)
        return row;
    // A row of a switch or a slider: the control itself takes the keyboard.
    for (QWidget *child : row->findChildren<QWidget *>()) {
        // A test of one bit, as StrongFocus and WheelFocus contain TabFocus as well.
        if (child->focusPolicy() & Qt::TabFocus)
            return child;
    }
    return nullptr;
}

// At most one target per row, from top to bottom. Header accessories are left out, so Up and Down
// pass them by.
QList<QWidget *> GroupedTableView::focusableRows() const
{
    QList<QWidget *> targets;
    for (const QList<QWidget *> &section : m_rows) {
        for (QWidget *row : section) {
            if (QWidget *target = keyboardTarget(row))
                targets.append(target);
        }
    }
    return targets;
}

// Tries the last focused place, then the first row that can take the keyboard, and returns false
// when there is none.
bool GroupedTableView::restoreFocus()
{
    QWidget *target = nullptr;
    if (m_lastFocused && m_lastFocused->second == headerRow &&
        m_lastFocused->first < m_headerAccessories.size()) {
        target = m_headerAccessories[m_lastFocused->first];
    } else if (m_lastFocused && m_lastFocused->first < m_rows.size() &&
               !m_rows[m_lastFocused->first].isEmpty()) {
        const QList<QWidget *> &rows = m_rows[m_lastFocused->first];
        // If the last row was deleted, its neighbour gets the focus: index 3 in a section now of
        // three rows becomes 2.
        target = keyboardTarget(rows[std::min(m_lastFocused->second, int(rows.size()) - 1)]);
    }
    // Also reached when the place exists but has nothing to focus, such as a header without an
    // accessory.
    if (!target) {
        const QList<QWidget *> rows = focusableRows();
        target = rows.isEmpty() ? nullptr : rows.first();
    }
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(target, 0, 0);
    return true;
}

// Moves from a row to the next target and stays put at either end of the table.
void GroupedTableView::focusNeighbour(const QWidget *row, int step)
{
    const QList<QWidget *> rows = focusableRows();
    const qsizetype at = rows.indexOf(row) + step;
    // contains is needed besides the range check: for a row that isn't in the list indexOf gives
    // -1, and a step of 1 would make that a valid 0.
    if (rows.contains(row) && at >= 0 && at < rows.size())
        rows[at]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
