#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

// A grouped table of rows under section headers, as settings screens show them. Rows are
// plain widgets: a row that does something takes the keyboard focus and answers Enter.
class GroupedTableView : public QScrollArea
{
    Q_OBJECT

public:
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
        // None: tapping the row does nothing.
        std::function<void()> activated;
        // None: the row cannot be deleted. Otherwise the Delete key or the row's menu asks for
        // it, and in editing mode the row shows a delete button.
        std::function<void()> deleteRequested;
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

private:
    void build();

    QList<Section> m_sections;
    QList<QList<QWidget *>> m_rows;
    QList<QPointer<QWidget>> m_lentControls;
    bool m_editing = false;
    QString m_emptyText;
};
