/*
 * Builds a help screen from a fixed table of text keys. The tag, counted from 1, picks a group,
 * and each of its entries becomes a table section of two rows, a title over its explanation.
 * titleKey() reads the same table, so the order of the groups decides both the titles it gives and
 * the screens.
 */
#include "Classes/GroupHelpViewController.h"

#include "Gui/GroupedTableView.h"
#include "Platform/LocalizedStringTable.h"

namespace {

struct GroupHelp
{
    const char *titleKey;
    QList<std::pair<const char *, const char *>> entries;
};

const QList<GroupHelp> &groupHelp()
{
    static const QList<GroupHelp> help{
        {"GroupHeader1Key",
         {{"titleAutoScanHelpMsgKey", "detailAutoScanHelpMsgKey"},
          {"titleRepeatTimeHelpMsgKey", "detailRepeatTimeHelpMsgKey"},
          {"titleScanOnShakeHelpMsgKey", "detailScanOnShakeHelpMsgKey"}}},
        {"GroupHeader2Key",
         {{"titleAutoConnectHelpMsgKey", "detailAutoConnectHelpMsgKey"},
          {"titleMinSignalHelpMsgKey", "detailMinSignalHelpMsgKey"},
          {"titleActionHelpMsgKey", "detailActionHelpMsgKey"},
          {"titleSoundHelpMsgKey", "detailSoundHelpMsgKey"}}},
        {"GroupHeader3Key",
         {{"titleOpenNetworkHelpMsgKey", "detailOpenNetworkHelpMsgKey"},
          {"titleSecureNetworkHelpMsgKey", "detailSecureNetworkHelpMsgKey"},
          {"titleAdHocHelpMsgKey", "detailAdHocHelpMsgKey"}}},
        // The fourth and fifth groups are titled crosswise, as on the setup screen.
        {"GroupHeader5Key", {{"titleSavePasswordHelpMsgKey", "detailSavePasswordHelpMsgKey"}}},
        {"GroupHeader4Key",
         {{"titleKnownListHelpMsgKey", "detailKnownListHelpMsgKey"},
          {"titleIgnonreListHelpMsgKey", "detailIgnonreListHelpMsgKey"}}},
    };
    return help;
}

} // namespace

const char *GroupHelpViewController::titleKey(int tag)
{
    // The position in the table decides, not the number in the key: tag 4 reads index 3 and gives
    // GroupHeader5Key, tag 5 gives GroupHeader4Key. Tags 0 and 6 are out of range and give an
    // empty key.
    return tag >= 1 && tag <= groupHelp().size() ? groupHelp()[tag - 1].titleKey : "";
}

GroupHelpViewController::GroupHelpViewController(int tag, QWidget *parent) : TableViewController(parent)
{
    setObjectName(QStringLiteral("GroupHelpView"));
    QList<GroupedTableView::Section> sections;
    if (tag >= 1 && tag <= groupHelp().size()) {
        const GroupHelp &group = groupHelp()[tag - 1];
        setWindowTitle(localizedString(group.titleKey));
        for (const auto &[titleKey, explanationKey] : group.entries) {
            // Stores the texts already looked up, despite the fields' names, so a later change of
            // language would not reach them.
            m_dataSourceArray.append({localizedString(titleKey), localizedString(explanationKey)});
            GroupedTableView::Row title;
            title.text = m_dataSourceArray.constLast().labelKey;
            title.height = 40;
            title.readOut = true;
            GroupedTableView::Row explanation;
            explanation.text = m_dataSourceArray.constLast().sourceKey;
            explanation.style = GroupedTableView::Row::Style::Explanation;
            explanation.height = 90;
            explanation.readOut = true;
            sections.append({QString(), nullptr, {title, explanation}});
        }
    }
    // Also reached with a tag out of range, when the list of sections is empty.
    table()->setSections(sections);
}
