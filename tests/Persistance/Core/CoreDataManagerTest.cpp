/*
 * Checks what closing a shared CoreDataManager does, once after a write has opened its store and
 * once with the store never opened. A write queued before close() must still reach the file. A
 * context handed out after the close must be non-null but store nothing and count nothing.
 * Reopening the same path shows what actually reached disk.
 */
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/DataProvider.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vimble;

namespace {

// Queues the upsert through perform without waiting for it, so whether it lands depends on what
// the manager does with queued work.
void storeUser(CoreDataService& storage, qint64 id)
{
    storage.moc()->perform([id](StoreContext& context) {
        context.upsert(QStringLiteral("User"), id, { StoreValue::integer(QStringLiteral("role"), 1) });
    });
}

} // namespace

// What the application's quit does to the shared manager, whether or not its store was opened.
TEST(CoreDataManager, AClosedManagerKeepsWhatWasQueuedAndStillHandsOutAStoreThatTakesNoMoreWork)
{
    for (bool opened : { true, false }) {
        SCOPED_TRACE(opened ? "opened" : "never opened");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("VimbleDatabase.sqlite"));
        {
            CoreDataManager manager(path);
            if (opened) {
                CoreDataService storage(manager.backgroundContext());
                storeUser(storage, 1);
            }
            // In the opened pass, user 1 is still queued here; the reopen below expects it on
            // disk, so close() must let it finish.
            manager.close();

            CoreDataService storage(manager.backgroundContext());
            ASSERT_NE(storage.moc(), nullptr);
            storeUser(storage, 2);
            EXPECT_EQ(DataProvider<User>().count(storage), 0) << "a closed store still answered";
        }
        CoreDataManager reopened(path);
        CoreDataService storage(reopened.backgroundContext());
        // Only user 1 from the opened pass may count; user 2 was queued after the close and must
        // never reach the file.
        EXPECT_EQ(DataProvider<User>().count(storage), opened ? 1 : 0);
    }
}
