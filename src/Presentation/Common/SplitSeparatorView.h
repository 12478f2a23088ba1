#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vimble {

class ShapeLayer;

/// A dashed horizontal line one point thick, as wide as the view.
class SplitSeparatorView : public QWidget {
    Q_OBJECT

public:
    struct Configuration {
        QColor color;
        qreal dashLength;
        qreal dashGap;

        /// The separator grey of the library's colours, dashes and gaps of 5.
        static const Configuration& defaultConfiguration();
    };

    static constexpr qreal lineHeight = 1;

    explicit SplitSeparatorView(QWidget* parent = nullptr);

    const Configuration& config() const { return config_; }
    /// Redraws the line at once.
    void setConfig(const Configuration& config);
    /// The line drawn now; none before the first layout or configuration.
    ShapeLayer* dashedLayer() const { return dashedLayer_; }

    /// No width of its own, one point high.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawDottedLine();

    Configuration config_;
    ShapeLayer* dashedLayer_ = nullptr;
    qreal drawnWidth_ = -1;
};

} // namespace vimble
