#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

// A grouped table of rows under section headers, as settings screens show them. Rows are
// plain widgets: a row that does something takes the keyboard focus and answers Enter.
class GroupedTableView : public QScrollArea
{
    Q_OBJECT

public:
    // The widest a column of text and controls still reads well, as the detail card is.
    static constexpr int readableWidth = 560;

    struct Row
    {
        enum class Accessory
        {
            None,
            Disclosure,
            Checkmark
        };
        enum class Style
        {
            Plain,
            Explanation // grey, wrapped text of up to six lines
        };

        QString text;
        // A second line under the text, in the detail colour.
        QString detail;
        // Right-aligned before the control and the accessory.
        QString trailingText;
        // Lent to the table while it shows the row; the table never deletes it.
        QWidget *control = nullptr;
        Accessory accessory = Accessory::None;
        Style style = Style::Plain;
        int height = 44;
        // An option of a one-of-many choice: said as a radio button, checked when chosen.
        std::optional<bool> chosen;
        // Text that takes the keyboard though it does nothing, so that a screen reader moving
        // through a page of text reads each part out.
        bool readOut = false;
        // None: tapping the row does nothing.
        std::function<void()> activated;
        // None: the row cannot be deleted. Otherwise the Delete key or the row's menu asks for
        // it (the owner confirms first), and in editing mode the row shows a delete button that
        // deletes at once.
        std::function<void()> deleteRequested;
        std::function<void()> deleted;
    };

    struct Section
    {
        QString title;
        // Placed at the right of the header; owned by the table from then on.
        QWidget *headerAccessory = nullptr;
        QList<Row> rows;
    };

    explicit GroupedTableView(QWidget *parent = nullptr);

    // Replaces every section and row, keeping the lent controls alive.
    void setSections(const QList<Section> &sections);
    int sectionCount() const { return int(m_rows.size()); }
    int rowCount(int section) const;
    // The widget of a row, for clicking it; null when there is none.
    QWidget *rowWidget(int section, int row) const;

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    // Shown in place of the rows while there are none, from the next setSections on.
    void setEmptyText(const QString &text);

    // The keyboard goes back to the row (or header accessory) it was last on, or else to the
    // first row that takes it, scrolled into view; false when no row takes it.
    bool restoreFocus();
    // From now on the row restoreFocus goes to, until the keyboard goes elsewhere.
    void setFocusRow(int section, int row) { m_lastFocused = std::pair{section, row}; }
    // The arrow keys move between the rows that take the keyboard.
    void focusNeighbour(const QWidget *row, int step);

private:
    void build();
    std::optional<std::pair<int, int>> rowHolding(const QWidget *widget) const;
    // The row itself, or the control it holds; null when neither takes the keyboard.
    static QWidget *keyboardTarget(QWidget *row);
    QList<QWidget *> focusableRows() const;

    QList<Section> m_sections;
    QList<QList<QWidget *>> m_rows;
    QList<QPointer<QWidget>> m_lentControls;
    bool m_editing = false;
    QString m_emptyText;
    QList<QWidget *> m_headerAccessories;
    // The row the keyboard was last on, by section and row (headerRow for the section's header
    // accessory), through rebuilds.
    static constexpr int headerRow = -1;
    std::optional<std::pair<int, int>> m_lastFocused;
};
