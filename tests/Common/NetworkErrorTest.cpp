/*
 * Checks the cases of NetworkError: equality decided by case alone, the user text each case shows
 * in the current language, and a description that is separate from that text. FixedTextError
 * supplies a custom request error's inner error with a known text.
 */
#include "Common/NetworkError.h"
#include "Platform/Http/HttpResponse.h"

#include <QLocale>

using namespace vimble;

namespace {

// Returns the text it was built with, so the custom case's text can be checked directly.
class FixedTextError final : public LocalizedTextError {
public:
    explicit FixedTextError(QString text)
        : text_(std::move(text))
    {
    }
    QString localizedText() const override { return text_; }

private:
    QString text_;
};

// Seven errors, each a different case, in a fixed order so that the index identifies the case.
std::vector<NetworkError> oneOfEachCase()
{
    return {
        NetworkError::accountBlocked(),
        NetworkError::customRequestError(std::make_shared<FixedTextError>("taken")),
        NetworkError::notConnected(),
        NetworkError::unauthorized(),
        NetworkError::badResponseFormat(),
        NetworkError::somethingWasWrong(),
        NetworkError::noData(),
    };
}

} // namespace

TEST(NetworkError, EqualExactlyWhenTheCaseIsEqual)
{
    const auto left = oneOfEachCase();
    const auto right = oneOfEachCase();
    // Two separately built lists, so equality is never decided by comparing an object with itself.
    // Pairs with equal indexes must be equal, and every other pair unequal.
    for (std::size_t i = 0; i < left.size(); ++i) {
        for (std::size_t j = 0; j < right.size(); ++j)
            EXPECT_EQ(left[i] == right[j], i == j) << i << " vs " << j;
    }
}

TEST(NetworkError, PayloadsAreNeverCompared)
{
    auto response = std::make_shared<HttpResponse>();
    response->statusCode = 423;
    // An attached response with status 423 does not change equality, and neither does a different
    // inner error in the custom case.
    EXPECT_EQ(NetworkError::accountBlocked(response), NetworkError::accountBlocked());
    EXPECT_EQ(NetworkError::customRequestError(std::make_shared<FixedTextError>("a")),
              NetworkError::customRequestError(std::make_shared<NetworkError>(NetworkError::noData())));
}

TEST(NetworkError, UserTextsFollowTheCaseAndTheCurrentLanguage)
{
    const QLocale previous;
    // English is set so the expected texts apply; the locale is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English));
    const QString general = "Something went wrong. Please try again.";
    // Blocked accounts, bad formats and generic failures share one general text. A custom error
    // shows its inner error's text, so one that wraps a NetworkError shows that error's text.
    const std::vector<std::pair<NetworkError, QString>> cases {
        { NetworkError::accountBlocked(), general },
        { NetworkError::notConnected(), "No internet connection" },
        { NetworkError::unauthorized(), "Your session has ended. Please open the chat again." },
        { NetworkError::badResponseFormat(), general },
        { NetworkError::somethingWasWrong(), general },
        { NetworkError::noData(), "Nothing here yet" },
        { NetworkError::customRequestError(std::make_shared<FixedTextError>("Nickname taken")), "Nickname taken" },
        { NetworkError::customRequestError(std::make_shared<NetworkError>(NetworkError::somethingWasWrong())),
          general },
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.localizedText(), text) << error.description().toStdString();

    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(NetworkError::notConnected().localizedText(), QString::fromUtf8("Нет подключения к интернету"));
    QLocale::setDefault(previous);
}

TEST(NetworkError, DescriptionIsGenericNotTheUserText)
{
    const auto error = NetworkError::notConnected();
    // The description differs from the user text, and it differs between cases.
    EXPECT_NE(error.description(), error.localizedText());
    EXPECT_NE(NetworkError::noData().description(), error.description());
}
