/*
 * Tests that TemplateImage::tinted repaints an icon's shape in one colour, keeping each pixel's
 * alpha. The disabled mode draws the same colour at reduced opacity, and a null icon stays null.
 */
#include "Platform/Imaging/TemplateImage.h"

#include <QPainter>
#include <QPixmap>

using namespace vimble;

TEST(TemplateImage, PaintsTheShapeInTheColourAndKeepsItsEdges)
{
    // Left half solid, one half-transparent column, the rest clear.
    QPixmap shape(16, 16);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.fillRect(0, 0, 8, 16, Qt::black);
    painter.fillRect(8, 0, 1, 16, QColor(0, 0, 0, 128));
    painter.end();

    const QIcon tinted = TemplateImage::tinted(QIcon(shape), QColor(255, 0, 0));
    // Converted to ARGB32 so pixelColor reads every pixel in one known format.
    const QImage normal = tinted.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(normal.pixelColor(2, 2), QColor(255, 0, 0));
    // The half-transparent column keeps alpha near 128 but full red. The colour itself is not
    // dimmed, and a tolerance of 2 allows for rounding.
    EXPECT_NEAR(normal.pixelColor(8, 2).alpha(), 128, 2);
    EXPECT_EQ(normal.pixelColor(8, 2).red(), 255);
    EXPECT_EQ(normal.pixelColor(12, 2).alpha(), 0);

    const QImage disabled = tinted.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(disabled.pixelColor(2, 2).red(), 255);
    // A disabled solid pixel is the same red at about a third of full opacity, 85 of 255.
    EXPECT_NEAR(disabled.pixelColor(2, 2).alpha(), 85, 2);

    EXPECT_TRUE(TemplateImage::tinted(QIcon(), Qt::red).isNull());
}
