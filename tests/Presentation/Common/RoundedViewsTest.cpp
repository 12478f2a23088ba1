/*
 * Checks that the round avatars and the selected thread filter chip draw smooth, antialiased
 * edges. Four views are built: the profile header with initials, two notification rows from their
 * layout (one with initials, one with a non-square photo), and a checked filter chip on a bare
 * parent. Each view is measured by roundedEdgesOf, which reports whether the corners stay clear,
 * whether the middle is covered, how many pixels are partly covered, and a picture of the view.
 * The pictures are laid side by side on a sheet and saved, enlarged, as a screenshot.
 */
#include "Presentation/Photos/AvatarModel.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/TopicDetail/FilterMessagesButton.h"
#include "Resources/R.h"
#include "support/RoundedEdges.h"
#include "support/Screenshots.h"
#include "support/UiTestEnvironment.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;

namespace {

const QColor kAvatarColour(0x33, 0x9d, 0x0e);

using RoundedViewsTest = UiTest;

} // namespace

TEST_F(RoundedViewsTest, AvatarsAndTheSelectedFilterHaveSmoothRoundEdges)
{
    auto* header = new ProfilePhotoTableHeaderView(host.get());
    header->configure(AvatarModel { kAvatarColour, QStringLiteral("Anna Bell"), std::nullopt, std::nullopt });
    std::unique_ptr<ProfileTopicNotificationTableCell> row = R::nib::profileTopicNotificationTableCell(nullptr);
    ASSERT_TRUE(row);
    row->setParent(host.get());
    row->configure({ 7, AvatarModel { kAvatarColour, QStringLiteral("AB"), std::nullopt, std::nullopt },
                     QStringLiteral("Topic"), false, true, true });
    std::unique_ptr<ProfileTopicNotificationTableCell> photoRow = R::nib::profileTopicNotificationTableCell(nullptr);
    ASSERT_TRUE(photoRow);
    photoRow->setParent(host.get());
    photoRow->configure({ 8, AvatarModel { kAvatarColour, QStringLiteral("CD"), std::nullopt, std::nullopt },
                          QStringLiteral("Topic with a photo"), false, true, true });
    // A 72 by 48 photo is not square, so the avatar has to fit it inside the round clip.
    QImage photo(72, 48, QImage::Format_ARGB32_Premultiplied);
    photo.fill(QColor(0x2a, 0x6f, 0xdb));
    photoRow->avatarImageView()->setImage(std::make_shared<const QImage>(photo));
    // The thread's header paints the colour behind its chips; here they stand on nothing.
    auto* chips = new QWidget(host.get());
    auto* chip = new FilterMessagesButton(FilterMessagesType::top, chips);
    chip->setChecked(true);
    chip->adjustSize();
    chips->resize(chip->size());
    header->show();
    row->show();
    photoRow->show();
    chips->show();

    const struct {
        const char* name;
        QWidget* view;
    } cases[] = {
        { "profile-photo-initials", header->photoView() },
        { "notification-row-initials", row->avatarContentView() },
        { "notification-row-photo", photoRow->avatarImageView() },
        { "thread-filter-selected", chip },
    };
    // Pictures are placed from x 4 with 8 points between them, on a dark grey background so the
    // clear corners can be seen.
    QPixmap sheet(460, 140);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    int x = 4;
    for (const auto& c : cases) {
        ASSERT_NE(c.view, nullptr) << c.name;
        const RoundedEdges edges = roundedEdgesOf(*c.view);
        EXPECT_TRUE(edges.cornersLeftOut) << c.name;
        EXPECT_TRUE(edges.middleCovered) << c.name;
        // A quarter of a circle, or the end of a pill, crosses a pixel in every row or so.
        EXPECT_GE(edges.partlyCovered, c.view->height() / 4) << c.name;
        // Drawn as a square view is, not through a picture made on every paint.
        EXPECT_EQ(c.view->graphicsEffect(), nullptr) << c.name;
        painter.drawImage(x, 4, edges.picture);
        x += edges.picture.width() + 8;
    }
    painter.end();
    // Blown up, so the edges can be told apart when looked at.
    saveScreenshot(sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                   QStringLiteral("rounded-views"));
}
