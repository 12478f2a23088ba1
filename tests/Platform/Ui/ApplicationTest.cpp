/*
 * Checks which addresses Application will open. For each case, canOpenUrl must match the expected
 * answer, and open must report its outcome only after the scheduler runs. Only accepted addresses
 * may reach the open callback. http and https addresses that have a host open, whatever the case
 * of the scheme letters; other schemes, an https address with no host, and an empty string do not.
 */
#include "Platform/Ui/Application.h"
#include "support/UiTestEnvironment.h"

using namespace vimble;
using namespace vimble::testing;

namespace {

struct UrlCase {
    const char* url;
    bool opens;
};

void PrintTo(const UrlCase& value, std::ostream* out)
{
    *out << '"' << value.url << '"';
}

class ApplicationTest : public UiTest, public ::testing::WithParamInterface<UrlCase> { };

} // namespace

TEST_P(ApplicationTest, OpensOnlyWebAddresses)
{
    QList<QUrl> handedOver;
    Application application([&handedOver](const QUrl& url) {
        handedOver.append(url);
        return true;
    });
    const QUrl url(QString::fromUtf8(GetParam().url));
    std::vector<bool> outcomes;

    EXPECT_EQ(application.canOpenUrl(url), GetParam().opens);
    application.open(url, {}, [&outcomes](bool opened) { outcomes.push_back(opened); });
    // The outcome callback is deferred, so nothing is recorded right after open returns.
    EXPECT_TRUE(outcomes.empty());
    scheduler.runUntilIdle();

    EXPECT_EQ(outcomes, std::vector<bool> { GetParam().opens });
    EXPECT_EQ(handedOver.size(), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ApplicationTest,
    ::testing::Values(UrlCase { "https://vimble.example/topic/1", true }, UrlCase { "HTTPS://vimble.example", true },
        UrlCase { "http://vimble.example", true }, UrlCase { "file:///home/user/.ssh/id_rsa", false },
        UrlCase { "vimble://topic/1", false }, UrlCase { "javascript:alert(1)", false },
        UrlCase { "data:text/html,hi", false }, UrlCase { "https://", false }, UrlCase { "", false },
        UrlCase { "qrc:/vimble/Info.json", false }));

TEST(ApplicationSettings, HaveNoPageOnThisDesktop)
{
    // The settings address string is expected to be empty here.
    EXPECT_TRUE(Application::openSettingsUrlString().isEmpty());
}
