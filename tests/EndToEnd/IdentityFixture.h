#pragma once

#include "EndToEnd/LibraryHostFixture.h"
#include "Platform/Ui/TableView.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Topics/TopicsViewModel.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace vimble::test {

/// The library in a host window against the local service, on a device that can be started again
/// over the same store, defaults and keychain items, as the next run of the host application
/// would, each run with a device identifier of its own. The keychain is in memory and can be made
/// to fail, unless `keychainBackend` gives a real one.
class IdentityFixture : public LibraryHostFixture {
protected:
    inline static const QStringList kKeychainAccounts { "access", "refresh", "push", "deviceId", "uid" };

    void SetUp() override
    {
        LibraryHostFixture::SetUp();
        if (HasFatalFailure())
            return;
        startDevice(storeFile());
    }

    void TearDown() override
    {
        stopDevice();
        LibraryHostFixture::TearDown();
    }

    /// The keychain each start of the device runs on; in memory when none.
    virtual std::unique_ptr<KeychainBackend> keychainBackend() { return nullptr; }

    QString storeFile(const QString& name = QStringLiteral("store.sqlite")) const { return folder.filePath(name); }

    /// The device starts over `store` with a device identifier of this run; an in-memory keychain
    /// holds `items` (none at a first start), a real one what it kept.
    void startDevice(const QString& store, const QHash<QString, QByteArray>& items = {})
    {
        stopDevice();
        device = std::make_unique<DeviceServices>(store, folder.filePath(QStringLiteral("defaults.json")),
                                                  keychainBackend());
        if (device->keychain) {
            for (auto item = items.cbegin(); item != items.cend(); ++item)
                device->keychain->items.write(item.key(), item.value());
        }
        runDeviceId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        openLibrary(*device, runDeviceId);
    }

    /// The host quits once nothing is on its way: the library's windows close; what the keychain
    /// held is returned.
    QHash<QString, QByteArray> stopDevice()
    {
        QHash<QString, QByteArray> items;
        if (!device)
            return items;
        EXPECT_TRUE(waitUntil([&] { return control().idle(); }));
        settle();
        entry->dismiss();
        closeLibrary();
        items = keptItems();
        device.reset();
        return items;
    }

    /// What the device's keychain holds now, past every cache of the library.
    virtual QHash<QString, QByteArray> keptItems()
    {
        QHash<QString, QByteArray> items;
        for (const QString& account : kKeychainAccounts) {
            const KeychainLookup item = device->keychain->items.read(account);
            if (item.status == KeychainStatus::success)
                items.insert(account, item.data);
        }
        return items;
    }

    int rows(TopicType type, int depth = 0)
    {
        return topicsScreen(depth) ? topicsScreen(depth)->tableView(type)->numberOfRows(0) : 0;
    }
    TopicsViewModel& model(int depth = 0) { return topicsScreen(depth)->output().viewModel(); }
    /// The text of the list's empty or error message, shown when its segment is chosen; empty
    /// while it has none.
    QString stubText(TopicType type)
    {
        auto* stub = topicsScreen() ? topicsScreen()->tableView(type)->findChild<StubView*>() : nullptr;
        return stub && !stub->isHidden() ? stub->descriptionLabel()->text() : QString();
    }
    /// F5, as a person refreshes the list shown once a prompt they answered has closed: an F5
    /// while the answer is still on its way is served by that answer, and asks nothing.
    void refresh()
    {
        ASSERT_TRUE(waitUntil([&] { return device->unlocking.waiting() == 0; }));
        QTest::keyClick(topicsScreen()->tableView(TopicType::all), Qt::Key_F5);
    }

    int registrations() { return logged(QStringLiteral("POST /v1/auth/register")).size(); }

    /// A member registered at an earlier run, who saw the first page of topics.
    QHash<QString, QByteArray> earlierRun()
    {
        entry->show();
        EXPECT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
        EXPECT_EQ(registrations(), 1);
        holder = device->cache.accountHolderId();
        EXPECT_TRUE(holder.has_value());
        return stopDevice();
    }

    std::unique_ptr<DeviceServices> device;
    /// The device identifier of the device's current run.
    QString runDeviceId;
    std::optional<qint64> holder;
    QTemporaryDir folder;
};

} // namespace vimble::test
