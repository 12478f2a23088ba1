#include "Persistance/Core/CoreDataManager.h"

#include "Persistance/Core/StoreModel.h"
#include "Platform/Store/SqlStore.h"

#include <QStandardPaths>

namespace vimble {

CoreDataManager& CoreDataManager::shared()
{
    static CoreDataManager manager(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
                                   + StoreModel::name() + QStringLiteral(".sqlite"));
    return manager;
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
    std::call_once(opened_, [this] { store_ = SqlStore::open(StoreModel::schema(), storePath_); });
    return store_;
}

} // namespace vimble
