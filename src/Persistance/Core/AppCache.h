#pragma once

#include "Persistance/Core/AccountHolderStorage.h"
#include "Persistance/Core/MessagesStorage.h"
#include "Persistance/Core/RepliesStorage.h"
#include "Persistance/Core/Storage.h"
#include "Persistance/Core/TopicsStorage.h"

#include <QString>

#include <array>
#include <optional>

namespace vimble {

class UserDefaults;

/// The account holder id, the lists' fetch times and offsets, and the per-topic and
/// per-message fetch times, kept in the user defaults across launches. Used on the main thread.
class AppCache final : public Storage,
                       public AccountHolderStorage,
                       public TopicsStorage,
                       public MessagesStorage,
                       public RepliesStorage {
public:
    /// The keys `clear()` removes, in order.
    enum class Keys { accountHolderId, allTopicsFetchTime, subscribedTopicsFetchTime, allMessagesFetchTime, repliesFetchTime };
    /// The offset keys (`AppCache.Keys.Offsets` elsewhere), which `clear()` keeps.
    enum class Offsets { allTopicsOffset, subscribedTopicsOffset };

    static const std::array<Keys, 5>& allKeys();
    static const std::array<Offsets, 2>& allOffsets();
    static QString rawValue(Keys key);
    static QString rawValue(Offsets key);
    static std::optional<Keys> keysFromRawValue(const QString& raw);
    static std::optional<Offsets> offsetsFromRawValue(const QString& raw);

    /// Over the host application's standard user defaults.
    static AppCache& shared();

    explicit AppCache(UserDefaults& userDefaults);

    void remove(Keys key);
    void clear() override;
    /// What `clear()` removes and the offsets too: nothing stays of the member it was kept for.
    void removeAll();

    std::optional<qint64> accountHolderId() const override;
    void setAccountHolderId(std::optional<qint64> value) override;

    std::optional<QDateTime> allTopicsFetchTime() const override;
    void setAllTopicsFetchTime(std::optional<QDateTime> value) override;
    std::optional<QDateTime> subscribedTopicsFetchTime() const override;
    void setSubscribedTopicsFetchTime(std::optional<QDateTime> value) override;
    std::optional<qint64> allTopicsOffset() const override;
    void setAllTopicsOffset(std::optional<qint64> value) override;
    std::optional<qint64> subscribedTopicsOffset() const override;
    void setSubscribedTopicsOffset(std::optional<qint64> value) override;

    /// Adds `by` to a stored offset; nothing happens while none is stored.
    void incrementIntegerForKey(Offsets key, qint64 by);

    std::optional<QDateTime> getAllMessagesFetchTime(qint64 topicId) const override;
    void saveAllMessagesFetchTime(const TopicMessagesFetchTime& value) override;
    std::optional<QDateTime> getRepliesFetchTime(qint64 messageId) const override;
    void saveRepliesFetchTime(const MessageRepliesFetchTime& value) override;

private:
    std::optional<qint64> integer(const QString& key) const;
    void setInteger(const QString& key, std::optional<qint64> value);
    std::optional<QDateTime> date(const QString& key) const;
    void setDate(const QString& key, std::optional<QDateTime> value);

    UserDefaults& userDefaults_;
};

} // namespace vimble
