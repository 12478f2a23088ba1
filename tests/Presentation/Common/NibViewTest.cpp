/*
 * Checks how a NibView finds, loads and attaches its layout. By default the layout name comes from
 * the class name, and a subclass may pass its own name instead. The loaded content view becomes a
 * child of the view, sets the view's size hint and fills the view when it is resized. A view with
 * no layout of its name stays empty. A view placed inside a larger screen layout loads its own
 * content when that screen is built.
 */
#include "TestNibViews.h"

#include "Platform/Ui/LayoutLoader.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Replies/RepliesNavigationView.h"
#include "Resources/R.h"

#include <QLabel>

namespace vimble {

// Passes "SectionHeaderView" as the layout name, so the nib name does not come from this class's
// own name. Outlets are connected only after the base constructor has loaded the content, which is
// what fills titleLabel.
RenamedHeaderView::RenamedHeaderView(QWidget* parent)
    : NibView(staticMetaObject, parent, QStringLiteral("SectionHeaderView"))
{
    LayoutLoader::connectOutlets(this, contentView());
}

} // namespace vimble

using namespace vimble;

TEST(NibView, LoadsTheLayoutNamedAfterItsClassAndPinsIt)
{
    SectionHeaderView header;

    EXPECT_EQ(header.nibName(), QStringLiteral("SectionHeaderView"));
    QWidget* content = header.contentView();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->parentWidget(), &header);
    EXPECT_NE(content->findChild<QLabel*>(QStringLiteral("titleLabel")), nullptr);
    // The size the layout draws is the view's natural size.
    EXPECT_EQ(header.sizeHint(), QSize(375, 40));

    // With the content pinned to all four edges, a 500 by 90 view must give the content exactly
    // the view's rectangle, starting at the origin.
    header.resize(500, 90);
    header.show();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 500, 90));
}

TEST(NibView, AGivenLayoutNameWinsAndTheSubclassConnectsItsOutlets)
{
    // The class name differs from the layout name, so a matching nibName shows that the given name
    // was used.
    RenamedHeaderView header;

    EXPECT_EQ(header.nibName(), QStringLiteral("SectionHeaderView"));
    ASSERT_NE(header.titleLabel, nullptr);
    EXPECT_EQ(header.titleLabel, header.contentView()->findChild<QLabel*>(QStringLiteral("titleLabel")));
}

TEST(NibView, WithoutItsLayoutItStaysEmpty)
{
    // No layout resource carries this class's name. The content stays null and the size hint falls
    // back to 0 by 0 rather than failing.
    LayoutlessView view;

    EXPECT_EQ(view.nibName(), QStringLiteral("LayoutlessView"));
    EXPECT_EQ(view.contentView(), nullptr);
    EXPECT_EQ(view.sizeHint(), QSize(0, 0));
}

TEST(NibView, ViewsPlacedInAScreenLayoutLoadTheirOwnContent)
{
    // Builds a whole screen from its layout. Views of custom classes inside it must then load
    // their own nib content.
    std::unique_ptr<QWidget> screen = R::nib::repliesView(nullptr);
    ASSERT_NE(screen, nullptr);

    auto* header = screen->findChild<RepliesNavigationView*>(QStringLiteral("navigationImageView"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->contentView(), nullptr);
    // The child name is written exactly as the layout spells it.
    EXPECT_NE(header->contentView()->findChild<QWidget*>(QStringLiteral("backroundImageView")), nullptr);
}
