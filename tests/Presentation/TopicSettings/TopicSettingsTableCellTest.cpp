/*
 * Loads a TopicSettingsTableCell from its nib, drives it through configure and checks what it
 * shows. It covers the icon, title and colour for each cell type, which separator lines the first
 * and last flags reveal, and how the notifications switch mirrors the model and reports user
 * clicks to a delegate. The fixture checks on construction that every outlet exists, so the tests
 * can use them directly. A recording delegate keeps the switch flips in order, so a test can
 * compare the whole sequence.
 */
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellDelegate.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

using namespace vimble;

namespace {

using Type = TopicSettingsCellType;

class RecordingSwitchDelegate final : public TopicSettingsTableCellDelegate {
public:
    // Each flip is stored with the cell type and the new state, in call order.
    void switchDidChanged(TopicSettingsCellType type, bool isEnabled) override { flips.emplace_back(type, isEnabled); }
    std::vector<std::pair<TopicSettingsCellType, bool>> flips;
};

class TopicSettingsTableCellTest : public ::testing::Test {
protected:
    TopicSettingsTableCellTest()
    {
        EXPECT_TRUE(cell);
        EXPECT_TRUE(cell->iconImageView() && cell->nameLabel() && cell->settingsSwitch() && cell->topSeparatorView()
                    && cell->middleSeparatorView() && cell->bottomSeparatorView())
            << "every outlet is connected";
    }

    /// "top middle bottom" for the lines shown.
    std::string lines() const
    {
        std::string shown;
        // Checks the lines in top, middle, bottom order and joins the visible ones with single
        // spaces, so the result compares directly with the strings in the separator cases.
        for (auto [view, name] : { std::pair { cell->topSeparatorView(), "top" },
                                   std::pair { cell->middleSeparatorView(), "middle" },
                                   std::pair { cell->bottomSeparatorView(), "bottom" } }) {
            if (!view->isHidden())
                shown += shown.empty() ? name : std::string(" ") + name;
        }
        return shown;
    }

    // Loaded with no parent, so the unique_ptr alone owns and deletes the cell.
    std::unique_ptr<TopicSettingsTableCell> cell = R::nib::topicSettingsTableCell(nullptr);
    // Shared so it can be handed to configure while the test keeps a reference to read the flips
    // afterwards.
    std::shared_ptr<RecordingSwitchDelegate> delegate = std::make_shared<RecordingSwitchDelegate>();
};

TEST_F(TopicSettingsTableCellTest, EachKindShowsItsIconTitleAndColour)
{
    for (Type type : TopicSettingsCellTypeCases::allCases) {
        cell->configure({ type, std::nullopt, true, true });
        EXPECT_EQ(cell->type(), type);
        EXPECT_EQ(cell->nameLabel()->text(), title(type));
        EXPECT_EQ(cell->nameLabel()->textFormat(), Qt::PlainText);
        // The title colour is read from the label's WindowText palette role. textColor returns an
        // optional, and value() requires every type to have a colour.
        EXPECT_EQ(cell->nameLabel()->palette().color(QPalette::WindowText), textColor(type).value());
        EXPECT_TRUE(cell->iconImageView()->image());
        // Only the notifications row has a switch, and no tap of its own.
        EXPECT_EQ(cell->settingsSwitch()->isHidden(), type != Type::notifications);
        EXPECT_EQ(cell->selectionStyle(), type == Type::notifications ? TableViewCell::SelectionStyle::none
                                                                      : TableViewCell::SelectionStyle::gray);
    }
}

TEST_F(TopicSettingsTableCellTest, LinesFollowTheRowsPlaceInItsSection)
{
    // Each first and last pair with the separators expected. A lone row shows top and bottom, a
    // first row top and middle, an inner row middle only, and a last row bottom only.
    const struct {
        bool first, last;
        std::string lines;
    } cases[] = {
        { true, true, "top bottom" },
        { true, false, "top middle" },
        { false, false, "middle" },
        { false, true, "bottom" },
    };
    for (const auto& c : cases) {
        cell->configure({ Type::share, std::nullopt, c.first, c.last });
        EXPECT_EQ(lines(), c.lines) << c.first << c.last;
    }
}

TEST_F(TopicSettingsTableCellTest, TheSwitchShowsTheModelAndReportsOnlyTheUsersFlips)
{
    // configure with true and then false sets the checked state directly; neither call reaches the
    // delegate.
    cell->configure({ Type::notifications, true, true, false }, delegate);
    EXPECT_TRUE(cell->settingsSwitch()->isChecked());
    cell->configure({ Type::notifications, false, true, false }, delegate);
    EXPECT_FALSE(cell->settingsSwitch()->isChecked());
    // A model without a state leaves the switch as it is.
    cell->configure({ Type::notifications, std::nullopt, true, false }, delegate);
    EXPECT_FALSE(cell->settingsSwitch()->isChecked());
    EXPECT_TRUE(delegate->flips.empty()) << "configuring reports nothing";

    // Starting from unchecked, two clicks report on and then off, each with the cell's type.
    cell->settingsSwitch()->click();
    cell->settingsSwitch()->click();
    EXPECT_EQ(delegate->flips, (std::vector<std::pair<Type, bool>> { { Type::notifications, true },
                                                                     { Type::notifications, false } }));

    // Configuring again without a delegate leaves the third click unrecorded, so configure
    // replaces the earlier delegate rather than keeping it.
    cell->configure({ Type::notifications, true, true, false });
    cell->settingsSwitch()->click();
    EXPECT_EQ(delegate->flips.size(), 2u) << "without a delegate nobody hears it";
}

} // namespace
