/*
 * Shows sections of rows in a scrolling column and rebuilds the whole column when setSections is
 * called or setEditing changes the mode. build makes new widgets from m_sections and records them
 * in m_rows, which rowCount and rowWidget read, so a pointer from rowWidget is good only until the
 * next build. The lent row controls, the scroll position and the keyboard focus are carried
 * across. setEmptyText merely stores its text, so it has to come before the build that should show
 * it.
 */
#include "Gui/GroupedTableView.h"

#include "Platform/LocalizedStringTable.h"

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

// One row; it runs the row's actions on a click, Enter or Space, and Delete.
class RowWidget : public QFrame
{
public:
    // The callbacks are copied into the row, so one that calls setSections goes on running from
    // the old row's copy while m_sections is replaced. A row without callbacks takes no focus, and
    // build checks that policy before it gives the focus back.
    explicit RowWidget(const GroupedTableView::Row &row)
        : m_activated(row.activated), m_delete(row.deleteRequested)
    {
        setObjectName(QStringLiteral("TableRow"));
        setFocusPolicy(m_activated || m_delete ? Qt::StrongFocus : Qt::NoFocus);
        if (m_activated)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        // Qt sends the release to the widget that took the press, wherever the pointer is by then.
        // The rect test lets a user drag off the row to call the click off.
        if (m_activated && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_activated();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (m_activated && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
            m_activated();
        else if (m_delete && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
            m_delete();
        else
            QFrame::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_delete)
            return;
        QMenu menu(this);
        const QAction *remove = menu.addAction(localizedString("DeleteButtonKey"));
        // exec returns null when the menu is closed without a choice, which does not equal remove,
        // so nothing is deleted.
        if (menu.exec(event->globalPos()) == remove)
            m_delete();
    }

private:
    std::function<void()> m_activated;
    std::function<void()> m_delete;
};

QLabel *plainLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *makeRowWidget(const GroupedTableView::Row &row, bool editing)
{
    auto *widget = new RowWidget(row);
    widget->setAccessibleName(row.text);
    widget->setFixedHeight(row.height);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(10);

    if (editing && row.deleteRequested) {
        auto *remove = new QPushButton(localizedString("DeleteButtonKey"));
        remove->setObjectName(QStringLiteral("RowDeleteButton"));
        // In editing mode the button runs the same callback as the Delete key and the context
        // menu. The row is the connection's context, so the connection ends with it.
        QObject::connect(remove, &QPushButton::clicked, widget, row.deleteRequested);
        layout->addWidget(remove);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *text = plainLabel(row.text, row.style == GroupedTableView::Row::Style::Explanation
                                            ? QStringLiteral("RowExplanation")
                                            : QStringLiteral("RowText"));
    if (row.style == GroupedTableView::Row::Style::Explanation) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Caps an explanation at six lines: a line spacing of 17 pixels gives 102.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 6);
    }
    // A long text gives way to the controls at the right instead of pushing them out.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(text);
    if (!row.detail.isEmpty())
        texts->addWidget(plainLabel(row.detail, QStringLiteral("RowDetail")));
    // The stretch of 1 gives the texts the width left over by the delete button and the items at
    // the right.
    layout->addLayout(texts, 1);
    if (!row.trailingText.isEmpty()) {
        QLabel *trailing = plainLabel(row.trailingText, QStringLiteral("RowValue"));
        trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(trailing);
    }
    if (row.control) {
        row.control->setAccessibleName(row.text);
        layout->addWidget(row.control);
        // build hides a control when it takes it back from an old row, and a widget hidden that
        // way stays hidden when its new parent is shown, so it has to be shown again here.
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
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void GroupedTableView::setSections(const QList<Section> &sections)
{
    // Kept whole, since setEditing rebuilds from it without being given the rows again.
    m_sections = sections;
    build();
}

int GroupedTableView::rowCount(int section) const
{
    // An index outside the table counts as a section of no rows; rowWidget relies on this to
    // return null for a bad section before it indexes m_rows.
    return section >= 0 && section < m_rows.size() ? int(m_rows[section].size()) : 0;
}

QWidget *GroupedTableView::rowWidget(int section, int row) const
{
    return row >= 0 && row < rowCount(section) ? m_rows[section][row] : nullptr;
}

void GroupedTableView::setEditing(bool editing)
{
    // An unchanged mode returns early, so the present widgets and pointers to them stay valid.
    if (editing == m_editing)
        return;
    m_editing = editing;
    build();
}

void GroupedTableView::setEmptyText(const QString &text)
{
    m_emptyText = text;
}

void GroupedTableView::build()
{
    // The keyboard stays where it was: a row that rebuilt the table keeps the focus.
    std::optional<std::pair<int, int>> focused;
    // Looked up before the old rows are hidden, because hiding a widget takes the keyboard from
    // it. The focus may also lie on something inside a row, such as its delete button, hence the
    // ancestor test below.
    const QWidget *focus = QApplication::focusWidget();
    for (int section = 0; section < m_rows.size() && focus && !focused; ++section) {
        for (int row = 0; row < m_rows[section].size(); ++row) {
            if (m_rows[section][row] == focus || m_rows[section][row]->isAncestorOf(focus)) {
                focused = std::pair{section, row};
                break;
            }
        }
    }

    // The lent controls leave the old rows before they go.
    for (const QPointer<QWidget> &control : std::as_const(m_lentControls)) {
        // The QPointer reads null if the control has been deleted since the last build. A live one
        // moves to the table itself, which keeps it from being deleted along with its old row.
        if (control) {
            control->hide();
            control->setParent(this);
        }
    }
    m_lentControls.clear();
    // Read now because setWidget starts new content at the top.
    const int scrolled = verticalScrollBar()->value();
    // A row's own action may rebuild the table: the old rows go once that event is over.
    if (QWidget *old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old row widgets still exist until the event loop deletes them, but from here on m_rows
    // describes the new content alone.
    m_rows.clear();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("GroupedTableContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 6, 10, 16);
    layout->setSpacing(0);
    for (const Section &section : std::as_const(m_sections)) {
        if (!section.title.isEmpty() || section.headerAccessory) {
            auto *header = new QWidget;
            header->setObjectName(QStringLiteral("SectionHeader"));
            header->setFixedHeight(40);
            auto *headerLayout = new QHBoxLayout(header);
            headerLayout->setContentsMargins(4, 6, 0, 0);
            QLabel *title = plainLabel(section.title, QStringLiteral("SectionTitle"));
            title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            headerLayout->addWidget(title, 1);
            if (section.headerAccessory)
                headerLayout->addWidget(section.headerAccessory);
            layout->addWidget(header);
        } else {
            layout->addSpacing(12);
        }
        auto *group = new QFrame;
        group->setObjectName(QStringLiteral("SectionRows"));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(0);
        QList<QWidget *> rows;
        for (const Row &row : section.rows) {
            // Separators go between rows, so three rows get two. They are not added to rows, which
            // keeps its indexes equal to those of section.rows.
            if (!rows.isEmpty()) {
                auto *separator = new QFrame;
                separator->setObjectName(QStringLiteral("RowSeparator"));
                separator->setFixedHeight(1);
                groupLayout->addWidget(separator);
            }
            QWidget *widget = makeRowWidget(row, m_editing);
            groupLayout->addWidget(widget);
            rows.append(widget);
            if (row.control)
                m_lentControls.append(row.control);
        }
        if (rows.isEmpty())
            group->hide();
        layout->addWidget(group);
        // Sections without rows are appended too, so an index into m_rows is the same as one into
        // m_sections.
        m_rows.append(rows);
    }
    // all_of is true for an empty list, so a table without sections counts as empty just like one
    // whose sections have no rows.
    const bool empty =
        std::all_of(m_rows.cbegin(), m_rows.cend(), [](const auto &rows) { return rows.isEmpty(); });
    if (empty && !m_emptyText.isEmpty()) {
        QLabel *text = plainLabel(m_emptyText, QStringLiteral("EmptyTableText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    // Takes up the spare height when the content is shorter than the view, so the rows stay
    // together at the top.
    layout->addStretch(1);
    setWidget(content);
    // The scroll bar clamps the value to its range, so a position beyond the end of a shortened
    // table becomes the last one.
    verticalScrollBar()->setValue(scrolled);
    if (focused && focused->first < m_rows.size() && !m_rows[focused->first].isEmpty()) {
        const QList<QWidget *> &rows = m_rows[focused->first];
        // If row 4 had the focus and four rows are left, min(4, 3) picks row 3, the new last one.
        // The focus goes to the row itself even if a child had it before, and it is not restored
        // when the section is gone or empty.
        QWidget *row = rows[std::min(focused->second, int(rows.size()) - 1)];
        if (row->focusPolicy() != Qt::NoFocus)
            row->setFocus();
    }
}
