#pragma once

#include "Platform/Animation/GradientLayer.h"
#include "Platform/Ui/OutlineFill.h"

#include <QColor>
#include <QWidget>

namespace vimble {

/// A view drawn as a two-colour linear gradient, set up by the layouts through its properties.
/// It shows nothing until its first layout pass or the first change of a property.
class GradientView : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("vimblePaintsWithinLayerOutline", "true")
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor)
    Q_PROPERTY(double startLocation READ startLocation WRITE setStartLocation)
    Q_PROPERTY(double endLocation READ endLocation WRITE setEndLocation)
    Q_PROPERTY(bool horizontalMode READ horizontalMode WRITE setHorizontalMode)
    Q_PROPERTY(bool diagonalMode READ diagonalMode WRITE setDiagonalMode)

public:
    explicit GradientView(QWidget* parent = nullptr);

    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
    double startLocation() const { return startLocation_; }
    void setStartLocation(double location);
    double endLocation() const { return endLocation_; }
    void setEndLocation(double location);
    bool horizontalMode() const { return horizontalMode_; }
    void setHorizontalMode(bool horizontal);
    bool diagonalMode() const { return diagonalMode_; }
    void setDiagonalMode(bool diagonal);

    const GradientLayer& gradientLayer() const { return gradientLayer_; }

    /// Write the properties to the gradient.
    void updatePoints();
    void updateLocations();
    void updateColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyAll();

    QColor startColor_ = Qt::black;
    QColor endColor_ = Qt::white;
    double startLocation_ = 0.0;
    double endLocation_ = 0.99;
    bool horizontalMode_ = false;
    bool diagonalMode_ = false;
    GradientLayer gradientLayer_;
    // The gradient within a rounded layer's outline.
    OutlineFill outlineFill_;
};

} // namespace vimble
