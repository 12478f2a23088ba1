/*
 * Checks the value semantics of the create-topic models. LocalAvatarModel equality and hash
 * compare the image by shared-pointer identity, along with id and state. ButtonState values work
 * as QSet keys. CreateTopicViewModel's publishers replay the current value to each new sink and
 * deliver every assignment, even an equal one.
 */
#include "Presentation/Common/ButtonState.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"

#include <QImage>
#include <QSet>

using namespace vimble;

namespace {

TEST(LocalAvatarModelTest, SamePhotoMeansTheSameImageObject)
{
    auto image = std::make_shared<const QImage>(2, 2, QImage::Format_RGB32);
    // copy has the same pixels behind a different pointer and compares unequal, so equality goes
    // by the image object, not its content.
    auto copy = std::make_shared<const QImage>(*image);

    const LocalAvatarModel uploaded { image, 7, AvatarState::success };
    EXPECT_EQ(uploaded, (LocalAvatarModel { image, 7, AvatarState::success }));
    EXPECT_EQ(qHash(uploaded), qHash(LocalAvatarModel { image, 7, AvatarState::success }));

    const LocalAvatarModel differing[] = {
        { copy, 7, AvatarState::success },
        { nullptr, 7, AvatarState::success },
        { image, std::nullopt, AvatarState::success },
        { image, 8, AvatarState::success },
        { image, 7, AvatarState::loading },
    };
    for (const LocalAvatarModel& other : differing)
        EXPECT_NE(uploaded, other);
    // A default model holds a null image, no id and the empty state.
    EXPECT_EQ(LocalAvatarModel {}, (LocalAvatarModel { nullptr, std::nullopt, AvatarState::empty }));
}

TEST(ButtonStateTest, CasesAreDistinctAndHashAlike)
{
    const QSet<ButtonState> states { ButtonState::enabled, ButtonState::disabled, ButtonState::hidden,
                                     ButtonState::enabled };
    // The repeated enabled collapses, leaving three distinct states.
    EXPECT_EQ(states.size(), 3);
    EXPECT_EQ(qHash(ButtonState::enabled), qHash(ButtonState::enabled));
}

TEST(CreateTopicViewModelTest, StartsEmptyAndReplaysTheCurrentValue)
{
    CreateTopicViewModel model;
    std::vector<QString> texts;
    std::vector<std::optional<LocalAvatarModel>> avatars;
    auto textSink = model.text.publisher().sink([&](const QString& text) { texts.push_back(text); });
    auto avatarSink = model.avatar.publisher().sink(
        [&](const std::optional<LocalAvatarModel>& avatar) { avatars.push_back(avatar); });

    // Subscribing delivers the current value immediately: an empty string and no avatar.
    EXPECT_EQ(texts, std::vector<QString> { QString() });
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0], std::nullopt);

    model.text = QStringLiteral("a");
    // The identical second assignment is still emitted, so subscribers must tolerate repeats.
    model.text = QStringLiteral("a");
    EXPECT_EQ(texts, (std::vector<QString> { QString(), QStringLiteral("a"), QStringLiteral("a") }))
        << "an equal assignment is delivered too";
}

} // namespace
