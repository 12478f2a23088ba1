/*
 * A parameterised test runs over all four providers. Each stores "good" under id 1, then adds
 * triggers that abort any insert or update putting 'bad' into the provider's text column. The
 * refused update and insert must leave the earlier row untouched and create no row. The next good
 * write must still land, and the printed lines must match the case.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "support/ConsoleCapture.h"

using namespace vimble;
using namespace vimble::test;

namespace {

/// A provider whose write the store refuses: the record's text goes to `column` of `table`.
struct RefusedWriteCase {
    const char* name;
    QString table;
    QString column;
    std::function<void(CoreDataService&, qint64 id, const QString& text)> write;
    /// What a refused write prints, once per refusal.
    QStringList printed;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<RefusedWriteCase> refusedWriteCases()
{
    // Two lines, one for each of the two refused writes; the Users case expects no lines at all.
    const QStringList refused { QStringLiteral("CDERROR: refused"), QStringLiteral("CDERROR: refused") };
    return {
        { "Users", "User", "uid",
          [](CoreDataService& storage, qint64 id, const QString& text) {
              UsersProvider().update(APIUser { id, ms(2000), ms(1000), text }, storage);
          },
          {} },
        { "Topics", "Topic", "title",
          [](CoreDataService& storage, qint64 id, const QString& text) {
              APITopic topic;
              topic.id = id;
              topic.title = text;
              // The second value of each pair differs per case and is not checked here; only the
              // text column is read back.
              TopicsProvider().update({ topic, 5 }, storage);
          },
          refused },
        { "Messages", "Message", "content",
          [](CoreDataService& storage, qint64 id, const QString& text) {
              APIMessage message;
              message.id = id;
              message.content = text;
              MessagesProvider().update({ message, 10 }, storage);
          },
          refused },
        { "Replies", "Reply", "content",
          [](CoreDataService& storage, qint64 id, const QString& text) {
              APIReply reply;
              reply.id = id;
              reply.content = text;
              RepliesProvider().update({ reply, 2 }, storage);
          },
          refused },
    };
}

class FailedSaveTest : public ModelStoreTest, public ::testing::WithParamInterface<RefusedWriteCase> {
protected:
    // Drains the store's queue first, then reads the row straight from the file, giving nullopt
    // when no row exists.
    std::optional<QString> textOf(qint64 id)
    {
        drain();
        const auto row = DiskReader(path()).row(GetParam().table, id);
        if (!row)
            return std::nullopt;
        return row->value(GetParam().column).toString();
    }
};

} // namespace

TEST_P(FailedSaveTest, IsRolledBackAndNotCarriedIntoTheNextWrite)
{
    const RefusedWriteCase& c = GetParam();
    c.write(storage, 1, QStringLiteral("good"));
    drain();
    // One trigger for INSERT and one for UPDATE, so both the update of id 1 and the insert of id 2
    // are refused.
    for (const char* when : { "INSERT", "UPDATE" }) {
        addTrigger(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"%2\" WHEN NEW.\"%3\" = 'bad' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                       .arg(QLatin1String(when), c.table, c.column));
    }
    ConsoleCapture console;

    c.write(storage, 1, QStringLiteral("bad"));
    c.write(storage, 2, QStringLiteral("bad"));
    // Id 3 must be stored with its own text, showing that nothing from the refused writes was left
    // pending and committed along with it.
    c.write(storage, 3, QStringLiteral("next"));

    EXPECT_EQ(textOf(1), QStringLiteral("good"));
    EXPECT_EQ(textOf(2), std::nullopt);
    EXPECT_EQ(textOf(3), QStringLiteral("next"));
    EXPECT_EQ(console.lines(), c.printed);
}

// Names each instance after its case, as PrintTo does in failure output.
INSTANTIATE_TEST_SUITE_P(EveryProvider, FailedSaveTest, ::testing::ValuesIn(refusedWriteCases()),
                         [](const auto& info) { return std::string(info.param.name); });
