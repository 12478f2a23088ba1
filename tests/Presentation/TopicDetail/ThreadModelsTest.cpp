/*
 * Tests the thread screen's value types. FilterMessagesType is checked for its raw values and, for
 * each case, its server filter, stub, local-filtering flag and chip look. TopicDetailViewModel is
 * checked for its starting state and for how its currentFilter publisher delivers repeated values.
 * MessageTableCellModel and AvatarModel are checked for equality and hashing, where every field
 * must count so that any changed row is seen as a different row.
 */
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"

#include <QSet>

using namespace vimble;

namespace {

TEST(FilterMessagesTypeTest, RawValuesRoundTripAndOthersNameNoFilter)
{
    // Every case must survive conversion to its raw value and back.
    for (FilterMessagesType filter : FilterMessagesTypeCases::allCases)
        EXPECT_EQ(filterMessagesTypeFromRawValue(rawValue(filter)), filter);
    // The raw values run from 0 for my to 3 for notSelected, so 4 and -1 fall just outside the
    // range and map to no filter.
    EXPECT_EQ(rawValue(FilterMessagesType::my), 0);
    EXPECT_EQ(rawValue(FilterMessagesType::notSelected), 3);
    EXPECT_EQ(filterMessagesTypeFromRawValue(4), std::nullopt);
    EXPECT_EQ(filterMessagesTypeFromRawValue(-1), std::nullopt);
}

TEST(FilterMessagesTypeTest, EachFilterHasItsServerFilterStubAndLook)
{
    // One expected row per filter: request is the server-side filter, or nullopt for none; local
    // is the expected isLocalFiltered result; shown says whether the filter has a chip title and
    // image.
    struct Case {
        FilterMessagesType filter;
        std::optional<RequestMessageFilterType> request;
        StubType stub;
        bool local;
        bool shown;
    };
    // my and top map to server filters and are filtered locally. newest and notSelected send no
    // request and share the noAllMessages stub. notSelected has no chip look.
    const Case cases[] = {
        { FilterMessagesType::my, RequestMessageFilterType::own, StubType::noMyMessages, true, true },
        { FilterMessagesType::top, RequestMessageFilterType::likes, StubType::noTopMessages, true, true },
        { FilterMessagesType::newest, std::nullopt, StubType::noAllMessages, false, true },
        { FilterMessagesType::notSelected, std::nullopt, StubType::noAllMessages, false, false },
    };
    for (const Case& c : cases) {
        // Tags any failure with the filter's raw value, so the failing row of the table is named.
        SCOPED_TRACE(rawValue(c.filter));
        EXPECT_EQ(getFilterRequestType(c.filter), c.request);
        EXPECT_EQ(stubType(c.filter), c.stub);
        EXPECT_EQ(isLocalFiltered(c.filter), c.local);
        // Only the three buttons have a title and a picture.
        EXPECT_EQ(!title(c.filter).isEmpty(), c.shown);
        EXPECT_EQ(!image(c.filter).isNull(), c.shown);
    }
}

TEST(TopicDetailViewModelTest, StartsLoadingWithoutFilterAndReplaysEqualFilters)
{
    APITopic topic;
    topic.id = 5;
    TopicDetailViewModel model(topic);
    EXPECT_TRUE(model.inputText->isEmpty());
    EXPECT_TRUE(model.messagesCellModels->isEmpty());
    // A fresh model is loading, has no filter chosen and is in new-message input mode.
    EXPECT_EQ(*model.state, TopicDetailViewModel::ViewState::loading);
    EXPECT_EQ(*model.currentFilter, FilterMessagesType::notSelected);
    EXPECT_TRUE(model.messageInputViewMode->isNew());
    EXPECT_EQ(model.topic->id, 5);

    // The same filter set again still reaches the core, which restarts the thread for it; and
    // the subscriber still reads the old value while it is told the new one.
    std::vector<std::pair<FilterMessagesType, FilterMessagesType>> seen;
    // The sink records the value it is given together with what the property reads at that moment.
    // Two assignments yield three entries, so subscribing first delivers the current value as
    // seen[0].
    auto sink = model.currentFilter.publisher().sink(
        [&](FilterMessagesType filter) { seen.emplace_back(filter, *model.currentFilter); });
    model.currentFilter = FilterMessagesType::notSelected;
    model.currentFilter = FilterMessagesType::top;
    ASSERT_EQ(seen.size(), 3u);
    // Assigning the value the property already holds is still delivered, not filtered out as a
    // duplicate.
    EXPECT_EQ(seen[1], std::pair(FilterMessagesType::notSelected, FilterMessagesType::notSelected));
    EXPECT_EQ(seen[2], std::pair(FilterMessagesType::top, FilterMessagesType::notSelected));
}

// Sets every field to a non-default value, so each single change below yields a row that differs
// from this one, and two calls give equal rows.
MessageTableCellModel fullRow()
{
    MessageTableCellModel row;
    row.id = 11;
    row.userAvatarModel = AvatarModel { QColor(0x33, 0x9d, 0x0e), QStringLiteral("AB"),
                                        QStringLiteral("https://localhost/a.jpg"), std::nullopt };
    row.authorName = QStringLiteral("Ann Bell");
    row.isAuthor = true;
    row.isSuperuser = true;
    row.isCurrentUserMessage = true;
    row.text = QStringLiteral("hello");
    row.dateTime = QStringLiteral("12:30");
    row.isLiked = true;
    row.likesCount = 3;
    row.commentsCount = 4;
    row.isReported = false;
    row.isDeleted = false;
    return row;
}

TEST(MessageTableCellModelTest, EveryFieldTakesPartInTheRowsIdentity)
{
    const MessageTableCellModel row = fullRow();
    EXPECT_EQ(row, fullRow());
    // Equal rows must hash equally, or sets and diffing keyed on qHash would treat them as
    // different.
    EXPECT_EQ(qHash(row), qHash(fullRow()));

    using Change = std::function<void(MessageTableCellModel&)>;
    // Each entry changes exactly one field. Optional fields are also set to nullopt, because an
    // unknown like state or count must differ from a known one.
    const std::vector<std::pair<const char*, Change>> changes {
        { "id", [](auto& m) { m.id = 12; } },
        { "avatar url", [](auto& m) { m.userAvatarModel.imageUrl = std::nullopt; } },
        { "avatar colour", [](auto& m) { m.userAvatarModel.color = QColor(Qt::red); } },
        { "avatar photo", [](auto& m) { m.userAvatarModel.localAvatarModel = LocalAvatarModel {}; } },
        // A renamed author must re-render the row.
        { "author name", [](auto& m) { m.authorName = QStringLiteral("Ann B."); } },
        { "author", [](auto& m) { m.isAuthor = false; } },
        { "superuser", [](auto& m) { m.isSuperuser = false; } },
        { "own", [](auto& m) { m.isCurrentUserMessage = false; } },
        { "text", [](auto& m) { m.text = QStringLiteral("edited"); } },
        { "date", [](auto& m) { m.dateTime = QStringLiteral("now"); } },
        { "liked", [](auto& m) { m.isLiked = false; } },
        { "liked unknown", [](auto& m) { m.isLiked = std::nullopt; } },
        { "likes", [](auto& m) { m.likesCount = 4; } },
        { "likes unknown", [](auto& m) { m.likesCount = std::nullopt; } },
        { "comments", [](auto& m) { m.commentsCount = 5; } },
        { "reported", [](auto& m) { m.isReported = true; } },
        { "deleted", [](auto& m) { m.isDeleted = true; } },
        { "hidden avatar", [](auto& m) { m.isHiddenAvatar = true; } },
        { "hidden actions", [](auto& m) { m.isHiddenActions = true; } },
    };
    // Seeding with the unchanged row's hash means a change that hashes like the original also
    // counts as a collision.
    QSet<size_t> hashes { qHash(row) };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        MessageTableCellModel changed = row;
        change(changed);
        EXPECT_NE(changed, row);
        // With 19 changes plus the original there are at most 20 distinct hashes, and the check
        // below needs at least 18 of them.
        hashes.insert(qHash(changed));
    }
    // Hashes may collide in principle; here they spread.
    EXPECT_GT(hashes.size(), qsizetype(changes.size()) - 2);
}

TEST(AvatarModelTest, EqualColourValuesNamesAndAddressesAreOneAvatar)
{
    // The same colour, given once as a hex string and once as RGB components, must compare and
    // hash equal, so equality goes by colour value.
    const AvatarModel one { QColor(QStringLiteral("#30BBA2")), QStringLiteral("AB"), std::nullopt, std::nullopt };
    const AvatarModel other { QColor(0x30, 0xbb, 0xa2), QStringLiteral("AB"), std::nullopt, std::nullopt };
    EXPECT_EQ(one, other);
    EXPECT_EQ(qHash(one), qHash(other));
    // A default avatar differs from a filled one, and two defaults are equal.
    EXPECT_NE(one, AvatarModel {});
    EXPECT_EQ(AvatarModel {}, AvatarModel {});
}

} // namespace
