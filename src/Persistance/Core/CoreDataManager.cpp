#include "Persistance/Core/CoreDataManager.h"

#include "Persistance/Core/StoreModel.h"
#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Store/SqlStore.h"

#include <QStandardPaths>

namespace vimble {

CoreDataManager& CoreDataManager::shared()
{
    // Never destroyed: its store closes when the application quits, while Qt SQL is still there.
    static CoreDataManager* manager = [] {
        auto* made = new CoreDataManager(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                         + QLatin1Char('/') + StoreModel::name() + QStringLiteral(".sqlite"));
        ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [made] { made->close(); });
        return made;
    }();
    return *manager;
}

CoreDataManager::CoreDataManager(QString storePath)
    : storePath_(std::move(storePath))
{
}

CoreDataManager::~CoreDataManager() = default;

const QString& CoreDataManager::model() const
{
    return StoreModel::name();
}

std::shared_ptr<SqlStore> CoreDataManager::persistentContainer()
{
    std::call_once(opened_, [this] { store_ = SqlStore::open(StoreModel::schema(), closed_ ? QString() : storePath_); });
    return store_;
}

void CoreDataManager::close()
{
    closed_ = true;
    // A store first asked for afterwards still exists, closed, so its callers' work is dropped.
    persistentContainer()->close();
}

} // namespace vimble
