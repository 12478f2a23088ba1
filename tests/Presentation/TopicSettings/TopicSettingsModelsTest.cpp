/*
 * Tests the topic-settings models on their own. The composer turns an APITopic and the account
 * holder into the title row and the settings rows. The table items and section sets are checked
 * for equality and hashing. The lookup functions map sections, subscribe states and cell types to
 * raw values, texts, images and colours. The composer reads the holder's id on each call, so the
 * tests change that id between calls on the same composer rather than building a new one.
 */
#include "Common/UserDataUtilityService.h"
#include "Presentation/TopicSettings/TopicSettingsCellType.h"
#include "Presentation/TopicSettings/TopicSettingsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsSectionCellModels.h"
#include "Presentation/TopicSettings/TopicSettingsTableItem.h"
#include "Presentation/TopicSettings/TopicSettingsTableSection.h"
#include "Presentation/TopicSettings/TopicSubscribedState.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/FakeAccounts.h"

#include <QImage>
#include <QSet>

using namespace vimble;
using namespace vimble::test;

namespace {

using Type = TopicSettingsCellType;

// Shared topic for the composer tests: id 20 is what the avatar colour is expected to come from,
// and authorId 5 is the value the holder's id must equal for the row to mark the holder.
APITopic composerTopic()
{
    APITopic topic;
    topic.id = 20;
    topic.authorId = 5;
    topic.title = QStringLiteral("Birds");
    topic.authorName = QStringLiteral("Ann Bell");
    topic.avatarUrl = QStringLiteral("https://localhost/birds.jpg");
    return topic;
}

TEST(TopicSettingsDataComposerTest, TitleRowCarriesTheTopicThePickedPhotoAndTheHolderFlag)
{
    FakeAccountHolder holder;
    const TopicSettingsDataComposer composer(holder);
    // A picked photo holding an empty image, with 3 and success as its other fields; the test only
    // needs it to come back unchanged inside the avatar model.
    const LocalAvatarModel photo { std::make_shared<const QImage>(), 3, AvatarState::success };

    // The avatar is expected to carry the colour derived from the topic id, the two initials of
    // the two-word author name, the topic's avatar URL and the picked photo as given.
    const auto row = composer.mapToEditCellsModel(composerTopic(), photo);
    EXPECT_EQ(row.avatarModel, (AvatarModel { UserDataUtilityService::getAvatarColor(20), QStringLiteral("AB"),
                                              QStringLiteral("https://localhost/birds.jpg"), photo }));
    EXPECT_EQ(row.topicName, QStringLiteral("Birds"));
    EXPECT_FALSE(row.isTopicHolder) << "no account holder is stored";

    // The holder flag compares the stored id with authorId: 6 does not match 5, but 5 does. The
    // same const composer sees both changes, so the holder is read at each call and not copied at
    // construction.
    holder.id = 6;
    EXPECT_FALSE(composer.mapToEditCellsModel(composerTopic(), std::nullopt).isTopicHolder);
    holder.id = 5;
    EXPECT_TRUE(composer.mapToEditCellsModel(composerTopic(), std::nullopt).isTopicHolder);

    // With no author name the initials come out as an empty string, and the rest of the row is
    // still built.
    APITopic anonymous = composerTopic();
    anonymous.authorName.reset();
    EXPECT_EQ(composer.mapToEditCellsModel(anonymous, std::nullopt).avatarModel.name, QString());
}

TEST(TopicSettingsDataComposerTest, SettingsRowsMarkFirstAndLastAndOnlyTheSwitchIsSet)
{
    FakeAccountHolder holder;
    const TopicSettingsDataComposer composer(holder);
    APITopic muted = composerTopic();
    muted.muted = true;

    using Row = TopicSettingsTableCellModel;
    // The fields are type, switch state, first, last. An unmuted topic gives notifications a
    // switch that is on. Share carries no state at all, because only the notifications row has a
    // switch.
    EXPECT_EQ(composer.mapToSettingsCellsModels(composerTopic(), { Type::notifications, Type::share }),
              (QList<Row> { { Type::notifications, true, true, false }, { Type::share, std::nullopt, false, true } }));
    // Muting turns the switch off, so isEnabled is the negation of muted.
    EXPECT_EQ(composer.mapToSettingsCellsModels(muted, { Type::notifications, Type::share }).first().isEnabled, false);
    // A single row is both first and last, and report carries no switch state.
    EXPECT_EQ(composer.mapToSettingsCellsModels(muted, { Type::report }),
              (QList<Row> { { Type::report, std::nullopt, true, true } }));
    // Duplicate types are kept. In three rows the middle report row is neither first nor last, so
    // the position flags come from the index in the list and not from the type.
    EXPECT_EQ(composer.mapToSettingsCellsModels(muted, { Type::share, Type::report, Type::share }).at(1),
              (Row { Type::report, std::nullopt, false, false }));
    // An empty type list yields no rows instead of failing.
    EXPECT_TRUE(composer.mapToSettingsCellsModels(muted, {}).isEmpty());
}

TEST(TopicSettingsTableItemTest, AnyChangedFieldMakesAnotherRow)
{
    const TopicSettingsTableCellModel on { Type::notifications, true, true, false };
    TopicSettingsTableCellModel off = on;
    off.isEnabled = false;
    TopicEditTableCellModel titled;
    titled.topicName = QStringLiteral("A");
    TopicEditTableCellModel retitled = titled;
    retitled.topicName = QStringLiteral("B");

    const QSet<TopicSettingsTableItem> items { TopicSettingsTableItem::settings(on),
                                               TopicSettingsTableItem::settings(off),
                                               TopicSettingsTableItem::report(on),
                                               TopicSettingsTableItem::topicEdit(titled),
                                               TopicSettingsTableItem::topicEdit(retitled) };
    // Five distinct members show that both the item's kind and each changed field here take part
    // in equality and hashing. If report(on) equalled settings(on), the set would hold only four.
    EXPECT_EQ(items.size(), 5);
    EXPECT_TRUE(items.contains(TopicSettingsTableItem::settings(on)));
}

TEST(TopicSettingsSectionCellModelsTest, EqualRowsAreEqualSets)
{
    TopicSettingsSectionCellModels first;
    TopicSettingsSectionCellModels second;
    // Default-constructed sets compare equal and hash alike, as any hashed container needs equal
    // values to have equal hashes.
    EXPECT_TRUE(first == second);
    EXPECT_EQ(qHash(first), qHash(second));
    // Setting the report cell on one side breaks equality until the other side gets the same cell.
    // The same goes for the edit cell below, after which the hashes agree again.
    first.topicReportCell = TopicSettingsTableCellModel { Type::report, std::nullopt, true, true };
    EXPECT_FALSE(first == second);
    second.topicReportCell = first.topicReportCell;
    TopicEditTableCellModel row;
    row.isTopicHolder = true;
    first.topicEditCell = row;
    EXPECT_FALSE(first == second);
    second.topicEditCell = row;
    EXPECT_TRUE(first == second);
    EXPECT_EQ(qHash(first), qHash(second));
}

TEST(TopicSettingsVocabularyTest, SectionsStatesAndRowsShowTheirTexts)
{
    // Every section survives a round trip through its raw value, while 3 and -1 give nullopt
    // rather than a section.
    for (TopicSettingsTableSection section : TopicSettingsTableSectionCases::allCases)
        EXPECT_EQ(topicSettingsTableSectionFromRawValue(rawValue(section)), section);
    EXPECT_EQ(topicSettingsTableSectionFromRawValue(3), std::nullopt);
    EXPECT_EQ(topicSettingsTableSectionFromRawValue(-1), std::nullopt);
    // Only the settings section has a header title; topic edit and report return nullopt.
    EXPECT_EQ(title(TopicSettingsTableSection::settings),
              localizedString(Localizations::TopicSettings::vimbleTopicSettingsSettingsLabel));
    EXPECT_EQ(title(TopicSettingsTableSection::topicEdit), std::nullopt);
    EXPECT_EQ(title(TopicSettingsTableSection::report), std::nullopt);

    // The button offers the opposite of the state.
    EXPECT_EQ(buttonTitle(TopicSubscribedState::subscribed),
              localizedString(Localizations::TopicSettings::vimbleTopicSettingsUnsubscribe));
    EXPECT_EQ(buttonTitle(TopicSubscribedState::unsubscribed),
              localizedString(Localizations::TopicSettings::vimbleTopicSettingsSubscribe));

    // Every cell type in allCases must have a non-null image and a title without the vimble_
    // prefix.
    for (Type type : TopicSettingsCellTypeCases::allCases) {
        EXPECT_FALSE(image(type).isNull());
        EXPECT_FALSE(title(type).startsWith(QStringLiteral("vimble_")));
    }
    // Share uses plain black text and report uses the app's red. The cell test reads the same
    // colours through textColor.
    EXPECT_EQ(textColor(Type::share), QColor(Qt::black));
    EXPECT_EQ(textColor(Type::report), R::color::vimbleColors::red());
}

} // namespace
