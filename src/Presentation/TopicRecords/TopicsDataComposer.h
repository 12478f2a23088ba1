#pragma once

#include "Presentation/TopicRecords/TopicsDataComposable.h"

namespace vimble {

class Clock;
class Dates;

/// The stateless composer every topic-showing screen makes for itself. Dates that a stored topic
/// lacks become the current time, and row times are relative to the moment of mapping.
class TopicsDataComposer final : public TopicsDataComposable {
public:
    /// On the system clock and the shared date formats.
    TopicsDataComposer();
    TopicsDataComposer(const Clock& clock, const Dates& dates);

    QList<APITopic> mapFromDatabase(const QList<Topic>& topics) const override;
    QList<TopicTableCellModel> mapToTableCellModels(const QList<APITopic>& topics) const override;

private:
    const Clock& clock_;
    const Dates& dates_;
};

} // namespace vimble
